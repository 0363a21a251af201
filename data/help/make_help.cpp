// Builds help.dat from its readable source, help.txt.
//
//   make_help help.txt help.dat
//
// help.dat is a text file of fixed lines: 76 characters and CR LF, 78 bytes
// each. The program shows topic k as the byte range of the table below, so
// every topic must fill its range exactly. In a line, each blank up to the
// last visible character is stored as 0x17 (the viewer shows it as a
// blank); the padding after it stays blanks.
//
// help.txt:
//   #...          a comment (only in column 0)
//   @topic N      starts topic N; topics come in order 0 to 10
//   ^text         text centred in the 76 columns
//   text          text as written, at most 76 characters
// A topic with fewer lines than its range holds is padded with empty lines;
// one with more lines, a line longer than 76 characters, a tab or a byte
// outside printable ASCII stops the build with a message naming the line.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kLineLength = 76;
constexpr int kStride = kLineLength + 2;

struct Topic {
    long from, to;
    int lines;
};
// The byte ranges the program's help code uses; see shell/help.cpp.
constexpr Topic kTopics[] = {
    {0, 1248, 16},      {1248, 3510, 29},   {3510, 4446, 12},   {4446, 5460, 13},
    {5460, 7956, 32},   {7956, 10374, 31},  {10374, 13728, 43}, {13728, 16614, 37},
    {16614, 20280, 47}, {20280, 25740, 70}, {25740, 31356, 72},
};
constexpr int kTopicCount = static_cast<int>(sizeof kTopics / sizeof kTopics[0]);

struct Source {
    std::string path;
    int errors = 0;
    void fail(int line, const std::string& message) {
        std::cerr << path << ":" << line << ": " << message << "\n";
        ++errors;
    }
};

// One 76-character line of the file, without its CR LF.
std::string layOut(const std::string& text) {
    std::string line = text;
    if (!line.empty() && line[0] == '^') {
        line.erase(0, 1);
        const std::size_t end = line.find_last_not_of(' ');
        line = end == std::string::npos ? std::string() : line.substr(0, end + 1);
        const std::size_t start = line.find_first_not_of(' ');
        if (start != std::string::npos) line.erase(0, start);
        line.insert(0, (kLineLength - line.size()) / 2, ' ');
    }
    const std::size_t last = line.find_last_not_of(' ');
    line = last == std::string::npos ? std::string() : line.substr(0, last + 1);
    for (char& c : line) {
        if (c == ' ') c = 0x17;
    }
    line.resize(kLineLength, ' ');
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_help help.txt help.dat\n";
        return 2;
    }
    Source source{argv[1]};
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }

    for (int k = 0; k < kTopicCount; ++k) {
        const Topic& t = kTopics[k];
        const long start = k == 0 ? 0 : kTopics[k - 1].to;
        if (t.from != start || t.to - t.from != static_cast<long>(t.lines) * kStride) {
            std::cerr << "make_help: topic table is inconsistent at topic " << k << "\n";
            return 1;
        }
    }

    std::vector<std::vector<std::string>> topics(kTopicCount);
    std::vector<int> topicLine(kTopicCount, 0);
    int current = -1;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (!text.empty() && text[0] == '#') continue;
        if (text.rfind("@topic", 0) == 0) {
            const int next = std::atoi(text.c_str() + 6);
            if (next != current + 1 || next >= kTopicCount) {
                source.fail(number, "expected @topic " + std::to_string(current + 1));
                break;
            }
            current = next;
            topicLine[current] = number;
            continue;
        }
        if (current < 0) {
            if (text.find_first_not_of(' ') != std::string::npos) {
                source.fail(number, "text before the first @topic");
            }
            continue;
        }
        bool clean = true;
        for (unsigned char c : text) {
            if (c < 32 || c > 126) clean = false;
        }
        if (!clean) {
            source.fail(number, "tab, control character or non-ASCII byte");
            continue;
        }
        const std::size_t end = text.find_last_not_of(' ');
        const std::size_t visible = end == std::string::npos ? 0 : end + 1;
        const std::size_t width = (!text.empty() && text[0] == '^') ? visible - 1 : visible;
        if (width > static_cast<std::size_t>(kLineLength)) {
            source.fail(number, "line is " + std::to_string(width) + " characters, at most " +
                                    std::to_string(kLineLength) + " fit");
            continue;
        }
        topics[current].push_back(text);
    }
    if (source.errors == 0 && current != kTopicCount - 1) {
        source.fail(number, "topics end at " + std::to_string(current) + ", expected up to " +
                                std::to_string(kTopicCount - 1));
    }
    for (int k = 0; k < kTopicCount && source.errors == 0; ++k) {
        // Trailing empty source lines do not count against the room.
        auto& lines = topics[k];
        while (!lines.empty() && lines.back().find_first_not_of(" ^") == std::string::npos) {
            lines.pop_back();
        }
        if (static_cast<int>(lines.size()) > kTopics[k].lines) {
            source.fail(topicLine[k], "topic " + std::to_string(k) + " has " +
                                          std::to_string(lines.size()) + " lines, room for " +
                                          std::to_string(kTopics[k].lines));
        }
    }
    if (source.errors != 0) {
        std::remove(argv[2]);
        return 1;
    }

    std::string out;
    for (int k = 0; k < kTopicCount; ++k) {
        for (int i = 0; i < kTopics[k].lines; ++i) {
            const std::size_t n = static_cast<std::size_t>(i);
            out += layOut(n < topics[k].size() ? topics[k][n] : std::string());
            out += "\r\n";
        }
        if (static_cast<long>(out.size()) != kTopics[k].to) {
            std::cerr << "make_help: topic " << k << " ends at byte " << out.size()
                      << ", expected " << kTopics[k].to << "\n";
            return 1;
        }
    }

    const std::string temporary = std::string(argv[2]) + ".new";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(out.data(), static_cast<std::streamsize>(out.size()));
        if (!file.flush()) {
            std::cerr << temporary << ": cannot be written\n";
            std::remove(temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), argv[2]) != 0) {
        std::cerr << argv[2] << ": cannot be replaced\n";
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
