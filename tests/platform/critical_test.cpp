/*
 * Checks how host file errors reach the program in DOS terms. Some go first to a critical-error
 * handler, with a code, a drive and a direction, and then fail the call with a DOS error; others
 * just fail the call. A table injects one host error per row into one kind of call, runCall makes
 * that call on drive D:, and both the handler's record and the last DOS error are compared.
 * Further tests cover errors inside the handler, the selection of injected faults, and a file that
 * really is read-only.
 */
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "dos_fixture.h"

namespace {

using namespace platform;

using CriticalErrors = DosFixture;

// One row: a failure injected into one call, and what the program sees.
struct Row {
    const char* what;
    FileCall call;
    int hostErrno;
    int code;  // critical-error code, -1 none
    // Compared just when a critical error is expected, so it has no effect in rows whose code is
    // -1.
    bool writing;
    int dosError;
};

// The same host error can end differently by call. EIO is a write fault with code 10 on a write, a
// read fault with code 11 on a read, and an ordinary general failure on a status query; ENOSPC is
// critical on a write but plain disk full on a create.
const Row kRows[] = {
    {"read-only create", FileCall::Create, EROFS, 0, true, doserr::WriteProtected},
    {"read-only open for writing", FileCall::Open, EROFS, 0, true, doserr::WriteProtected},
    {"read-only write", FileCall::Write, EROFS, 0, true, doserr::WriteProtected},
    {"read-only length", FileCall::SetLength, EROFS, 0, true, doserr::WriteProtected},
    {"read-only rename", FileCall::Rename, EROFS, 0, true, doserr::WriteProtected},
    {"read-only delete", FileCall::Delete, EROFS, 0, true, doserr::WriteProtected},
    {"read-only mkdir", FileCall::MakeDirectory, EROFS, 0, true, doserr::WriteProtected},
    {"read-only commit", FileCall::Commit, EROFS, 0, true, doserr::WriteProtected},
    {"disk full write", FileCall::Write, ENOSPC, 10, true, doserr::WriteFault},
    {"quota write", FileCall::Write, EDQUOT, 10, true, doserr::WriteFault},
    {"too big length", FileCall::SetLength, EFBIG, 10, true, doserr::WriteFault},
    {"disk full commit", FileCall::Commit, ENOSPC, 10, true, doserr::WriteFault},
    {"io error write", FileCall::Write, EIO, 10, true, doserr::WriteFault},
    {"io error commit", FileCall::Commit, EIO, 10, true, doserr::WriteFault},
    {"io error close", FileCall::Close, EIO, 10, true, doserr::WriteFault},
    {"io error read", FileCall::Read, EIO, 11, false, doserr::ReadFault},
    {"no medium open", FileCall::Open, ENOMEDIUM, 2, true, doserr::NotReady},
    {"stale read", FileCall::Read, ESTALE, 2, false, doserr::NotReady},
    {"timed out status", FileCall::Status, ETIMEDOUT, 2, false, doserr::NotReady},
    {"not connected find", FileCall::Find, ENOTCONN, 2, false, doserr::NotReady},
    {"host down chdir", FileCall::ChangeDirectory, EHOSTDOWN, 2, false, doserr::NotReady},
    {"no device create", FileCall::Create, ENODEV, 2, true, doserr::NotReady},
    {"no device seek", FileCall::Seek, ENXIO, 2, false, doserr::NotReady},
    {"missing open", FileCall::Open, ENOENT, -1, false, doserr::FileNotFound},
    {"not a dir open", FileCall::Open, ENOTDIR, -1, false, doserr::PathNotFound},
    {"denied open", FileCall::Open, EACCES, -1, false, doserr::AccessDenied},
    {"not permitted delete", FileCall::Delete, EPERM, -1, true, doserr::AccessDenied},
    {"exists create", FileCall::Create, EEXIST, -1, true, doserr::FileExists},
    {"is a dir open", FileCall::Open, EISDIR, -1, false, doserr::AccessDenied},
    {"too many files open", FileCall::Open, EMFILE, -1, false, doserr::TooManyOpenFiles},
    {"too many files system", FileCall::Create, ENFILE, -1, true, doserr::TooManyOpenFiles},
    {"name too long", FileCall::Create, ENAMETOOLONG, -1, true, doserr::PathNotFound},
    {"loop", FileCall::Open, ELOOP, -1, false, doserr::PathNotFound},
    {"invalid seek", FileCall::Seek, EINVAL, -1, false, doserr::InvalidParameter},
    {"bad handle read", FileCall::Read, EBADF, -1, false, doserr::InvalidHandle},
    {"read-only on a reading call", FileCall::Read, EROFS, -1, false, doserr::AccessDenied},
    {"io error status", FileCall::Status, EIO, -1, false, doserr::GeneralFailure},
    {"no space create", FileCall::Create, ENOSPC, -1, true, doserr::DiskFull},
};

// Run the call the row names on drive D:; the DOS error it left when it
// failed, or -1 when it succeeded.
int runCall(FileCall call, const DosFixture& f) {
    // The file is made in lower case and opened in upper case below, so the calls also depend on
    // names matching without regard to case.
    f.makeFile("file.dat", "0123456789");
    f.makeDirectory("sub");
    // Reads the last error at the moment of failure. It has to be called before any further DOS
    // call, which could leave an error of its own.
    auto result = [](bool failed) { return failed ? dosLastError() : -1; };
    int h;
    // Calls that work on a path are handled here and return directly; those that need an open
    // handle fall through to the second switch.
    switch (call) {
    case FileCall::Create: return result(dosCreate("D:\\NEW.DAT") < 0);
    case FileCall::Open: {
        h = dosOpen("D:\\FILE.DAT", kOpenReadWrite);
        // Taken before the close below, so that the outcome of the open is what gets reported.
        int r = result(h < 0);
        if (h >= 0) dosClose(h);
        return r;
    }
    case FileCall::Delete: return result(dosDelete("D:\\FILE.DAT") < 0);
    case FileCall::Rename: return result(dosRename("D:\\FILE.DAT", "D:\\OTHER.DAT") < 0);
    case FileCall::MakeDirectory: return result(dosMakeDirectory("D:\\NEWDIR") < 0);
    case FileCall::RemoveDirectory: return result(dosRemoveDirectory("D:\\SUB") < 0);
    case FileCall::ChangeDirectory: return result(dosChangeDirectory("D:\\SUB") < 0);
    case FileCall::Status: {
        EntryStatus s;
        return result(dosStatus("D:\\FILE.DAT", s) < 0);
    }
    case FileCall::Find: {
        FindData d;
        return result(dosFindFirst("D:\\*.*", 0, d) < 0);
    }
    default: break;
    }
    h = dosOpen("D:\\FILE.DAT", kOpenReadWrite);
    // A fatal assertion cannot be used in a function that returns a value, so a failed open is
    // recorded and the run goes on.
    EXPECT_GE(h, 0);
    char b[4];
    int r = -1;
    switch (call) {
    case FileCall::Read: r = result(dosRead(h, b, 4) < 0); break;
    case FileCall::Write: r = result(dosWrite(h, "abc", 3) < 0); break;
    case FileCall::Seek: r = result(dosSeek(h, 3, kSeekSet) < 0); break;
    case FileCall::SetLength: r = result(dosSetLength(h, 100) < 0); break;
    case FileCall::Commit: r = result(dosCommit(h) < 0); break;
    // Returns at once, because the close is itself the call under test and must not be repeated by
    // the one at the end.
    case FileCall::Close: return result(dosClose(h) < 0);
    default: break;
    }
    dosClose(h);
    return r;
}

TEST_F(CriticalErrors, EveryHostFailureMapsAsDosReportedIt) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.what);
        std::vector<CriticalError> seen;
        // The handler notes the error and returns, so the failed call then comes back to runCall
        // with its DOS error.
        setCriticalErrorHandler([&](const CriticalError& e) { seen.push_back(e); });
        injectFault(row.call, row.hostErrno);
        EXPECT_EQ(runCall(row.call, *this), row.dosError);
        if (row.code < 0) {
            EXPECT_TRUE(seen.empty());
        } else {
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].code, row.code);
            // Drives count from 0 for A:, so D: is 3.
            EXPECT_EQ(seen[0].drive, 3);
            EXPECT_TRUE(seen[0].diskError);
            EXPECT_EQ(seen[0].writing, row.writing);
        }
        // A fault that was not used up would otherwise strike a call in the next row.
        clearFaults();
        // Gives the next row a fresh drive, without the files and directories that this row
        // created, renamed or deleted. Ending on SetUp also leaves the fixture ready for the
        // TearDown that the test framework calls itself.
        TearDown();
        SetUp();
    }
}

