// Host failures as DOS errors, critical errors among them.
#include "platform/internal/dos_errors.h"

#include <cerrno>

#include "platform/dosfs.h"
#include "platform/internal/dos_path.h"
#include "platform/internal/fault.h"
#include "platform/internal/state.h"

namespace platform {

int dosLastError() { return detail::state().dos.lastError; }

namespace detail {

namespace {

// DOS reports a critical error answered Fail with the extended error that
// goes with its code: code + 19.
FailureMapping critical(int code) { return FailureMapping{code, code + 19}; }
FailureMapping ordinary(int dosError) { return FailureMapping{-1, dosError}; }

bool writesData(FileCall call) {
    return call == FileCall::Write || call == FileCall::SetLength || call == FileCall::Commit ||
           call == FileCall::Close;
}

}  // namespace

FailureMapping mapHostFailure(FileCall call, int hostErrno, bool writing) {
    switch (hostErrno) {
    case EROFS:
        return writing ? critical(0) : ordinary(doserr::AccessDenied);
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return writesData(call) ? critical(10) : ordinary(doserr::DiskFull);
    case EIO:
        if (call == FileCall::Read) return critical(11);
        if (writesData(call)) return critical(10);
        return ordinary(doserr::GeneralFailure);
    case ENOMEDIUM:
    case ENXIO:
    case ENODEV:
    case ESTALE:
    case ETIMEDOUT:
    case ENOTCONN:
    case EHOSTDOWN:
        return critical(2);
    case ENOENT: return ordinary(doserr::FileNotFound);
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return ordinary(doserr::PathNotFound);
    case EEXIST: return ordinary(doserr::FileExists);
    case EMFILE:
    case ENFILE: return ordinary(doserr::TooManyOpenFiles);
    case EBADF: return ordinary(doserr::InvalidHandle);
    case EINVAL: return ordinary(doserr::InvalidParameter);
    case ENOMEM: return ordinary(doserr::OutOfMemory);
    case EXDEV: return ordinary(doserr::NotSameDevice);
    default:  // EACCES, EPERM, EISDIR, ENOTEMPTY, EBUSY ...
        return ordinary(doserr::AccessDenied);
    }
}

int failCall(FileCall call, int hostErrno, int drive, bool writing) {
    FailureMapping m = mapHostFailure(call, hostErrno, writing);
    state().dos.lastError = m.dosError;
    if (m.criticalCode >= 0) {
        CriticalError e;
        e.diskError = true;
        e.drive = drive;
        e.code = m.criticalCode;
        e.writing = writing;
        raiseCriticalError(e);
        state().dos.lastError = m.dosError;  // the handler's own calls may have changed it
    }
    return -1;
}

int failWith(int dosError) {
    state().dos.lastError = dosError;
    return -1;
}

void succeed() { state().dos.lastError = doserr::None; }

bool resolveFor(FileCall call, const char* path, bool writing, ResolvedPath& r) {
    // Opens and status calls touch the entry next and may use the cache;
    // whatever changes the directory tree resolves afresh and empties it.
    bool cached = false;
    int e = 0;
    if (call == FileCall::Open || call == FileCall::Status) {
        e = resolveDosPathCached(path, r, cached);
    } else {
        forgetResolvedPaths();
        e = resolveDosPath(path, r);
    }
    if (e == doserr::NotReady) {
        failCall(call, ENOMEDIUM, r.drive, writing);
        return false;
    }
    if (e != 0) {
        failWith(e);
        return false;
    }
    if (r.hostErrno != 0) {
        failCall(call, r.hostErrno, r.drive, writing);
        return false;
    }
    if (!r.parentExists) {
        failWith(doserr::PathNotFound);
        return false;
    }
    return true;
}


int faultFor(FileCall call, const std::string& hostPath) { return injectedFault(call, hostPath); }

}  // namespace detail

}  // namespace platform
