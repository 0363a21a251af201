// DOS paths onto host paths with case-insensitive matching.
#include "platform/internal/dos_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "platform/dosfs.h"
#include "platform/internal/state.h"

namespace platform::detail {

namespace {

char foldChar(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool foldEqual(const std::string& a, const char* b) {
    std::size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (foldChar(a[i]) != foldChar(b[i])) return false;
    return true;
}

std::string join(const std::string& directory, const std::string& name) {
    if (directory.empty() || directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

// The entry of `names` that matches `name` without regard to case: the
// first in byte order; empty when none.
std::string pickFolded(const std::vector<std::string>& names, const std::string& name) {
    const std::string* best = nullptr;
    for (const std::string& entry : names)
        if (foldEqual(name, entry.c_str()) && (best == nullptr || entry < *best)) best = &entry;
    return best != nullptr ? *best : std::string();
}

// Listings of the directories searched for a name in another case, so that
// asking again and again for absent names (start-up checks many optional
// files) costs a status call instead of a fresh listing. A listing stands
// while an inotify watch on the directory has reported no entry created,
// deleted or moved and the directory's status (device, inode, times) is
// unchanged; without inotify nothing is remembered. The watch goes on
// before the listing is read, so no change can slip between the two.
struct Listing {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    timespec changed{};
    int watch = -1;
    std::vector<std::string> names;
};

constexpr std::size_t kListingLimit = 32;
constexpr uint32_t kWatchedChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                     IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

struct ListingCache {
    int notifier = -2;  // -2 until first use, -1 when inotify is unavailable
    std::unordered_map<std::string, Listing> byDirectory;
};

ListingCache& listings() {
    static ListingCache cache;
    if (cache.notifier == -2) cache.notifier = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    return cache;
}

// Forget every listing on `watch` (two paths may name one directory, and
// so share its watch) and end the watch.
void dropWatch(ListingCache& cache, int watch) {
    std::erase_if(cache.byDirectory, [watch](const auto& entry) { return entry.second.watch == watch; });
    inotify_rm_watch(cache.notifier, watch);
}

void dropAllListings(ListingCache& cache) {
    for (auto& [directory, listing] : cache.byDirectory) inotify_rm_watch(cache.notifier, listing.watch);
    cache.byDirectory.clear();
}

// Forget the listings of every directory that reported a change.
void applyReportedChanges(ListingCache& cache) {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = read(cache.notifier, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                dropAllListings(cache);
                continue;
            }
            dropWatch(cache, event->wd);
        }
    }
}

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool sameStatus(const Listing& listing, const struct stat& st) {
    return listing.device == st.st_dev && listing.inode == st.st_ino &&
           sameTime(listing.modified, st.st_mtim) && sameTime(listing.changed, st.st_ctim);
}

// Read `directory`'s names into `names`; false (hostErrno set when the
// directory could not be read for another reason than absence) when it
// could not be opened.
bool readNames(const std::string& directory, std::vector<std::string>& names, int& hostErrno) {
    DIR* d = opendir(directory.c_str());
    if (d == nullptr) {
        if (errno != ENOENT && errno != ENOTDIR) hostErrno = errno;
        return false;
    }
    while (dirent* e = readdir(d)) names.emplace_back(e->d_name);
    closedir(d);
    return true;
}

// The entry of `directory` that names `name` without regard to case: the
// first in byte order. Empty when none (hostErrno set when the directory
// could not be read for another reason than absence).
std::string findFolded(const std::string& directory, const std::string& name, int& hostErrno) {
    ListingCache& cache = listings();
    if (cache.notifier < 0) {
        std::vector<std::string> names;
        readNames(directory, names, hostErrno);
        return pickFolded(names, name);
    }
    applyReportedChanges(cache);
    struct stat st {};
    auto known = cache.byDirectory.find(directory);
    const bool statusKnown = stat(directory.c_str(), &st) == 0;
    if (known != cache.byDirectory.end()) {
        if (statusKnown && sameStatus(known->second, st)) return pickFolded(known->second.names, name);
        dropWatch(cache, known->second.watch);
    }
    if (cache.byDirectory.size() >= kListingLimit) dropAllListings(cache);
    Listing listing;
    listing.watch = statusKnown ? inotify_add_watch(cache.notifier, directory.c_str(), kWatchedChanges) : -1;
    if (!readNames(directory, listing.names, hostErrno)) {
        if (listing.watch >= 0) dropWatch(cache, listing.watch);
        return {};
    }
    std::string found = pickFolded(listing.names, name);
    if (listing.watch < 0) return found;
    listing.device = st.st_dev;
    listing.inode = st.st_ino;
    listing.modified = st.st_mtim;
    listing.changed = st.st_ctim;
    cache.byDirectory.emplace(directory, std::move(listing));
    return found;
}

bool isDirectory(const std::string& host) {
    struct stat st {};
    return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string asciiLower(std::string text) {
    for (char& c : text) c = foldChar(c);
    return text;
}

std::string driveRoot(int drive) {
    if (drive < 0 || drive >= 26) return {};
    if (drive == 2) return "/";
    char name[] = "QUILLOR_DRIVE_A";
    name[sizeof name - 2] = char('A' + drive);
    const char* root = std::getenv(name);
    return root != nullptr && *root != 0 ? root : "";
}

std::vector<std::string>& currentDirectoryOf(int drive) {
    auto& dos = state().dos;
    if (!dos.currentDirectoryKnown[drive]) {
        dos.currentDirectoryKnown[drive] = true;
        dos.currentDirectory[drive].clear();
        if (drive == 2) {
            char buffer[4096];
            if (getcwd(buffer, sizeof buffer) != nullptr) {
                std::string part;
                for (const char* p = buffer;; ++p) {
                    if (*p == '/' || *p == 0) {
                        if (!part.empty()) dos.currentDirectory[drive].push_back(part);
                        part.clear();
                        if (*p == 0) break;
                    } else {
                        part += *p;
                    }
                }
            }
        }
    }
    return dos.currentDirectory[drive];
}

std::string parentOf(const std::string& hostPath) {
    std::size_t slash = hostPath.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : hostPath.substr(0, slash);
}

int syncParentDirectory(const std::string& hostPath) {
    int fd;
    do fd = ::open(parentOf(hostPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    int r;
    do r = ::fsync(fd);
    while (r != 0 && errno == EINTR);
    const int failure = r != 0 ? errno : 0;
    ::close(fd);
    return failure;
}

int resolveDosPath(const char* dosPath, ResolvedPath& out) {
    out = ResolvedPath{};
    if (dosPath == nullptr) return doserr::InvalidParameter;
    const char* p = dosPath;
    int drive = state().dos.currentDrive;
    if (p[0] != 0 && p[1] == ':') {
        char letter = foldChar(p[0]);
        if (letter < 'a' || letter > 'z') return doserr::InvalidDrive;
        drive = letter - 'a';
        p += 2;
    }
    out.drive = drive;
    std::string root = driveRoot(drive);
    if (root.empty()) return doserr::InvalidDrive;
    if (!isDirectory(root)) return doserr::NotReady;

    std::vector<std::string> parts;
    bool absolute = *p == '\\' || *p == '/';
    if (!absolute) parts = currentDirectoryOf(drive);
    std::size_t fixed = parts.size();  // already spelled as on disk
    std::string part;
    for (;; ++p) {
        if (*p == '\\' || *p == '/' || *p == 0) {
            if (part == "..") {
                if (!parts.empty()) parts.pop_back();
                if (fixed > parts.size()) fixed = parts.size();
            } else if (!part.empty() && part != ".") {
                parts.push_back(part);
            }
            part.clear();
            if (*p == 0) break;
        } else {
            part += *p;
        }
    }

    std::string host = root;
    bool missing = false;
    out.lastExists = true;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string name = parts[i];
        bool last = i + 1 == parts.size();
        if (missing) {
            name = asciiLower(name);
        } else {
            std::string candidate = join(host, name);
            struct stat st {};
            if (lstat(candidate.c_str(), &st) != 0) {
                int e = errno;
                std::string found;
                if (e == ENOENT && i >= fixed) found = findFolded(host, name, out.hostErrno);
                else if (e != ENOENT && e != ENOTDIR) out.hostErrno = e;
                if (found.empty()) {
                    missing = true;
                    name = asciiLower(name);
                } else {
                    name = found;
                }
            }
            if (!missing && !last && !isDirectory(join(host, name))) missing = true;
        }
        if (missing && !last) out.parentExists = false;
        if (missing && last) out.lastExists = false;
        out.components.push_back(name);
        host = join(host, name);
    }
    out.host = host;
    return 0;
}

namespace {

// Resolutions by DOS path, with the current drive and (for a relative path)
// its current directory, since both change what a path means.
constexpr std::size_t kCachedPathLimit = 512;

std::unordered_map<std::string, ResolvedPath>& resolvedPaths() {
    static std::unordered_map<std::string, ResolvedPath> paths;
    return paths;
}

std::string cacheKey(const char* dosPath) {
    std::string key = dosPath;
    key += '\x01';
    int drive = state().dos.currentDrive;
    const char* p = dosPath;
    if (p[0] != 0 && p[1] == ':') {
        drive = foldChar(p[0]) - 'a';
        p += 2;
    }
    key += char('A' + state().dos.currentDrive);
    if (*p != '\\' && *p != '/' && drive >= 0 && drive < 26)
        for (const std::string& part : currentDirectoryOf(drive)) key += "\x02" + part;
    return key;
}

// A path resolved from the cached resolution of its directory (the text up
// to its last separator, as a search or an earlier open asked for it), so
// that a new name in a known directory costs a status call or two instead
// of a walk from the root. False when the directory is not cached or the
// last part is not a plain name.
bool resolveInCachedDirectory(const char* dosPath, ResolvedPath& out) {
    const std::string path = dosPath;
    const std::size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos) return false;
    const std::string name = path.substr(cut + 1);
    if (name.empty() || name == "." || name == "..") return false;
    auto& paths = resolvedPaths();
    const auto parent = paths.find(cacheKey(path.substr(0, cut + 1).c_str()));
    if (parent == paths.end() || !isDirectory(parent->second.host)) return false;
    out = parent->second;
    out.hostErrno = 0;
    out.parentExists = true;
    out.lastExists = true;
    std::string spelled = name;
    const std::string candidate = join(out.host, name);
    struct stat st {};
    if (lstat(candidate.c_str(), &st) != 0) {
        const int e = errno;
        std::string found;
        if (e == ENOENT) found = findFolded(out.host, name, out.hostErrno);
        else if (e != ENOTDIR) out.hostErrno = e;
        if (found.empty()) {
            out.lastExists = false;
            spelled = asciiLower(name);
        } else {
            spelled = found;
        }
    }
    out.components.push_back(spelled);
    out.host = join(out.host, spelled);
    return true;
}

}  // namespace

int resolveDosPathCached(const char* dosPath, ResolvedPath& out, bool& cached) {
    cached = false;
    if (dosPath == nullptr) return resolveDosPath(dosPath, out);
    const std::string key = cacheKey(dosPath);
    auto& paths = resolvedPaths();
    if (auto found = paths.find(key); found != paths.end()) {
        out = found->second;
        cached = true;
        return 0;
    }
    // Resolved through a remembered directory, it counts as remembered: a
    // caller that finds it gone resolves it afresh.
    if (resolveInCachedDirectory(dosPath, out)) {
        cached = true;
        if (out.hostErrno == 0 && out.lastExists) {
            if (paths.size() >= kCachedPathLimit) paths.clear();
            paths.emplace(key, out);
        }
        return 0;
    }
    const int e = resolveDosPath(dosPath, out);
    if (e != 0 || out.hostErrno != 0 || !out.parentExists || !out.lastExists) return e;
    if (paths.size() >= kCachedPathLimit) paths.clear();
    paths.emplace(key, out);
    return 0;
}

void forgetResolvedPaths() { resolvedPaths().clear(); }

}  // namespace platform::detail