// A failure inside the handler must come back as a plain error. Calling the handler again for it
// could repeat without end, since its own file access would go on failing.
TEST_F(CriticalErrors, HandlerIsNotEnteredAgainWhileItRuns) {
    int calls = 0;
    int nestedError = 0;
    setCriticalErrorHandler([&](const CriticalError&) {
        ++calls;
        // The handler's own file access fails too: an ordinary error.
        injectFault(FileCall::Open, EIO, 1);
        injectFault(FileCall::Create, ENOMEDIUM, 1);
        // Fails with the missing medium, which outside the handler would be a critical error; here
        // it just sets the last error.
        EXPECT_LT(dosCreate("D:\\LOG.TXT"), 0);
        nestedError = dosLastError();
    });
    injectFault(FileCall::Create, EROFS);
    EXPECT_LT(dosCreate("D:\\A.DAT"), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(nestedError, doserr::NotReady);
    // The handler's own failure left NotReady behind, yet the program must see the error of the
    // call that brought the handler up.
    EXPECT_EQ(dosLastError(), doserr::WriteProtected);
    // Afterwards the handler runs again for the next failure.
    clearFaults();
    injectFault(FileCall::Create, EROFS);
    EXPECT_LT(dosCreate("D:\\B.DAT"), 0);
    EXPECT_EQ(calls, 2);
}

TEST_F(CriticalErrors, FaultsCountSkipAndMatchPaths) {
    makeFile("a.dat");
    makeFile("b.dat");
    // Fail two opens after letting one pass, and count just those whose path matches B.DAT.
    injectFault(FileCall::Open, EACCES, 2, 1, "B.DAT");
    auto opens = [](const char* path) {
        int h = dosOpen(path, kOpenRead);
        if (h >= 0) dosClose(h);
        return h >= 0;
    };
    EXPECT_TRUE(opens("D:\\A.DAT"));   // another path
    EXPECT_TRUE(opens("D:\\B.DAT"));   // skipped
    EXPECT_FALSE(opens("D:\\B.DAT"));  // failed, 1 of 2
    // The lower-case path matches the fault's upper-case name and counts as the second failure.
    EXPECT_FALSE(opens("D:\\b.dat"));  // failed, 2 of 2
    EXPECT_TRUE(opens("D:\\B.DAT"));   // used up
    injectFault(FileCall::Any, EACCES);
    EXPECT_FALSE(opens("D:\\A.DAT"));
    // Set and cleared before any call, so the open that follows must succeed.
    injectFault(FileCall::Any, EACCES);
    clearFaults();
    EXPECT_TRUE(opens("D:\\A.DAT"));
}

TEST_F(CriticalErrors, RealReadOnlyFileIsAnOrdinaryError) {
    makeFile("locked.dat");
    // The refusal comes from the host's own permissions, with no fault injected. A protected file
    // is an access error, unlike a read-only file system, which the table treats as a
    // write-protected disk.
    chmod(host("locked.dat").c_str(), 0444);
    bool handled = false;
    setCriticalErrorHandler([&](const CriticalError&) { handled = true; });
    int h = dosOpen("D:\\LOCKED.DAT", kOpenWrite);
    if (geteuid() == 0) {  // root may write anyway
        if (h >= 0) dosClose(h);
        // Skipping leaves the test at this point, so the checks below run just for users whom the
        // permissions bind.
        GTEST_SKIP() << "running as root";
    }
    EXPECT_EQ(h, -1);
    EXPECT_EQ(dosLastError(), doserr::AccessDenied);
    EXPECT_FALSE(handled);
}

}  // namespace
