/*
 * Turns a caller's path into one fixed spelling, checking it on the way. normaliseTablePath
 * settles the drive first, puts the current directory's components before a relative path, and
 * lets addComponents reduce both to a list of parts. The last part must pass the strict file name
 * test and the others the looser directory test before they are joined again. The output is
 * cleared at the start and assigned only at the end, so a refused path never leaves a partial
 * result.
 */
#include "db/table_path.h"

#include <cstring>
#include <vector>

#include "platform/dosfs.h"

namespace db {
namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool validNameChar(unsigned char c) {
    if (c <= ' ' || c == 0x7F) return false;
    return std::strchr("\"*+,/:;<=>?[\\]|", c) == nullptr;
}

// Looser than the file name test: a space and + , ; = [ ] pass here. The backslash needs no test
// because the parts were split at it.
bool validDirectoryChar(unsigned char c) {
    if (c < ' ' || c == 0x7F) return false;
    return std::strchr("\"*:<>?|", c) == nullptr;
}

// Splits `text` at "\" into `parts`, consuming "." and ".." (each ".."
// removes the part before it). Empty parts (doubled separators) vanish.
bool addComponents(const std::string& text, std::vector<std::string>& parts) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\\', start);
        if (end == std::string::npos) end = text.size();
        std::string part = text.substr(start, end - start);
        if (part.empty() || part == ".") {
            // nothing
        } else if (part == "..") {
            if (parts.empty()) return false;
            parts.pop_back();
        } else {
            parts.push_back(part);
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

bool normaliseTablePath(const char* path, const char* extension, std::string& out) {
    out.clear();
    if (path == nullptr || *path == '\0') return false;
    std::string text(path);
    for (char& c : text)
        if (c == '/') c = '\\';

    int drive;
    std::string rest;
    if (text.size() >= 2 && text[1] == ':') {
        char letter = upper(text[0]);
        if (letter < 'A' || letter > 'Z') return false;
        drive = letter - 'A';
        rest = text.substr(2);
    } else {
        drive = platform::dosCurrentDrive();
        if (drive < 0 || drive > 25) return false;
        rest = text;
    }
    if (rest.empty() || rest.back() == '\\') return false;
    std::string last = rest.substr(rest.rfind('\\') == std::string::npos ? 0 : rest.rfind('\\') + 1);
    // Must come before ".." is resolved, or "C:\HOME\X\.." would quietly become a table named
    // HOME.
    if (last == "." || last == "..") return false;

    std::vector<std::string> parts;
    if (rest[0] != '\\') {
        std::string current = platform::dosCurrentDirectory(drive);
        // "C:\HOME\ME": the part after the colon is the directory.
        if (current.size() < 3 || current[1] != ':' || current[2] != '\\') return false;
        if (!addComponents(current.substr(2), parts)) return false;
    }
    // With the current directory "C:\HOME\ME", "..\ann" drops ME and leaves HOME, ann, so ".DB"
    // gives "C:\HOME\ANN.DB".
    if (!addComponents(rest, parts)) return false;
    if (parts.empty()) return false;

    std::string file = parts.back();
    parts.pop_back();
    std::size_t dot = file.find('.');
    std::string base = file.substr(0, dot);
    // The caller's own extension is only checked; the result takes the one asked for.
    std::string ext = dot == std::string::npos ? std::string() : file.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    for (char c : base + ext)
        if (!validNameChar(static_cast<unsigned char>(c))) return false;

    std::string result;
    result += char('A' + drive);
    result += ":\\";
    for (const std::string& part : parts) {
        for (char c : part)
            if (!validDirectoryChar(static_cast<unsigned char>(c))) return false;
        result += part;
        result += '\\';
    }
    if (result.size() > static_cast<std::size_t>(kMaxTableDirectory)) return false;
    result += base;
    result += extension;
    for (char& c : result) c = upper(c);
    out = result;
    return true;
}

}  // namespace db
