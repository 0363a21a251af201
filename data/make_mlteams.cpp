// Builds the shipped mlteams.db from its readable source, mlteams.csv.
//
//   make_mlteams SOURCE.csv OUTPUT.db
//
// The source has the header line "city,nickname,league,number,abbreviation"
// and one line per professional club, in record order: city and nickname of
// up to 20 characters, league "0" (National) or "1" (American), the club's
// two-digit number (its line number from 00, so that the number names the
// record), and an abbreviation of up to 3 characters. Any fault in the
// source stops the build with a message naming its line; no output is left.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "db/record_file.h"
#include "store/league_records.h"

namespace {

const char* const kHeader = "city,nickname,league,number,abbreviation";

bool printable(const std::string& text) {
    for (unsigned char c : text)
        if (c < 32 || c > 126) return false;
    return true;
}

std::vector<std::string> splitLine(const std::string& line) {
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == ',') fields.emplace_back();
        else fields.back() += c;
    }
    return fields;
}

// One line of the source into a record; an empty text when it is good,
// else what is wrong.
std::string parseClub(const std::string& line, int index, ProTeam& pro) {
    std::vector<std::string> f = splitLine(line);
    if (f.size() != 5) return "expected 5 fields";
    const std::string &city = f[0], &nickname = f[1], &league = f[2], &number = f[3],
                      &abbreviation = f[4];
    if (city.empty() || city.size() > 20 || !printable(city)) return "bad city";
    if (nickname.empty() || nickname.size() > 20 || !printable(nickname)) return "bad nickname";
    if (league != "0" && league != "1") return "league must be 0 or 1";
    char expected[8];
    std::snprintf(expected, sizeof expected, "%02d", index);
    if (number != expected) return std::string("number must be ") + expected;
    if (abbreviation.empty() || abbreviation.size() > 3 || !printable(abbreviation))
        return "bad abbreviation";
    pro = ProTeam{};
    std::memcpy(pro.city, city.data(), city.size());
    std::memcpy(pro.nickname, nickname.data(), nickname.size());
    std::memcpy(pro.league, league.data(), 1);
    std::memcpy(pro.number, number.data(), 2);
    std::memcpy(pro.abbreviation, abbreviation.data(), abbreviation.size());
    return "";
}

int failed(const char* output, const std::string& message) {
    std::fprintf(stderr, "make_mlteams: %s\n", message.c_str());
    db::RecordFile::removeFile(output);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_mlteams SOURCE.csv OUTPUT.db\n");
        return 2;
    }
    const char* source = argv[1];
    const char* output = argv[2];
    std::ifstream in(source);
    if (!in) return failed(output, std::string("cannot read ") + source);

    std::vector<ProTeam> clubs;
    std::set<std::string> abbreviations;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (lineNumber == 1) {
            if (line != kHeader) return failed(output, std::string("first line must be ") + kHeader);
            continue;
        }
        if (line.empty()) continue;
        ProTeam pro;
        std::string fault = parseClub(line, int(clubs.size()), pro);
        if (fault.empty() && !abbreviations.insert(pro.abbreviation).second)
            fault = "abbreviation used twice";
        if (!fault.empty())
            return failed(output, std::string(source) + ":" + std::to_string(lineNumber) + ": " + fault);
        clubs.push_back(pro);
    }
    if (clubs.empty() || int(clubs.size()) > kMaxProTeams)
        return failed(output, "between 1 and 100 clubs are needed");

    if (db::RecordFile::create(output, kProTeamRecordLength) != 0)
        return failed(output, std::string("cannot create ") + output);
    db::RecordFile file;
    if (db::RecordFile::open(output, file) != 0)
        return failed(output, std::string("cannot open ") + output);
    for (const ProTeam& pro : clubs) {
        uint8_t record[kProTeamRecordLength];
        encodeProTeam(pro, record);
        int32_t number = 0;
        if (db::RecordFile::addRecord(file, number, record) != 0) {
            db::RecordFile::close(file);
            return failed(output, std::string("cannot write ") + output);
        }
    }
    if (db::RecordFile::close(file) != 0)
        return failed(output, std::string("cannot write ") + output);
    return 0;
}
