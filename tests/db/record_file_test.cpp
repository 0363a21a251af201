// Record files: byte layout, free chain, and refusal of damaged files.
#include "db/record_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/critical.h"
#include "tests/support/temp_home.h"

namespace {

using db::RecordFile;
using Bytes = std::vector<uint8_t>;

// Gives a test its own scratch directory and one file path in it. The helpers read and patch that
// file through plain streams, so the byte layout is checked independently of RecordFile.
class RecordFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.made());
        dir_ = scratch_.path().string();
        path_ = dir_ + "/test.db";
        // Reading the last error also resets it, so a code left by an earlier test cannot be taken
        // for one of this test.
        RecordFile::lastError();
    }
    // Faults are set by free functions and not on the fixture, so one still armed when a test
    // stops early would reach the next test.
    void TearDown() override { platform::clearFaults(); }

    Bytes fileBytes() const {
        std::ifstream in(path_, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    void writeBytes(const Bytes& bytes) const {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Little-endian. The top byte is made unsigned before its shift because 0x80 or more moved up
    // by 24 bits does not fit a signed int.
    static int32_t at32(const Bytes& b, size_t at) {
        return int32_t(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24));
    }
    // The reverse of at32. Shifting the unsigned value keeps the sign out of it: -3 becomes FD FF
    // FF FF.
    static void put32(Bytes& b, size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(uint32_t(v) >> (8 * i));
    }
    static Bytes payload(uint16_t length, uint8_t fill) { return Bytes(length, fill); }

    // A closed file of `count` records of length `length`, record i filled with 'A' + i - 1.
    void makeFile(uint16_t length, int count) {
        // A failed ASSERT returns from this helper alone; the failure is recorded, but the calling
        // test goes on.
        ASSERT_EQ(RecordFile::create(path_.c_str(), length), 0);
        RecordFile f;
        ASSERT_EQ(RecordFile::open(path_.c_str(), f), 0);
        for (int i = 1; i <= count; ++i) {
            int32_t n = 0;
            Bytes p = payload(length, uint8_t('A' + i - 1));
            ASSERT_EQ(RecordFile::addRecord(f, n, p.data()), 0);
            ASSERT_EQ(n, i);
        }
        ASSERT_EQ(RecordFile::close(f), 0);
        // create leaves PathMissing behind for a new path; it is read away here so that the caller
        // starts from 0.
        RecordFile::lastError();
    }

    test_support::TemporaryDirectory scratch_{"recfile_"};
    std::string dir_;
    std::string path_;
};

TEST_F(RecordFileTest, NewFileIsTheHeaderAloneAndLeavesMissingPathAsLastError) {
    ASSERT_EQ(RecordFile::create(path_.c_str(), 110), 0);
    // Bytes 0 and 1 are the file's mark and 2 and 3 the record length, low byte first; 110 fits in
    // byte 2, so byte 3 and the four counters after it are 0.
    Bytes expected(20, 0);
    expected[0] = 0x48;
    expected[1] = 0x12;
    expected[2] = 110;
    EXPECT_EQ(fileBytes(), expected);
    // A return of 0 does not mean a last error of 0: the code tells that the path was new. The
    // second call gives 0 because the first one took the code away.
    EXPECT_EQ(RecordFile::lastError(), db::recerr::PathMissing);
    EXPECT_EQ(RecordFile::lastError(), 0);
}

TEST_F(RecordFileTest, ThreeRecordsFillThreeSlotsAndTheHeaderAfterClose) {
    makeFile(110, 3);
    Bytes b = fileBytes();
    // A slot is one status byte and the 110 payload bytes, so the file has 20 + 333 = 353 bytes.
    ASSERT_EQ(b.size(), 20u + 3 * 111);
    EXPECT_EQ(at32(b, 4), 3);   // live
    EXPECT_EQ(at32(b, 8), 0);   // deleted
    EXPECT_EQ(at32(b, 12), 0);  // first free
    EXPECT_EQ(at32(b, 16), 3);  // slots
    for (int n = 1; n <= 3; ++n) {
        // Record 2, for example, has its status at 20 + 111 = 131 and its payload from 132 to 241.
        size_t slot = 20 + size_t(n - 1) * 111;
        EXPECT_EQ(b[slot], ' ');
        EXPECT_EQ(b[slot + 1], 'A' + n - 1);
        EXPECT_EQ(b[slot + 110], 'A' + n - 1);
    }
    RecordFile f;
    ASSERT_EQ(RecordFile::open(path_.c_str(), f), 0);
    EXPECT_EQ(f.recordLength(), 110);
    EXPECT_EQ(f.slotCount(), 3);
    Bytes got(110);
    ASSERT_EQ(RecordFile::readRecord(f, 2, got.data()), 0);
    EXPECT_EQ(got, payload(110, 'B'));
    Bytes changed = payload(110, 'z');
    ASSERT_EQ(RecordFile::writeRecord(f, 2, changed.data()), 0);
    ASSERT_EQ(RecordFile::readRecord(f, 2, got.data()), 0);
    EXPECT_EQ(got, changed);
    ASSERT_EQ(RecordFile::close(f), 0);
}

TEST_F(RecordFileTest, DeletedSlotJoinsTheFreeChainAndIsReusedFirst) {
    makeFile(110, 3);
    RecordFile f;
    ASSERT_EQ(RecordFile::open(path_.c_str(), f), 0);
    // Slot 2 is not the last one, so it stays in the file and goes on the chain; the last slot
    // would be cut off instead.
    ASSERT_EQ(RecordFile::deleteRecord(f, 2), 0);
    ASSERT_EQ(RecordFile::close(f), 0);
    Bytes b = fileBytes();
    ASSERT_EQ(b.size(), 353u);
    EXPECT_EQ(b[20 + 111], '*');
    // The link to the next free slot overwrites the first four payload bytes; 0 ends the chain.
    // That makes the fifth payload byte, at offset 5 of the slot, the first one untouched.
    EXPECT_EQ(at32(b, 20 + 111 + 1), 0);
    EXPECT_EQ(b[20 + 111 + 5], 'B');  // the rest of the payload stays
    EXPECT_EQ(at32(b, 4), 2);
    EXPECT_EQ(at32(b, 8), 1);
    EXPECT_EQ(at32(b, 12), 2);
    EXPECT_EQ(at32(b, 16), 3);

    ASSERT_EQ(RecordFile::open(path_.c_str(), f), 0);
    int32_t n = 0;
    Bytes p = payload(110, 'Q');
    // The add takes the head of the chain, 2, and the head becomes that slot's link, 0. The file
    // does not grow.
    ASSERT_EQ(RecordFile::addRecord(f, n, p.data()), 0);
    EXPECT_EQ(n, 2);
    ASSERT_EQ(RecordFile::close(f), 0);
    b = fileBytes();
    EXPECT_EQ(b.size(), 353u);
    EXPECT_EQ(b[20 + 111], ' ');
    EXPECT_EQ(b[20 + 111 + 1], 'Q');
    EXPECT_EQ(at32(b, 4), 3);
    EXPECT_EQ(at32(b, 8), 0);
    EXPECT_EQ(at32(b, 12), 0);
}

TEST_F(RecordFileTest, FreeChainIsLastDeletedFirst) {
    makeFile(8, 4);
    RecordFile f;
    ASSERT_EQ(RecordFile::open(path_.c_str(), f), 0);
    // Slot 1 gets link 0 and slot 3 gets link 1, so the adds take 3, then 1, and then append slot
    // 5. Slot 4 stays live because deleting the last slot would not extend the chain.
    ASSERT_EQ(RecordFile::deleteRecord(f, 1), 0);
    ASSERT_EQ(RecordFile::deleteRecord(f, 3), 0);
    EXPECT_EQ(f.firstFree(), 3);
    Bytes p = payload(8, 'x');
    int32_t n = 0;
    ASSERT_EQ(RecordFile::addRecord(f, n, p.data()), 0);
    EXPECT_EQ(n, 3);
    ASSERT_EQ(RecordFile::addRecord(f, n, p.data()), 0);
    EXPECT_EQ(n, 1);
    ASSERT_EQ(RecordFile::addRecord(f, n, p.data()), 0);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(f.liveCount(), 5);
    EXPECT_EQ(f.deletedCount(), 0);
    ASSERT_EQ(RecordFile::close(f), 0);
}

TEST_F(RecordFileTest, DeletingTheLastSlotCutsTheFileAndLeavesTheChain) {
    makeFile(110, 3);
    RecordFile f;
    ASSERT_EQ(RecordFile::open(path_.c_str(), f), 0);
    ASSERT_EQ(RecordFile::deleteRecord(f, 2), 0);
    // Slot 3 is the last and is cut off, so it counts as neither live nor deleted. Slot 2 is the
    // last one now, but stays on the chain: a delete does not go back over earlier free slots.
    ASSERT_EQ(RecordFile::deleteRecord(f, 3), 0);
    ASSERT_EQ(RecordFile::close(f), 0);
    Bytes b = fileBytes();
    EXPECT_EQ(b.size(), 353u - 111);
    EXPECT_EQ(at32(b, 4), 1);
    EXPECT_EQ(at32(b, 8), 1);
    EXPECT_EQ(at32(b, 12), 2);
    EXPECT_EQ(at32(b, 16), 2);
}

TEST_F(RecordFileTest, DeletingADeletedRecordChangesNothing) {
    makeFile(16, 3);
    RecordFile f;
    ASSERT_EQ(RecordFile::open(path_.c_str(), f), 0);
    ASSERT_EQ(RecordFile::deleteRecord(f, 1), 0);
    ASSERT_EQ(RecordFile::close(f), 0);
    // Linking slot 1 a second time would make it its own successor and change the counters, so the
    // bytes are compared whole.
    Bytes before = fileBytes();
    ASSERT_EQ(RecordFile::open(path_.c_str(), f), 0);
    EXPECT_EQ(RecordFile::deleteRecord(f, 1), 0);
    ASSERT_EQ(RecordFile::close(f), 0);
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(RecordFileTest, RecordNumbersAndStatusesThatDoNotAllowTheOperation) {
    makeFile(16, 3);
    RecordFile f;
    ASSERT_EQ(RecordFile::open(path_.c_str(), f), 0);
    ASSERT_EQ(RecordFile::deleteRecord(f, 2), 0);
    Bytes buf(16), p = payload(16, 'w');
    // Expected last errors for the three calls on one number; 0 in del means that the delete
    // succeeds.
    struct Case { int32_t number; int16_t read, write, del; };
    const Case cases[] = {
        {2, -59, -59, 0},       // deleted
        {4, -56, -56, -56},     // slots + 1
        {0, -56, -56, -56},     // below 1: the header is no record
        {-1000000, -56, -56, -56},
        {INT32_MAX, -56, -56, -56},
    };
    // For INT32_MAX the offset 20 + (number - 1) * 17 does not fit in 32 bits, so the number has
    // to be refused before an offset is used.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(RecordFile::readRecord(f, c.number, buf.data()), -1);
        EXPECT_EQ(RecordFile::lastError(), c.read);
        EXPECT_EQ(RecordFile::writeRecord(f, c.number, p.data()), -1);
        EXPECT_EQ(RecordFile::lastError(), c.write);
        EXPECT_EQ(RecordFile::deleteRecord(f, c.number), c.del == 0 ? 0 : -1);
        EXPECT_EQ(RecordFile::lastError(), c.del);
    }
    ASSERT_EQ(RecordFile::close(f), 0);
    // A closed object refuses everything but open.
    int32_t n = 7;
    EXPECT_EQ(RecordFile::readRecord(f, 1, buf.data()), -1);
    EXPECT_EQ(RecordFile::lastError(), -59);
    EXPECT_EQ(RecordFile::addRecord(f, n, p.data()), -1);
    // n was 7, so a failed add overwrites the number and a caller cannot go on with an old one.
    EXPECT_EQ(n, -1);
    EXPECT_EQ(RecordFile::lastError(), -59);
    EXPECT_EQ(RecordFile::close(f), -1);
    EXPECT_EQ(RecordFile::lastError(), -59);
    EXPECT_EQ(f.magic(), db::kRecordFileClosed);
}

TEST_F(RecordFileTest, OpenRefusesWhatIsNotARecordFile) {
    std::string sub = dir_ + "/sub";
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    // Opening a FIFO can wait for its other end, so the refusal has to come without that wait.
    std::string fifo = dir_ + "/pipe.db";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::string missing = dir_ + "/none.db";
    RecordFile f;
    EXPECT_EQ(RecordFile::open(missing.c_str(), f), -1);
    EXPECT_EQ(RecordFile::lastError(), -50);
    EXPECT_EQ(RecordFile::open(sub.c_str(), f), -1);
    EXPECT_EQ(RecordFile::lastError(), -58);
    EXPECT_EQ(RecordFile::open(fifo.c_str(), f), -1);
    EXPECT_EQ(RecordFile::lastError(), -50);

    Bytes header(20, 0);
    header[0] = 0x12;
    header[1] = 0x48;
    writeBytes(header);
    EXPECT_EQ(RecordFile::open(path_.c_str(), f), -1);
    EXPECT_EQ(RecordFile::lastError(), -59);
    EXPECT_FALSE(f.isOpen());

    // The mark is right but the file ends before byte 20, so the failure is one of reading, -53,
    // and not of the mark.
    writeBytes(Bytes{0x48, 0x12, 8, 0, 0, 0});
    EXPECT_EQ(RecordFile::open(path_.c_str(), f), -1);
    EXPECT_EQ(RecordFile::lastError(), -53);
    writeBytes(Bytes{});
    EXPECT_EQ(RecordFile::open(path_.c_str(), f), -1);
    EXPECT_EQ(RecordFile::lastError(), -53);
}

TEST_F(RecordFileTest, CreateReplacesAnExistingFileAndRefusesDirectoriesAndFifos) {
    makeFile(52, 5);
    ASSERT_EQ(RecordFile::create(path_.c_str(), 52), 0);
    EXPECT_EQ(fileBytes().size(), 20u);
    EXPECT_EQ(RecordFile::lastError(), 0);  // the path existed

    std::string sub = dir_ + "/sub";
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    EXPECT_EQ(RecordFile::create(sub.c_str(), 52), -1);
    EXPECT_EQ(RecordFile::lastError(), -58);
    std::string fifo = dir_ + "/pipe.db";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(RecordFile::create(fifo.c_str(), 52), -1);
    EXPECT_EQ(RecordFile::lastError(), -55);
}

TEST_F(RecordFileTest, CloseWithoutChangeLeavesTheHeaderBytesAlone) {
    makeFile(16, 2);
    Bytes b = fileBytes();
    // Neither open nor the read compares the live count with the slots, and close does not correct
    // it.
    put32(b, 4, 77);  // a header that no longer matches the slots
    writeBytes(b);
    RecordFile f;
    ASSERT_EQ(RecordFile::open(path_.c_str(), f), 0);
    Bytes buf(16);
    ASSERT_EQ(RecordFile::readRecord(f, 1, buf.data()), 0);
    ASSERT_EQ(RecordFile::close(f), 0);
    EXPECT_EQ(fileBytes(), b);
}

TEST_F(RecordFileTest, CountersReachTheDiskOnlyAtCloseOrCommit) {
    makeFile(16, 1);
    RecordFile f;
    ASSERT_EQ(RecordFile::open(path_.c_str(), f), 0);
    Bytes p = payload(16, 'n');
    int32_t n = 0;
    ASSERT_EQ(RecordFile::addRecord(f, n, p.data()), 0);
    // The object already counts two slots, but the header on disk keeps the old count until it is
    // written.
    EXPECT_EQ(at32(fileBytes(), 16), 1);
    ASSERT_EQ(RecordFile::commit(f), 0);
    EXPECT_EQ(at32(fileBytes(), 16), 2);
    EXPECT_EQ(at32(fileBytes(), 4), 2);
    ASSERT_EQ(RecordFile::close(f), 0);
}

TEST_F(RecordFileTest, DamagedFilesGiveErrorCodesNeverACrash) {
    // Open accepts each of these files; the damage shows when a read or an add uses the bad value.
    struct Case {
        const char* what;
        void (*damage)(Bytes&);
        int32_t read;       // record to read
        int16_t readError;  // 0 = the read succeeds
        int16_t addError;   // 0 = the add succeeds
    };
    // Each starts from 3 records of length 16 (slots at 20, 37, 54).
    const Case cases[] = {
        {"slot count beyond the file's end", [](Bytes& b) { put32(b, 16, 9); }, 6, -53, 0},
        {"chain head on a live slot", [](Bytes& b) { put32(b, 12, 2); }, 2, 0, -59},
        {"chain head beyond the slots", [](Bytes& b) { put32(b, 12, 40); }, 1, 0, -59},
        {"negative chain head", [](Bytes& b) { put32(b, 12, -3); }, 1, 0, -59},
        {"status byte neither live nor deleted", [](Bytes& b) { b[37] = 0; }, 2, -59, 0},
        {"huge slot count and record length",
         [](Bytes& b) { b[2] = 0xFF; b[3] = 0xFF; put32(b, 16, INT32_MAX); }, 40000, -56, -57},
        {"negative slot count", [](Bytes& b) { put32(b, 16, -5); }, 1, -56, -57},
    };
    // With 3 records the file has 71 bytes. A slot count of 9 lets number 6 through, but its slot
    // starts at 105, so the read gets nothing. Record 40000 of the huge case would start at 20 +
    // 39999 * 65536 = 2621374484, beyond a signed 32-bit offset.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeFile(16, 3);
        Bytes b = fileBytes();
        c.damage(b);
        writeBytes(b);
        RecordFile f;
        ASSERT_EQ(RecordFile::open(path_.c_str(), f), 0);
        // Sized from the opened file: the huge case has records of 65535 bytes, which would
        // overrun 16.
        std::vector<uint8_t> buf(f.recordLength());
        EXPECT_EQ(RecordFile::readRecord(f, c.read, buf.data()), c.readError ? -1 : 0);
        EXPECT_EQ(RecordFile::lastError(), c.readError);
        std::vector<uint8_t> p(f.recordLength(), 'd');
        int32_t n = 0;
        EXPECT_EQ(RecordFile::addRecord(f, n, p.data()), c.addError ? -1 : 0);
        EXPECT_EQ(RecordFile::lastError(), c.addError);
        if (c.addError) {
            EXPECT_EQ(n, -1);
        }
        RecordFile::close(f);
    }
}

