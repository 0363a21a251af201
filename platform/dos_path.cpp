// DOS paths onto host paths with case-insensitive matching.
#include "platform/internal/dos_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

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

// The entry of `directory` that names `name` without regard to case: the
// first in byte order. Empty when none (hostErrno set when the directory
// could not be read for another reason than absence).
std::string findFolded(const std::string& directory, const std::string& name, int& hostErrno) {
    DIR* d = opendir(directory.c_str());
    if (d == nullptr) {
        if (errno != ENOENT && errno != ENOTDIR) hostErrno = errno;
        return {};
    }
    std::string best;
    while (dirent* e = readdir(d)) {
        if (!foldEqual(name, e->d_name)) continue;
        if (best.empty() || std::strcmp(e->d_name, best.c_str()) < 0) best = e->d_name;
    }
    closedir(d);
    return best;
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
    const int e = resolveDosPath(dosPath, out);
    if (e != 0 || out.hostErrno != 0 || !out.parentExists || !out.lastExists) return e;
    if (paths.size() >= kCachedPathLimit) paths.clear();
    paths.emplace(key, out);
    return 0;
}

void forgetResolvedPaths() { resolvedPaths().clear(); }

}  // namespace platform::detail
