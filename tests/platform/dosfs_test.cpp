/*
 * Runs the DOS-style file calls against real entries in the scratch directory. The fixture's
 * helpers make and inspect entries by their exact host spelling, while the platform calls reach
 * the same entries through drive paths in differing case. A failing call answers with -1, false or
 * an empty string and leaves its reason in dosLastError, which has to be read before the next
 * call. Several tests change the directory directly between two calls, to set what the layer
 * remembers against what is on the disk. The host file system must tell case apart, since some
 * tests keep names side by side that differ only in case.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <string>
#include <utility>
#include <vector>

#include "dos_fixture.h"

namespace {

using namespace platform;

using DosFs = DosFixture;

// One read of at most 256 bytes, enough for the short files here. An error gives a text of its
// own, so it cannot pass for an empty file.
std::string readAll(int handle) {
    char buffer[256];
    long n = dosRead(handle, buffer, sizeof buffer);
    return n < 0 ? "<error>" : std::string(buffer, std::size_t(n));
}

TEST_F(DosFs, ComponentsMatchWithoutRegardToCaseExactFirst) {
    makeDirectory("Yearly");
    makeFile("Yearly/Player.DB", "player");
    int h = dosOpen("D:\\YEARLY\\PLAYER.DB", kOpenRead);
    ASSERT_GE(h, 0);
    EXPECT_EQ(readAll(h), "player");
    dosClose(h);
    // Slashes and a lower-case drive letter are accepted too, and the answer carries the spelling
    // found on the disk, not the one asked for.
    EXPECT_EQ(hostPath("d:/yearly/player.db"), host("Yearly/Player.DB"));

    // Three files whose names differ only in case. No file is spelled "notes.DB", so the choice
    // falls to byte order: capitals sort before small letters, which puts NOTES.DB ahead of
    // Notes.db and notes.db.
    makeFile("notes.db", "lower");
    makeFile("NOTES.DB", "upper");
    makeFile("Notes.db", "mixed");
    EXPECT_EQ(hostPath("D:\\Notes.db"), host("Notes.db"));  // exact
    EXPECT_EQ(hostPath("D:\\notes.DB"), host("NOTES.DB"));  // first in byte order
}

TEST_F(DosFs, NewEntriesAreLowerCaseAndCreationReusesACaseVariant) {
    int h = dosCreate("D:\\REPORT.RPT");
    ASSERT_GE(h, 0);
    EXPECT_EQ(dosWrite(h, "abc", 3), 3);
    dosClose(h);
    EXPECT_TRUE(exists("report.rpt"));
    h = dosCreate("D:\\Report.Rpt");  // truncates the same file, no twin
    ASSERT_GE(h, 0);
    dosClose(h);
    // The three bytes written before are gone, so the second create opened report.rpt itself. A
    // separate Report.Rpt would have left "abc" here.
    EXPECT_EQ(contents("report.rpt"), "");
    EXPECT_FALSE(exists("Report.Rpt"));
    EXPECT_EQ(dosCreateNew("D:\\REPORT.rpt"), -1);
    EXPECT_EQ(dosLastError(), doserr::FileExists);
    EXPECT_EQ(dosMakeDirectory("D:\\YEARLY"), 0);
    EXPECT_TRUE(exists("yearly"));
    // Neither NEW nor FILE.TXT is on the disk, so both parts are lowered, giving the name a later
    // create would use.
    EXPECT_EQ(hostPath("D:\\NEW\\FILE.TXT"), host("new/file.txt"));
}

// A path is looked up on the disk once; what changes behind the layer's
// back (another program, the user) is still found.
TEST_F(DosFs, APathResolvedOnceFollowsChangesMadeBehindTheLayersBack) {
    // A failed open gets a text of its own, so the table below can expect it like any other
    // contents. A failed read counts as empty.
    const auto contentsOf = [](const char* path) {
        const int h = platform::dosOpen(path, platform::kOpenRead);
        if (h < 0) return std::string("(cannot open)");
        char buffer[16] = {};
        const long n = platform::dosRead(h, buffer, sizeof buffer - 1);
        platform::dosClose(h);
        return std::string(buffer, std::size_t(n < 0 ? 0 : n));
    };
    makeDirectory("league");
    makeFile("league/team.db", "old");
    // These lookups come before any change, so that the layer has already resolved the path once.
    // Without them the first case would test only a fresh lookup.
    ASSERT_EQ(contentsOf("D:\\LEAGUE\\TEAM.DB"), "old");
    ASSERT_TRUE(platform::dosIsFile("D:\\LEAGUE\\TEAM.DB"));

    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas can capture nothing and receive the root as an
        // argument.
        void (*change)(const std::string& root);
        bool isFile;
        const char* contents;
    };
    // The order matters, as each case starts from what the one before left. The first leaves
    // TEAM.DB, the second deletes it, and only then is league empty, so that rmdir in the third
    // can succeed.
    const Case cases[] = {
        {"replaced in another case",
         [](const std::string& r) {
             unlink((r + "/league/team.db").c_str());
             std::ofstream(r + "/league/TEAM.DB") << "new";
         },
         true, "new"},
        {"deleted", [](const std::string& r) { unlink((r + "/league/TEAM.DB").c_str()); }, false,
         "(cannot open)"},
        {"its directory made anew in another case",
         [](const std::string& r) {
             rmdir((r + "/league").c_str());
             mkdir((r + "/LEAGUE").c_str(), 0777);
             std::ofstream(r + "/LEAGUE/team.db") << "moved";
         },
         true, "moved"},
    };
    for (const Case& c : cases) {
        c.change(root);
        EXPECT_EQ(platform::dosIsFile("D:\\LEAGUE\\TEAM.DB"), c.isFile) << c.what;
        EXPECT_EQ(contentsOf("D:\\LEAGUE\\TEAM.DB"), c.contents) << c.what;
        platform::FileIdentity identity;
        EXPECT_EQ(platform::dosFileIdentity("D:\\LEAGUE\\TEAM.DB", identity), c.isFile) << c.what;
    }
    // A file the layer deletes and creates again is found at once.
    ASSERT_EQ(platform::dosDelete("D:\\LEAGUE\\TEAM.DB"), 0);
    // The delete went through the layer this time, so the lookup must not answer from what it knew
    // of the file before.
    EXPECT_FALSE(platform::dosIsFile("D:\\LEAGUE\\TEAM.DB"));
    const int h = platform::dosCreate("D:\\LEAGUE\\TEAM.DB");
    ASSERT_GE(h, 0);
    platform::dosClose(h);
    EXPECT_TRUE(platform::dosIsFile("D:\\league\\team.db"));
}

// Absent names are looked for in a remembered listing of their directory;
// an entry made behind the layer's back right after, in another case and
// within the same tick of the file times, is still found.
TEST_F(DosFs, AFileCreatedBehindTheLayersBackIsFoundInARememberedDirectory) {
    makeDirectory("home");
    const std::pair<const char*, const char*> made[] = {
        {"D:\\HOME\\EXTRA1.DB", "Extra1.db"},
        {"D:\\HOME\\EXTRA2.DB", "extra2.db"},
        {"D:\\HOME\\EXTRA3.DB", "EXTRA3.db"},
    };
    for (const auto& [dos, onDisk] : made) {
        // The two misses make the layer look through the directory while the new name is not
        // there. The write below follows at once, so the file times alone may not show that the
        // listing is out of date.
        EXPECT_FALSE(platform::dosIsFile("D:\\HOME\\ABSENT.DB"));
        EXPECT_FALSE(platform::dosIsFile(dos)) << onDisk;
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the next lookup.
        std::ofstream(root + "/home/" + onDisk) << "made";
        EXPECT_TRUE(platform::dosIsFile(dos)) << onDisk;
        EXPECT_FALSE(platform::dosIsFile("D:\\HOME\\ABSENT.DB"));
    }
}

TEST_F(DosFs, OnlyRegularFilesOpen) {
    makeDirectory("dir");
    // Opening a pipe for reading normally waits for a writer, and here there is none, so a plain
    // open would hang the test.
    mkfifo(host("pipe").c_str(), 0666);
    EXPECT_EQ(dosOpen("D:\\DIR", kOpenRead), -1);
    EXPECT_EQ(dosLastError(), doserr::FileNotFound);
    EXPECT_EQ(dosOpen("D:\\PIPE", kOpenRead), -1);  // and does not block
    EXPECT_EQ(dosLastError(), doserr::FileNotFound);
    EXPECT_EQ(dosOpen("D:\\MISSING", kOpenRead), -1);
    EXPECT_EQ(dosLastError(), doserr::FileNotFound);
    // A missing last part gives FileNotFound, as just above; a missing directory on the way to it
    // gives PathNotFound.
    EXPECT_EQ(dosOpen("D:\\NODIR\\FILE", kOpenRead), -1);
    EXPECT_EQ(dosLastError(), doserr::PathNotFound);
    // The same directory gives FileNotFound when opened but AccessDenied when created over.
    EXPECT_EQ(dosCreate("D:\\DIR"), -1);
    EXPECT_EQ(dosLastError(), doserr::AccessDenied);
    EntryStatus s;
    EXPECT_EQ(dosStatus("D:\\PIPE", s), 0);
    EXPECT_EQ(s.kind, EntryKind::Other);
    EXPECT_FALSE(dosIsFile("D:\\PIPE"));
    EXPECT_TRUE(dosIsDirectory("D:\\Dir"));
    EXPECT_EQ(dosStatus("D:\\NOTHERE", s), -1);
    // The kind was Other from the pipe, so Missing shows that a failing dosStatus still fills in
    // the kind.
    EXPECT_EQ(s.kind, EntryKind::Missing);
}

TEST_F(DosFs, HandlesAreCloseOnExecAndReadWriteSeekWork) {
    int h = dosCreate("D:\\DATA.BIN");
    ASSERT_GE(h, 0);
    // The handle is passed straight to fcntl, so it has to be a host file descriptor. The flag
    // keeps it from leaking into programs started by exec.
    EXPECT_NE(fcntl(h, F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_EQ(dosWrite(h, "0123456789", 10), 10);
    // The position runs 2, then 2 + 3 = 5; reading three bytes gives "567" and leaves it at 8. One
    // back from the end of ten bytes is 9, so the read of four below finds a single byte.
    EXPECT_EQ(dosSeek(h, 2, kSeekSet), 2);
    EXPECT_EQ(dosSeek(h, 3, kSeekCurrent), 5);
    char b[4] = {};
    EXPECT_EQ(dosRead(h, b, 3), 3);
    EXPECT_EQ(std::string(b, 3), "567");
    EXPECT_EQ(dosSeek(h, -1, kSeekEnd), 9);
    EXPECT_EQ(dosRead(h, b, 4), 1);  // a short read at the end is no error
    EXPECT_EQ(dosLastError(), doserr::None);
    EXPECT_EQ(dosSetLength(h, 20), 0);
    EXPECT_EQ(dosFileSize(h), 20);
    EXPECT_EQ(dosCommit(h), 0);
    EXPECT_EQ(dosClose(h), 0);
    // Nothing is opened between the two closes; otherwise the number could be in use again and the
    // second close would succeed.
    EXPECT_EQ(dosClose(h), -1);
    EXPECT_EQ(dosLastError(), doserr::InvalidHandle);
    h = dosOpen("D:\\DATA.BIN", kOpenRead);
    EXPECT_EQ(dosWrite(h, "x", 1), -1);
    EXPECT_EQ(dosLastError(), doserr::AccessDenied);
    dosClose(h);
}

TEST_F(DosFs, ReadAndWriteAtAnOffsetLeaveTheFilePositionAlone) {
    int h = dosCreate("D:\\DATA.BIN");
    ASSERT_GE(h, 0);
    EXPECT_EQ(dosWrite(h, "0123456789", 10), 10);
    EXPECT_EQ(dosSeek(h, 1, kSeekSet), 1);
    // The file holds ten bytes, so writing at 12 leaves bytes 10 and 11 as the gap and makes the
    // length 14. Six bytes from 8 are then "89", two zeros and "ab", and only one byte is left
    // from 13.
    EXPECT_EQ(dosWriteAt(h, 12, "ab", 2), 2);  // past the end: the gap reads as zeros
    char b[8] = {};
    EXPECT_EQ(dosReadAt(h, 8, b, 6), 6);
    // The length is given because the string would otherwise end at the first zero byte.
    EXPECT_EQ(std::string(b, 6), std::string("89\0\0ab", 6));
    EXPECT_EQ(dosReadAt(h, 13, b, 4), 1);  // a short read at the end is no error
    EXPECT_EQ(dosLastError(), doserr::None);
    // A seek by 0 just reports the position. It is still the 1 set before the write and the reads
    // at offsets.
    EXPECT_EQ(dosSeek(h, 0, kSeekCurrent), 1);
    EXPECT_EQ(dosReadAt(h, -1, b, 1), -1);
    EXPECT_EQ(dosLastError(), doserr::InvalidParameter);
    // Failures map as for the plain calls.
    injectFault(FileCall::Read, EIO);
    EXPECT_EQ(dosReadAt(h, 0, b, 1), -1);
    EXPECT_EQ(dosLastError(), doserr::ReadFault);
    // A full disk is reported as a WriteFault, with no error of its own.
    injectFault(FileCall::Write, ENOSPC);
    EXPECT_EQ(dosWriteAt(h, 0, "x", 1), -1);
    EXPECT_EQ(dosLastError(), doserr::WriteFault);
    dosClose(h);
}

TEST_F(DosFs, RenameNeverReplaces) {
    makeFile("report.rpt", "new");
    makeFile("REPORT.BAK", "old");
    // The target is matched without regard to case, so report.bak counts as the existing
    // REPORT.BAK although no file has that exact name.
    EXPECT_EQ(dosRename("D:\\REPORT.RPT", "D:\\report.bak"), -1);
    EXPECT_EQ(dosLastError(), doserr::FileExists);
    EXPECT_EQ(contents("REPORT.BAK"), "old");
    EXPECT_EQ(dosRename("D:\\REPORT.RPT", "D:\\REPORT.OLD"), 0);
    // The new name had no entry to match, so REPORT.OLD was made in lower case, as for a create.
    EXPECT_EQ(contents("report.old"), "new");
    EXPECT_FALSE(exists("report.rpt"));
    EXPECT_EQ(dosRename("D:\\MISSING", "D:\\OTHER"), -1);
    EXPECT_EQ(dosLastError(), doserr::FileNotFound);
    EXPECT_EQ(dosRename("D:\\REPORT.OLD", "C:\\tmp\\x"), -1);
    EXPECT_EQ(dosLastError(), doserr::NotSameDevice);
}

// The replacing rename behind the saves through a temporary file: one step,
// the target's own spelling kept, and on every failure both files as they
// were (or, after a failed directory commit, the new file in place).
TEST_F(DosFs, ReplaceTakesThePlaceOfTheTargetInOneStep) {
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        bool targetIsDirectory;
        // FileCall::Any stands for no fault in this table; the loop injects only the other values.
        FileCall fault;
        int expectResult;
        int expectError;
        const char* expectTarget;  // contents of "League.DB" afterwards
        // Whether league.new is still there, even in the row whose source is another name.
        bool sourceLeft;
    };
    const Case cases[] = {
        {"onto an existing file in another case", "D:\\LEAGUE.NEW", "D:\\league.db", false,
         FileCall::Any, 0, doserr::None, "new", false},
        {"source missing", "D:\\MISSING.NEW", "D:\\LEAGUE.DB", false, FileCall::Any, -1,
         doserr::FileNotFound, "old", true},
        {"target a directory", "D:\\LEAGUE.NEW", "D:\\SUB", true, FileCall::Any, -1,
         doserr::AccessDenied, "old", true},
        {"another drive", "D:\\LEAGUE.NEW", "C:\\tmp\\league.db", false, FileCall::Any, -1,
         doserr::NotSameDevice, "old", true},
        {"rename fails", "D:\\LEAGUE.NEW", "D:\\LEAGUE.DB", false, FileCall::Rename, -1,
         doserr::GeneralFailure, "old", true},
        {"directory commit fails", "D:\\LEAGUE.NEW", "D:\\LEAGUE.DB", false, FileCall::Commit, -1,
         doserr::WriteFault, "new", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are written again in every round, since an earlier round may have moved
        // league.new over League.DB. Writing truncates, so the target goes back to "old" whatever
        // it held.
        makeFile("League.DB", "old");
        makeFile("league.new", "new");
        if (c.targetIsDirectory) makeDirectory("sub");
        if (c.fault != FileCall::Any) injectFault(c.fault, EIO);
        EXPECT_EQ(dosReplace(c.from, c.to), c.expectResult);
        EXPECT_EQ(dosLastError(), c.expectError);
        // The error is read before this, and the fault must not reach the next round.
        clearFaults();
        EXPECT_EQ(contents("League.DB"), c.expectTarget);
        EXPECT_FALSE(exists("league.db"));  // never a twin in another case
        EXPECT_EQ(exists("league.new"), c.sourceLeft);
        unlink(host("league.new").c_str());
    }
    // A missing target is simply made.
    makeFile("notes.new", "memo");
    EXPECT_EQ(dosReplace("D:\\NOTES.NEW", "D:\\NOTES.DB"), 0);
    EXPECT_EQ(contents("notes.db"), "memo");
}

TEST_F(DosFs, ADirectoryCommitReportsItsFailure) {
    makeFile("u040493.upd");
    // The path names a file, but what is committed is the directory holding it. That is why the
    // missing NONE below gives PathNotFound.
    EXPECT_EQ(dosCommitDirectory("D:\\U040493.UPD"), 0);
    injectFault(FileCall::Commit, EIO);
    EXPECT_EQ(dosCommitDirectory("D:\\U040493.UPD"), -1);
    EXPECT_EQ(dosLastError(), doserr::WriteFault);
    clearFaults();
    EXPECT_EQ(dosCommitDirectory("D:\\NONE\\U040493.UPD"), -1);
    EXPECT_EQ(dosLastError(), doserr::PathNotFound);
}

TEST_F(DosFs, DeleteAndRemoveDirectory) {
    makeFile("Old.Tmp");
    makeDirectory("Sub");
    makeFile("Sub/f");
    EXPECT_EQ(dosDelete("D:\\OLD.TMP"), 0);
    EXPECT_FALSE(exists("Old.Tmp"));
    EXPECT_EQ(dosDelete("D:\\OLD.TMP"), -1);
    EXPECT_EQ(dosLastError(), doserr::FileNotFound);
    EXPECT_EQ(dosDelete("D:\\SUB"), -1);
    EXPECT_EQ(dosLastError(), doserr::AccessDenied);
    // Sub/f is still inside. Once it is deleted below, the same call succeeds.
    EXPECT_EQ(dosRemoveDirectory("D:\\SUB"), -1);  // not empty
    EXPECT_EQ(dosLastError(), doserr::AccessDenied);
    EXPECT_EQ(dosDelete("D:\\SUB\\F"), 0);
    EXPECT_EQ(dosRemoveDirectory("D:\\SUB"), 0);
    EXPECT_FALSE(exists("Sub"));
}

TEST_F(DosFs, CurrentDriveAndOneCurrentDirectoryPerDrive) {
    makeDirectory("Home");
    makeDirectory("Home/Me");
    makeFile("Home/Me/envir.dat", "env");
    // Drives are numbered from 0 for A:, so 2 is C: and 3 is D:.
    ASSERT_TRUE(dosDriveExists(3));
    EXPECT_EQ(dosCurrentDirectory(3), "D:\\");
    EXPECT_EQ(dosChangeDirectory("D:\\HOME\\ME"), 0);
    EXPECT_EQ(dosCurrentDirectory(3), "D:\\Home\\Me");  // spelled as on disk
    EXPECT_EQ(dosCurrentDrive(), 2);                    // the drive stays
    EXPECT_EQ(dosSetDrive(3), 0);
    // A name without a drive is looked up on the current drive in that drive's own directory. It
    // reaches Home/Me only because both the directory change and dosSetDrive came first.
    int h = dosOpen("ENVIR.DAT", kOpenRead);
    ASSERT_GE(h, 0);
    EXPECT_EQ(readAll(h), "env");
    dosClose(h);
    // From D:\Home\Me one step up is Home. The next path starts at the root, where further steps
    // up have no effect.
    EXPECT_EQ(hostPath("..\\x"), host("Home/x"));
    EXPECT_EQ(hostPath("\\..\\..\\y"), host("y"));  // never above the root
    EXPECT_EQ(dosChangeDirectory(".."), 0);
    EXPECT_EQ(dosCurrentDirectory(3), "D:\\Home");
    EXPECT_EQ(dosChangeDirectory("NOWHERE"), -1);
    EXPECT_EQ(dosLastError(), doserr::PathNotFound);
    // The entry exists but is a file, and a file cannot become the current directory.
    EXPECT_EQ(dosChangeDirectory("ME\\ENVIR.DAT"), -1);
    EXPECT_EQ(dosLastError(), doserr::PathNotFound);
}

TEST_F(DosFs, DriveCIsTheHostRootAndItsDirectoryTheHosts) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    std::string expected = "C:" + std::string(cwd);
    // A host path turns into a C: path by adding the drive and turning the slashes round, so /a/b
    // becomes C:\a\b.
    for (char& c : expected)
        if (c == '/') c = '\\';
    if (expected == "C:\\") expected = "C:\\";
    EXPECT_EQ(dosCurrentDirectory(2), expected);
    EXPECT_EQ(hostPath("C:\\TMP"), "/tmp");
    // The scratch directory can be reached through C: as well as D:, since C: covers the whole
    // host tree.
    EXPECT_EQ(hostPath(("C:" + root + "/file").c_str()), host("file"));
}

TEST_F(DosFs, UnmappedDrivesAreNotLegal) {
    EXPECT_FALSE(dosDriveExists(7));
    EXPECT_EQ(dosSetDrive(7), -1);
    EXPECT_EQ(dosLastError(), doserr::InvalidDrive);
    EXPECT_EQ(dosOpen("H:\\FILE", kOpenRead), -1);
    EXPECT_EQ(dosLastError(), doserr::InvalidDrive);
    // A digit before the colon is refused as a drive and not taken as part of a file name.
    EXPECT_EQ(dosOpen("1:\\FILE", kOpenRead), -1);
    EXPECT_EQ(dosLastError(), doserr::InvalidDrive);
    EXPECT_EQ(hostPath("H:\\FILE"), "");
    EXPECT_EQ(dosCurrentDirectory(7), "");
}

TEST_F(DosFs, MappedDriveWithoutItsDirectoryIsNotReady) {
    // The mapping names a directory that is not there yet. The drive therefore exists and can be
    // made current, and only reaching for a file on it fails.
    setenv("QUILLOR_DRIVE_A", host("floppy").c_str(), 1);
    std::vector<CriticalError> seen;
    // The handler refers to a local vector, so it must not outlive the test body; TearDown takes
    // it out.
    setCriticalErrorHandler([&](const CriticalError& e) { seen.push_back(e); });
    EXPECT_TRUE(dosDriveExists(0));
    EXPECT_EQ(dosSetDrive(0), 0);
    EXPECT_EQ(dosOpen("A:\\FILE", kOpenRead), -1);
    EXPECT_EQ(dosLastError(), doserr::NotReady);
    // One failed open must report exactly once.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].drive, 0);
    EXPECT_EQ(seen[0].code, 2);
    EXPECT_TRUE(seen[0].diskError);
    // Making the directory is enough to make the drive ready, with no new mapping. The open below
    // names no drive, as A: is still the current one.
    makeDirectory("floppy");
    makeFile("floppy/file");
    int h = dosOpen("FILE", kOpenRead);
    EXPECT_GE(h, 0);
    dosClose(h);
    unsetenv("QUILLOR_DRIVE_A");
}

TEST_F(DosFs, FindReturnsRegularShortNamesInFoldedOrder) {
    makeFile("u041394.upd");
    makeFile("U040694.UPD");
    makeFile("a.Upd");
    makeFile("toolongname.upd");
    makeFile(".hidden.upd");
    makeFile("other.txt");
    makeFile("has space.upd");
    makeDirectory("dir.upd");
    mkfifo(host("pipe.upd").c_str(), 0666);
    // Links are taken as what they lead to; one that leads nowhere is not shown.
    ASSERT_EQ(symlink("u041394.upd", host("link.upd").c_str()), 0);
    ASSERT_EQ(symlink("dir.upd", host("dlink.upd").c_str()), 0);
    ASSERT_EQ(symlink("gone.upd", host("broken.upd").c_str()), 0);
    // Walks the search step by step, then asks for all names at once and requires both answers to
    // agree. Directories get a slash, so the expected lists can tell them from files.
    auto names = [](const char* pattern, int attributes) {
        std::vector<std::string> found, all;
        FindData data;
        for (int r = dosFindFirst(pattern, attributes, data); r == 0; r = dosFindNext(data)) {
            found.push_back(data.name + (data.directory ? "/" : ""));
            if (!data.directory) {
                // Each file made above holds one byte. For link.upd this also shows that the size
                // is the target's, as the link's own text is 11 bytes long.
                EXPECT_EQ(data.size, 1) << data.name;
            }
        }
        // The walk ends with this error even when nothing matched, so an empty result is not a
        // failure of its own.
        EXPECT_EQ(dosLastError(), doserr::NoMoreFiles);
        // All at once, from one reading: the same names in the same order.
        EXPECT_EQ(dosFindNames(pattern, attributes, all), 0);
        std::vector<std::string> plain;
        // dosFindNames gives bare names, so the slash added above has to come off before
        // comparing.
        for (std::string name : found) {
            if (name.back() == '/') name.pop_back();
            plain.push_back(name);
        }
        EXPECT_EQ(all, plain) << pattern;
        return found;
    };
    // The order ignores case: U040694 comes before u041394 because 0406 is below 0413. Plain byte
    // order would have put U040694.UPD ahead of a.Upd.
    EXPECT_EQ(names("D:\\*.UPD", 0),
              (std::vector<std::string>{"a.Upd", "link.upd", "U040694.UPD", "u041394.upd"}));
    EXPECT_EQ(names("D:\\*.upd", kFindDirectories),
              (std::vector<std::string>{"a.Upd", "dir.upd/", "dlink.upd/", "link.upd", "U040694.UPD",
                                        "u041394.upd"}));
    EXPECT_EQ(names("D:\\U??????.*", 0), (std::vector<std::string>{"U040694.UPD", "u041394.upd"}));
    // The four .upd files from the first search and other.txt. A lone star also matches names with
    // an extension.
    EXPECT_EQ(names("D:\\*", 0).size(), 5u);
    EXPECT_EQ(names("D:\\*.XYZ", 0).size(), 0u);
    // The names the search passes over, from the same reading.
    const std::vector<std::string> passedOver{".hidden.upd", "has space.upd", "toolongname.upd"};
    // Only regular files are told of here: the pipe and the link that leads nowhere are in neither
    // list.
    EXPECT_EQ(dosUnlistedNames("D:\\", ".UPD"), passedOver);
    std::vector<std::string> listed, unlisted;
    EXPECT_EQ(dosFindNames("D:\\*.upd", 0, listed, ".upd", &unlisted), 0);
    EXPECT_EQ(listed.size(), 4u);
    EXPECT_EQ(unlisted, passedOver);
    FindData data;
    EXPECT_EQ(dosFindFirst("D:\\NODIR\\*.*", 0, data), -1);
    EXPECT_EQ(dosLastError(), doserr::PathNotFound);
    EXPECT_EQ(dosFindNext(data), -1);
    EXPECT_EQ(dosFindNames("D:\\NODIR\\*.*", 0, listed), -1);
    EXPECT_EQ(dosLastError(), doserr::PathNotFound);
    // The vector still held four names from the search before, so a failed call empties it.
    EXPECT_TRUE(listed.empty());
}

TEST_F(DosFs, FindingAllNamesFollowsADirectoryMadeAgainBehindTheProgram) {
    makeDirectory("Update");
    makeFile("Update/u040493.upd");
    std::vector<std::string> names;
    ASSERT_EQ(dosFindNames("D:\\UPDATE\\*.UPD", 0, names), 0);
    EXPECT_EQ(names, std::vector<std::string>{"u040493.upd"});
    // Moved away and another made under a spelling of its own.
    ASSERT_EQ(rename(host("Update").c_str(), host("old").c_str()), 0);
    makeDirectory("UPDATE");
    makeFile("UPDATE/u041193.upd");
    // The same vector is passed again, and its old name must be replaced, not added to.
    ASSERT_EQ(dosFindNames("D:\\UPDATE\\*.UPD", 0, names), 0);
    EXPECT_EQ(names, std::vector<std::string>{"u041193.upd"});
    ASSERT_EQ(rename(host("UPDATE").c_str(), host("older").c_str()), 0);
    EXPECT_EQ(dosFindNames("D:\\UPDATE\\*.UPD", 0, names), -1);
    EXPECT_EQ(dosLastError(), doserr::PathNotFound);
}

TEST_F(DosFs, NamesInADirectoryTheSearchFoundOpenInAnyCase) {
    makeDirectory("Update");
    makeFile("Update/u040493.upd", "abc");
    std::vector<std::string> names;
    // The search comes first so that the opens below meet a directory whose names the layer has
    // already read.
    ASSERT_EQ(dosFindNames("D:\\UPDATE\\*.UPD", 0, names), 0);
    auto opens = [](const char* path) {
        const int h = dosOpen(path, kOpenRead);
        if (h >= 0) dosClose(h);
        return h >= 0;
    };
    EXPECT_TRUE(opens("D:\\UPDATE\\U040493.UPD"));
    // This miss is needed before the file is made: the later open must not repeat it from memory.
    EXPECT_FALSE(opens("D:\\UPDATE\\U041193.UPD"));
    EXPECT_EQ(dosLastError(), doserr::FileNotFound);
    // Made behind the program's back, in another case.
    makeFile("Update/U041193.UPD");
    EXPECT_TRUE(opens("D:\\UPDATE\\u041193.upd"));
    // The directory moved away and another made: its files, not the old ones.
    ASSERT_EQ(rename(host("Update").c_str(), host("old").c_str()), 0);
    makeDirectory("UPDATE");
    makeFile("UPDATE/u042593.upd");
    EXPECT_TRUE(opens("D:\\UPDATE\\U042593.UPD"));
    // The file still exists under "old", so success here would mean the path was followed into the
    // directory that was moved away.
    EXPECT_FALSE(opens("D:\\UPDATE\\U040493.UPD"));
    // A file where the directory was.
    ASSERT_EQ(rename(host("UPDATE").c_str(), host("older").c_str()), 0);
    // A file now stands where the path needs a directory. The error is PathNotFound, because the
    // failing part is not the last one.
    makeFile("UPDATE");
    EXPECT_FALSE(opens("D:\\UPDATE\\U042593.UPD"));
    EXPECT_EQ(dosLastError(), doserr::PathNotFound);
}

TEST_F(DosFs, CreatedFilesFollowTheUmask) {
    mode_t old = umask(027);
    int h = dosCreate("D:\\MASKED");
    dosClose(h);
    // The mask belongs to the whole process, so it is put back before an assertion can leave the
    // test.
    umask(old);
    struct stat st {};
    ASSERT_EQ(stat(host("masked").c_str(), &st), 0);
    // Asking for 0666 under a mask of 027 leaves 0640: the group loses write and others lose
    // everything.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

}  // namespace

namespace {

using namespace platform;

TEST_F(DosFixture, PathsInAnyCaseNameOneFileIdentity) {
    makeDirectory("Yearly");
    makeFile("Yearly/plist.db");
    makeFile("Yearly/other.db");
    FileIdentity a, b, c, h;
    ASSERT_TRUE(dosFileIdentity("D:\\YEARLY\\PLIST.DB", a));
    // A "." part and forward slashes are resolved away before the identity is taken.
    ASSERT_TRUE(dosFileIdentity("d:/yearly/./plist.db", b));
    ASSERT_TRUE(dosFileIdentity("D:\\YEARLY\\OTHER.DB", c));
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a == c);
    int handle = dosOpen("D:\\Yearly\\Plist.Db", kOpenRead);
    ASSERT_TRUE(dosHandleIdentity(handle, h));
    // The handle and the path lead to the same identity, so an open file can be matched to a name
    // however it was spelled.
    EXPECT_EQ(h, a);
    dosClose(handle);
    EXPECT_FALSE(dosFileIdentity("D:\\YEARLY\\NONE.DB", a));
    EXPECT_EQ(dosLastError(), doserr::FileNotFound);
    // The handle was closed above and its number has not been used again, so there is no open file
    // to identify.
    EXPECT_FALSE(dosHandleIdentity(handle, h));
}

}  // namespace