TEST_F(RecordFileTest, ATruncatedLastRecordReadsShortAndZeroFills) {
    makeFile(16, 2);
    Bytes b = fileBytes();
    // The file shrinks from 54 to 44 bytes; record 2 starts at 37. The 0xEE in the buffer shows
    // that the missing 10 bytes are set to 0 and not left as they were.
    b.resize(b.size() - 10);  // record 2 keeps its status and 6 payload bytes
    writeBytes(b);
    RecordFile f;
    ASSERT_EQ(RecordFile::open(path_.c_str(), f), 0);
    Bytes buf(16, 0xEE);
    ASSERT_EQ(RecordFile::readRecord(f, 2, buf.data()), 0);
    Bytes expected(16, 0);
    std::memset(expected.data(), 'B', 6);
    EXPECT_EQ(buf, expected);
    b.resize(b.size() - 6);  // now nothing but the status byte is left
    RecordFile::close(f);
    writeBytes(b);
    ASSERT_EQ(RecordFile::open(path_.c_str(), f), 0);
    EXPECT_EQ(RecordFile::readRecord(f, 2, buf.data()), -1);
    EXPECT_EQ(RecordFile::lastError(), -53);
    RecordFile::close(f);
}

TEST_F(RecordFileTest, FailedFileCallsLeaveTheFileAsItWas) {
    makeFile(16, 2);
    RecordFile f;
    Bytes p = payload(16, 'f');
    int32_t n = 0;

    // The file cannot grow: the slot count stays.
    ASSERT_EQ(RecordFile::open(path_.c_str(), f), 0);
    // The file is lengthened before the record is written, so a failed growth has its own code,
    // -57, and a failed write -54.
    platform::injectFault(platform::FileCall::SetLength, EIO);
    EXPECT_EQ(RecordFile::addRecord(f, n, p.data()), -1);
    EXPECT_EQ(RecordFile::lastError(), -57);
    EXPECT_EQ(f.slotCount(), 2);
    EXPECT_EQ(f.liveCount(), 2);

    // The payload write fails: the slot is taken back.
    platform::injectFault(platform::FileCall::Write, ENOSPC, 1, 1);
    EXPECT_EQ(RecordFile::addRecord(f, n, p.data()), -1);
    EXPECT_EQ(RecordFile::lastError(), -54);
    EXPECT_EQ(f.slotCount(), 2);
    ASSERT_EQ(RecordFile::close(f), 0);
    // 54 bytes: the slot added for the failed write was cut off again.
    EXPECT_EQ(fileBytes().size(), 20u + 2 * 17);

    // A reused slot stays on the chain when its write fails.
    ASSERT_EQ(RecordFile::open(path_.c_str(), f), 0);
    ASSERT_EQ(RecordFile::deleteRecord(f, 1), 0);
    platform::injectFault(platform::FileCall::Write, ENOSPC, 1, 1);
    EXPECT_EQ(RecordFile::addRecord(f, n, p.data()), -1);
    EXPECT_EQ(RecordFile::lastError(), -54);
    // Were the slot unlinked before a write that fails, it would be lost to later adds.
    EXPECT_EQ(f.firstFree(), 1);
    EXPECT_EQ(f.deletedCount(), 1);
    platform::clearFaults();
    ASSERT_EQ(RecordFile::addRecord(f, n, p.data()), 0);
    EXPECT_EQ(n, 1);

    // A failed header write at close keeps the file open.
    platform::injectFault(platform::FileCall::Write, ENOSPC);
    // The add changed the counters, so close has to write the header. Keeping the file open lets a
    // second close write them.
    EXPECT_EQ(RecordFile::close(f), -1);
    EXPECT_EQ(RecordFile::lastError(), -54);
    EXPECT_TRUE(f.isOpen());
    platform::clearFaults();
    ASSERT_EQ(RecordFile::close(f), 0);
    Bytes b = fileBytes();
    EXPECT_EQ(at32(b, 4), 2);
    EXPECT_EQ(at32(b, 12), 0);
    EXPECT_EQ(b[21], 'f');

    // Failed reads and writes of a record.
    ASSERT_EQ(RecordFile::open(path_.c_str(), f), 0);
    Bytes buf(16);
    platform::injectFault(platform::FileCall::Read, EIO, 1, 1);
    EXPECT_EQ(RecordFile::readRecord(f, 1, buf.data()), -1);
    EXPECT_EQ(RecordFile::lastError(), -53);
    platform::injectFault(platform::FileCall::Write, ENOSPC);
    EXPECT_EQ(RecordFile::writeRecord(f, 1, p.data()), -1);
    EXPECT_EQ(RecordFile::lastError(), -54);
    platform::injectFault(platform::FileCall::Close, EIO);
    EXPECT_EQ(RecordFile::close(f), -1);
    EXPECT_EQ(RecordFile::lastError(), -52);
}

