// DOS directory search (find first / find next) in case-folded name order.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/dosfs.h"
#include "platform/internal/dos_errors.h"
#include "platform/internal/dos_find.h"
#include "platform/internal/dos_path.h"

namespace platform {

namespace detail {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// The 11-character form DOS matches against: base padded to 8, extension
// to 3, '*' filling its part with '?'.
std::string fcbForm(const std::string& name) {
    std::string base, ext;
    std::size_t dot = name.find('.');
    base = dot == std::string::npos ? name : name.substr(0, dot);
    ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    auto part = [](const std::string& text, std::size_t width) {
        std::string out;
        for (char c : text) {
            if (out.size() >= width) break;
            if (c == '*') {
                out.append(width - out.size(), '?');
                break;
            }
            out += upper(c);
        }
        out.append(width - out.size(), ' ');
        return out;
    };
    return part(base, 8) + part(ext, 3);
}

}  // namespace

bool validShortName(const char* name) {
    static const char kAllowed[] = "!#$%&'()-@^_`{}~";
    std::size_t n = std::strlen(name), base = 0, ext = 0;
    bool dot = false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = name[i];
        if (c == '.') {
            if (dot || i == 0) return false;
            dot = true;
            continue;
        }
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  std::strchr(kAllowed, c) != nullptr;
        if (!ok || c == 0) return false;
        if (dot) ++ext; else ++base;
    }
    return base >= 1 && base <= 8 && ext <= 3 && !(dot && ext == 0);
}

bool wildcardMatches(const std::string& pattern, const char* name) {
    // A pattern of "*" alone matches every name, as "*.*".
    std::string p = fcbForm(pattern == "*" ? "*.*" : pattern);
    std::string n = fcbForm(name);
    for (int i = 0; i < 11; ++i)
        if (p[i] != '?' && p[i] != n[i]) return false;
    return true;
}

std::string foldedKey(const std::string& name) {
    std::string key;
    for (char c : name) key += upper(c);
    return key + '\0' + name;  // ties in byte order
}

}  // namespace detail

namespace {

// The matching entries of the search's directory, in order.
struct Entry {
    std::string key, name;
    long size;
    bool directory;
};

int collect(FindData& data, std::vector<Entry>& entries, int drive) {
    DIR* d = opendir(data.directoryPath.c_str());
    if (d == nullptr) {
        if (errno == ENOENT || errno == ENOTDIR) return detail::failWith(doserr::PathNotFound);
        return detail::failCall(FileCall::Find, errno, drive, false);
    }
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;  // ".", ".." and hidden files
        if (!detail::validShortName(e->d_name)) continue;
        if (!detail::wildcardMatches(data.pattern, e->d_name)) continue;
        std::string full = data.directoryPath;
        if (full.back() != '/') full += '/';
        full += e->d_name;
        struct stat st {};
        if (stat(full.c_str(), &st) != 0) continue;
        bool directory = S_ISDIR(st.st_mode);
        if (!S_ISREG(st.st_mode) && !(directory && (data.attributes & kFindDirectories))) continue;
        entries.push_back(Entry{detail::foldedKey(e->d_name), e->d_name, long(st.st_size), directory});
    }
    closedir(d);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return 0;
}

// The first entry after the one returned last.
int next(FindData& data, int drive) {
    if (int fault = detail::faultFor(FileCall::Find, data.directoryPath))
        return detail::failCall(FileCall::Find, fault, drive, false);
    std::vector<Entry> entries;
    if (collect(data, entries, drive) != 0) return -1;
    for (const Entry& e : entries) {
        if (data.next > 0 && e.key <= data.lastKey) continue;
        data.name = e.name;
        data.size = e.size;
        data.directory = e.directory;
        data.lastKey = e.key;
        ++data.next;
        detail::succeed();
        return 0;
    }
    return detail::failWith(doserr::NoMoreFiles);
}

}  // namespace

int dosFindFirst(const char* pattern, int attributes, FindData& data) {
    data = FindData{};
    if (pattern == nullptr) return detail::failWith(doserr::InvalidParameter);
    // Split the pattern into its directory and the name pattern.
    std::string text = pattern;
    std::size_t cut = text.find_last_of("\\/");
    std::string directory, name;
    if (cut != std::string::npos) {
        directory = text.substr(0, cut + 1);
        name = text.substr(cut + 1);
    } else if (text.size() >= 2 && text[1] == ':') {
        directory = text.substr(0, 2);
        name = text.substr(2);
    } else {
        name = text;
    }
    if (name.empty()) name = "*.*";
    detail::ResolvedPath r;
    int e = detail::resolveDosPath(directory.c_str(), r);
    if (e == doserr::NotReady) return detail::failCall(FileCall::Find, ENOMEDIUM, r.drive, false);
    if (e != 0) return detail::failWith(e);
    if (!r.parentExists || !r.lastExists) return detail::failWith(doserr::PathNotFound);
    data.pattern = name;
    data.attributes = attributes;
    data.directoryPath = r.host;
    data.drive = r.drive;
    return next(data, r.drive);
}

int dosFindNext(FindData& data) {
    if (data.directoryPath.empty()) return detail::failWith(doserr::NoMoreFiles);
    return next(data, data.drive);
}

std::vector<std::string> dosUnlistedNames(const char* directory, const char* suffix) {
    std::vector<std::string> names;
    detail::ResolvedPath r;
    if (directory == nullptr || suffix == nullptr || detail::resolveDosPath(directory, r) != 0 ||
        !r.lastExists)
        return names;
    DIR* d = opendir(r.host.c_str());
    if (d == nullptr) return names;
    const std::string wanted = detail::foldedKey(suffix).substr(0, std::strlen(suffix));
    std::vector<std::string> keys;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        if (name[0] != '.' && detail::validShortName(e->d_name)) continue;
        const std::string key = detail::foldedKey(name);
        if (name.size() < wanted.size() ||
            key.compare(name.size() - wanted.size(), wanted.size(), wanted) != 0)
            continue;
        struct stat st {};
        const std::string full = r.host + (r.host.back() == '/' ? "" : "/") + name;
        if (stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        keys.push_back(key);
    }
    closedir(d);
    std::sort(keys.begin(), keys.end());
    for (const std::string& key : keys) names.push_back(key.substr(key.find('\0') + 1));
    return names;
}

}  // namespace platform
