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

// The matching entries of the search's directory, in order. The entry's
// type comes from the listing where it can (no status call per entry);
// `typed` is false where only a status call can tell (a symbolic link, or
// a file system that does not say), and the status is taken when the
// entry is wanted.
struct Entry {
    std::string key, name;
    bool directory;
    bool typed;
};

// Regular files, and directories when the search asks for them.
bool wantedType(bool regular, bool directory, int attributes) {
    return regular || (directory && (attributes & kFindDirectories));
}

std::string entryPath(const std::string& directory, const std::string& name) {
    return directory + (directory.back() == '/' ? "" : "/") + name;
}

// Whether the entry is (still) one the search returns, with its size.
bool statusOf(const std::string& directory, Entry& e, int attributes, long& size) {
    struct stat st {};
    if (stat(entryPath(directory, e.name).c_str(), &st) != 0) return false;
    e.directory = S_ISDIR(st.st_mode);
    size = long(st.st_size);
    return wantedType(S_ISREG(st.st_mode), e.directory, attributes);
}

// The search's directory opened for reading: null with the error recorded.
DIR* openSearched(const std::string& directory, int drive) {
    DIR* d = opendir(directory.c_str());
    if (d != nullptr) return d;
    if (errno == ENOENT || errno == ENOTDIR) detail::failWith(doserr::PathNotFound);
    else detail::failCall(FileCall::Find, errno, drive, false);
    return nullptr;
}

// One reading of the directory `d` (then closed): the entries the search
// over `pattern` returns, in order, and (with a suffix) the sort keys of
// the regular files it passes over whose names end in the suffix, as
// dosUnlistedNames gives them.
void collect(DIR* d, const std::string& directory, const std::string& pattern, int attributes,
             std::vector<Entry>& entries, const char* unlistedSuffix = nullptr,
             std::vector<std::string>* unlistedKeys = nullptr) {
    const std::string wanted =
        unlistedSuffix != nullptr ? detail::foldedKey(unlistedSuffix).substr(0, std::strlen(unlistedSuffix)) : "";
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.' || !detail::validShortName(e->d_name)) {
            if (unlistedKeys == nullptr || std::strcmp(e->d_name, ".") == 0 ||
                std::strcmp(e->d_name, "..") == 0)
                continue;
            const std::string name = e->d_name;
            const std::string key = detail::foldedKey(name);
            if (name.size() < wanted.size() ||
                key.compare(name.size() - wanted.size(), wanted.size(), wanted) != 0)
                continue;
            struct stat st {};
            if (stat(entryPath(directory, name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            unlistedKeys->push_back(key);
            continue;
        }
        if (!detail::wildcardMatches(pattern, e->d_name)) continue;
        Entry entry{detail::foldedKey(e->d_name), e->d_name, false, true};
        if (e->d_type == DT_REG || e->d_type == DT_DIR) {
            entry.directory = e->d_type == DT_DIR;
            if (!wantedType(!entry.directory, entry.directory, attributes)) continue;
        } else if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            entry.typed = false;
        } else {
            continue;  // devices, pipes, sockets
        }
        entries.push_back(std::move(entry));
    }
    closedir(d);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    if (unlistedKeys != nullptr) std::sort(unlistedKeys->begin(), unlistedKeys->end());
}

// The first entry after the one returned last.
int next(FindData& data, int drive) {
    if (int fault = detail::faultFor(FileCall::Find, data.directoryPath))
        return detail::failCall(FileCall::Find, fault, drive, false);
    DIR* d = openSearched(data.directoryPath, drive);
    if (d == nullptr) return -1;
    std::vector<Entry> entries;
    collect(d, data.directoryPath, data.pattern, data.attributes, entries);
    for (Entry& e : entries) {
        if (data.next > 0 && e.key <= data.lastKey) continue;
        long size = 0;
        if (!statusOf(data.directoryPath, e, data.attributes, size)) continue;
        data.name = e.name;
        data.size = size;
        data.directory = e.directory;
        data.lastKey = e.key;
        ++data.next;
        detail::succeed();
        return 0;
    }
    return detail::failWith(doserr::NoMoreFiles);
}

// A pattern split into its directory and the name pattern ("*.*" when the
// name is empty).
void splitPattern(const char* pattern, std::string& directory, std::string& name) {
    const std::string text = pattern;
    const std::size_t cut = text.find_last_of("\\/");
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
}

// The host directory a search looks in. 0, or -1 with the error recorded.
int searchDirectory(const std::string& directory, bool cached, detail::ResolvedPath& r) {
    bool fromCache = false;
    const int e = cached ? detail::resolveDosPathCached(directory.c_str(), r, fromCache)
                         : detail::resolveDosPath(directory.c_str(), r);
    if (e == doserr::NotReady) return detail::failCall(FileCall::Find, ENOMEDIUM, r.drive, false);
    if (e != 0) return detail::failWith(e);
    if (!r.parentExists || !r.lastExists) return detail::failWith(doserr::PathNotFound);
    return 0;
}

}  // namespace

int dosFindFirst(const char* pattern, int attributes, FindData& data) {
    data = FindData{};
    if (pattern == nullptr) return detail::failWith(doserr::InvalidParameter);
    std::string directory, name;
    splitPattern(pattern, directory, name);
    detail::ResolvedPath r;
    if (searchDirectory(directory, false, r) != 0) return -1;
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

int dosFindNames(const char* pattern, int attributes, std::vector<std::string>& names,
                 const char* unlistedSuffix, std::vector<std::string>* unlisted) {
    names.clear();
    if (unlisted != nullptr) unlisted->clear();
    if (pattern == nullptr) return detail::failWith(doserr::InvalidParameter);
    std::string directory, name;
    splitPattern(pattern, directory, name);
    std::vector<Entry> entries;
    std::vector<std::string> unlistedKeys;
    const bool withUnlisted = unlistedSuffix != nullptr && unlisted != nullptr;
    detail::ResolvedPath r;
    // A remembered resolution is tried first; a directory gone since is
    // resolved afresh once.
    for (bool cached : {true, false}) {
        if (searchDirectory(directory, cached, r) != 0) return -1;
        if (int fault = detail::faultFor(FileCall::Find, r.host))
            return detail::failCall(FileCall::Find, fault, r.drive, false);
        if (DIR* d = openSearched(r.host, r.drive)) {
            collect(d, r.host, name, attributes, entries, withUnlisted ? unlistedSuffix : nullptr,
                    withUnlisted ? &unlistedKeys : nullptr);
            break;
        }
        if (!cached || dosLastError() != doserr::PathNotFound) return -1;
        detail::forgetResolvedPaths();
    }
    for (Entry& e : entries) {
        long size = 0;
        if (!e.typed && !statusOf(r.host, e, attributes, size)) continue;
        names.push_back(e.name);
    }
    if (withUnlisted)
        for (const std::string& key : unlistedKeys) unlisted->push_back(key.substr(key.find('\0') + 1));
    detail::succeed();
    return 0;
}

std::vector<std::string> dosUnlistedNames(const char* directory, const char* suffix) {
    std::vector<std::string> names;
    detail::ResolvedPath r;
    if (directory == nullptr || suffix == nullptr || detail::resolveDosPath(directory, r) != 0 ||
        !r.lastExists)
        return names;
    DIR* d = opendir(r.host.c_str());
    if (d == nullptr) return names;
    std::vector<Entry> entries;
    std::vector<std::string> keys;
    collect(d, r.host, "*.*", 0, entries, suffix, &keys);
    for (const std::string& key : keys) names.push_back(key.substr(key.find('\0') + 1));
    return names;
}

}  // namespace platform