TEST_F(RecordFileTest, CreateCleansUpAfterAFailedHeaderWrite) {
    platform::injectFault(platform::FileCall::Write, ENOSPC);
    EXPECT_EQ(RecordFile::create(path_.c_str(), 16), -1);
    EXPECT_EQ(RecordFile::lastError(), -54);
    // A file without a whole header would be refused by open with -53, so create removes it.
    EXPECT_NE(access(path_.c_str(), F_OK), 0);
    platform::injectFault(platform::FileCall::Create, EACCES);
    EXPECT_EQ(RecordFile::create(path_.c_str(), 16), -1);
    EXPECT_EQ(RecordFile::lastError(), -55);
}

TEST_F(RecordFileTest, CheckPathAndRemoveFile) {
    std::string sub = dir_ + "/sub";
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    std::string missing = dir_ + "/none.db";
    makeFile(4, 0);
    EXPECT_EQ(RecordFile::checkPath(path_.c_str()), 0);
    EXPECT_EQ(RecordFile::checkPath(missing.c_str()), -1);
    EXPECT_EQ(RecordFile::lastError(), -50);
    EXPECT_EQ(RecordFile::checkPath(sub.c_str()), -1);
    EXPECT_EQ(RecordFile::lastError(), -58);

    // A missing file counts as removed, since nothing is left to do.
    EXPECT_EQ(RecordFile::removeFile(missing.c_str()), 0);
    EXPECT_EQ(RecordFile::removeFile(sub.c_str()), -1);
    EXPECT_EQ(RecordFile::lastError(), -58);
    platform::injectFault(platform::FileCall::Delete, EACCES);
    EXPECT_EQ(RecordFile::removeFile(path_.c_str()), -1);
    EXPECT_EQ(RecordFile::lastError(), -54);
    EXPECT_EQ(access(path_.c_str(), F_OK), 0);
    platform::clearFaults();
    EXPECT_EQ(RecordFile::removeFile(path_.c_str()), 0);
    EXPECT_NE(access(path_.c_str(), F_OK), 0);
}

}  // namespace
