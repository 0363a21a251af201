// The critical-error handler and the faults injected by tests.
#include "platform/critical.h"

#include <vector>

#include "platform/internal/fault.h"

namespace platform {

namespace {

struct Fault {
    FileCall call;
    int hostErrno;
    // Failures still to be delivered; the fault is removed when this runs out.
    int count;
    // Matching calls still to be let through before the first failure.
    int skip;
    std::string pathPart;  // lower case
};

struct CriticalState {
    CriticalErrorHandler handler;
    bool inHandler = false;
    std::vector<Fault> faults;
    long failedWrites = 0;
};

CriticalState& critical() {
    static CriticalState s;
    return s;
}

// Applied both to the stored pathPart and to each path compared with it, which makes the match
// ignore ASCII case.
std::string asciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

}  // namespace

void setCriticalErrorHandler(CriticalErrorHandler handler) {
    critical().handler = std::move(handler);
}

void injectFault(FileCall call, int hostErrno, int count, int skip, const std::string& pathPart) {
    critical().faults.push_back(Fault{call, hostErrno, count, skip, asciiLower(pathPart)});
}

void clearFaults() { critical().faults.clear(); }

bool faultsPending() { return !critical().faults.empty(); }

long failedWrites() { return critical().failedWrites; }

namespace detail {

// Faults are tried in the order they were injected, and one that is still skipping does not stop a
// later one from failing the same call. With skip 1 and count 2, the first matching call passes
// and the next two fail.
int injectedFault(FileCall call, const std::string& hostPath) {
    auto& faults = critical().faults;
    for (auto it = faults.begin(); it != faults.end(); ++it) {
        Fault& f = *it;
        if (f.call != call && f.call != FileCall::Any) continue;
        if (!f.pathPart.empty() && asciiLower(hostPath).find(f.pathPart) == std::string::npos)
            continue;
        if (f.skip > 0) {
            --f.skip;
            continue;
        }
        int e = f.hostErrno;
        // The errno is copied first because erase destroys the entry f refers to. A count of 0 or
        // less still fails once.
        if (--f.count <= 0) faults.erase(it);
        return e;
    }
    return 0;
}

bool raiseCriticalError(const CriticalError& error) {
    auto& s = critical();
    // Counted ahead of the handler test, so nested failures and those without a handler are
    // included.
    if (error.writing && error.diskError) ++s.failedWrites;
    if (!s.handler || s.inHandler) return false;
    s.inHandler = true;
    CriticalErrorHandler handler = s.handler;  // the handler may replace itself
    handler(error);
    s.inHandler = false;
    return true;
}

}  // namespace detail

}  // namespace platform
