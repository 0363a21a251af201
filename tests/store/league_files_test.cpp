// League records and their files: byte layouts, statuses, and safe saving.
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "db/record_file.h"
#include "platform/critical.h"
#include "platform/dosfs.h"
#include "store/league_files.h"
#include "tests/support/league_data.h"
#include "tests/support/temp_home.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Negative values keep their two's complement bytes: -2 gives FE FF, and 300 gives 2C 01.
Bytes le16(int v) { return {uint8_t(v & 0xFF), uint8_t((v >> 8) & 0xFF)}; }
// The bits are copied out with memcpy, since reading a double through an integer pointer is
// undefined. Shifting then puts the low byte first whatever the byte order of the host.
Bytes leDouble(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    Bytes b;
    for (int i = 0; i < 8; ++i) b.push_back(uint8_t(bits >> (8 * i)));
    return b;
}
// The expected bytes of a text field: the text, then zeros up to the width. The text must not be
// longer than the width, because memcpy does not check it.
Bytes text(const char* t, size_t width) {
    Bytes b(width, 0);
    std::memcpy(b.data(), t, std::strlen(t));
    return b;
}
// The array's length is deduced but not checked against, so at + width must stay within N.
template <size_t N> Bytes slice(const uint8_t (&r)[N], size_t at, size_t width) {
    return Bytes(r + at, r + at + width);
}
// Clearing the whole field first makes the bytes after the text zero, which the byte comparisons
// rely on. At most N - 1 characters are copied, so the last byte stays a NUL.
template <size_t N> void copyText(char (&target)[N], const char* t) {
    std::memset(target, 0, N);
    std::memcpy(target, t, std::min(std::strlen(t), N - 1));
}

// Starts from the defaults and changes some fields to values that can be told apart. The slots run
// from 1 to 10 with -2 in the last, so a swapped slot or a lost sign shows up in the encoded
// bytes.
LeagueSettings sampleLeague() {
    LeagueSettings l;
    setLeagueDefaults(l, "031492");
    copyText(l.name, "Hot Stove League");
    l.proLeague = 1;
    for (int i = 0; i < kFantasyPositionCount; ++i) l.playersPerPosition[i] = int16_t(i + 1);
    l.playersPerPosition[10] = -2;
    l.dollarsPerUnit = 1.5;
    l.unitsSalaryCap = 300;
    l.unitsRosterExpansion = 1234;
    return l;
}

// The fields not set here keep what setNewTeam gave them, such as "_" in the owner texts. The
// value 300 needs both bytes of its field, and the negative values check the sign.
FantasyTeam sampleTeam() {
    FantasyTeam t;
    setNewTeam(t, 7, 260);
    copyText(t.name, "Bombers");
    copyText(t.city, "Springfield");
    copyText(t.state, "IL");
    copyText(t.zip, "627010001");
    copyText(t.phone, "2175550100");
    t.positionCounts[0] = 2;
    t.positionCounts[10] = 300;
    t.rosterCount = 23;
    t.salaryCapLeft = -5;
    t.totalCost = 40;
    t.totalPaid = 12;
    t.deleted = 1;
    t.totals[0] = 111;
    t.totals[20] = -7;
    t.rates[0] = 0.25;
    t.rates[2] = 3.0;
    return t;
}

// The fields follow one another without gaps, and each text width includes the NUL. The last one
// starts at 108 and takes two bytes, which ends the record at 110. The expansion date was not set
// by the sample: it comes from the start date, with 031492 giving 083192.
TEST(LeagueRecordLayout, LeagueSettingsFieldsSitAtTheirOffsets) {
    uint8_t r[kLeagueRecordLength];
    encodeLeague(sampleLeague(), r);
    struct Case { const char* field; size_t at; Bytes bytes; };
    Bytes slots;
    // The eleven slots are two bytes each, so they fill offsets 24 to 45 and the start date
    // follows at 46.
    for (int i = 0; i < 10; ++i) for (uint8_t b : le16(i + 1)) slots.push_back(b);
    for (uint8_t b : le16(-2)) slots.push_back(b);
    const Case cases[] = {
        {"name", 0, text("Hot Stove League", 22)},
        {"proLeague", 22, le16(1)},
        {"playersPerPosition", 24, slots},
        {"startDate", 46, text("031492", 7)},
        {"rosterExpansionDate", 53, text("083192", 7)},
        {"categoryFlags", 60, text("NNNYYNYNNNNYNYNNNNYYY", 22)},
        {"dollarsPerUnit", 82, leDouble(1.5)},
        {"unitsSalaryCap", 90, le16(300)},
        {"unitsDraftMinimum", 92, le16(1)},
        {"unitsTradeFrom", 94, le16(5)},
        {"unitsTradeTo", 96, le16(5)},
        {"unitsCallUp", 98, le16(25)},
        {"unitsReserve", 100, le16(10)},
        {"unitsActivation", 102, le16(10)},
        {"unitsWaiver", 104, le16(10)},
        {"unitsFarm", 106, le16(10)},
        {"unitsRosterExpansion", 108, le16(1234)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(slice(r, c.at, c.bytes.size()), c.bytes);
    }
}

// The phone text ends at offset 172, and one padding byte brings the numbers to the even offset
// 174. The three rates close the record: 264 + 8 = 272 bytes.
TEST(LeagueRecordLayout, FantasyTeamFieldsSitAtTheirOffsets) {
    uint8_t r[kFantasyTeamRecordLength];
    encodeTeam(sampleTeam(), r);
    struct Case { const char* field; size_t at; Bytes bytes; };
    const Case cases[] = {
        {"number", 0, le16(7)},
        {"name", 2, text("Bombers", 21)},
        {"name2", 23, text("_", 21)},
        {"owner", 44, text("_", 21)},
        {"owner2", 65, text("_", 21)},
        {"address", 86, text("_", 21)},
        {"address2", 107, text("_", 21)},
        {"city", 128, text("Springfield", 21)},
        {"state", 149, text("IL", 3)},
        {"zip", 152, text("627010001", 10)},
        {"phone", 162, text("2175550100", 11)},
        {"padding", 173, {0}},
        {"positionCounts[0]", 174, le16(2)},
        {"positionCounts[10]", 194, le16(300)},
        {"rosterCount", 196, le16(23)},
        {"salaryCapLeft", 198, le16(-5)},
        {"totalCost", 200, le16(40)},
        {"totalPaid", 202, le16(12)},
        {"deleted", 204, {1, 0}},
        {"totals[0]", 206, le16(111)},
        {"totals[20]", 246, le16(-7)},
        {"rates[0]", 248, leDouble(0.25)},
        {"rates[1]", 256, leDouble(0.0)},
        {"rates[2]", 264, leDouble(3.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(slice(r, c.at, c.bytes.size()), c.bytes);
    }
}

TEST(LeagueRecordLayout, ProTeamFieldsSitAtTheirOffsets) {
    ProTeam p;
    copyText(p.city, "Kansas City");
    copyText(p.nickname, "Royals");
    copyText(p.league, "1");
    copyText(p.number, "12");
    copyText(p.abbreviation, "KC");
    uint8_t r[kProTeamRecordLength];
    encodeProTeam(p, r);
    Bytes expected = text("Kansas City", 21);
    // The parts are listed in record order, and the single zero at the end is the padding byte.
    // The widths add up to 21 + 21 + 2 + 3 + 4 + 1 = 52. Comparing whole vectors checks the record
    // length along with the contents.
    for (const Bytes& part : {text("Royals", 21), text("1", 2), text("12", 3), text("KC", 4), Bytes{0}})
        expected.insert(expected.end(), part.begin(), part.end());
    EXPECT_EQ(Bytes(r, r + sizeof r), expected);
}

// Bytes after a text's NUL and the padding bytes pass through unchanged.
TEST(LeagueRecordLayout, ARecordReadAndWrittenBackIsUnchanged) {
    uint8_t team[kFantasyTeamRecordLength];
    // A changing pattern, unlike a constant fill, shows bytes that were moved as well as bytes
    // that were lost. It also puts values in the padding that an encoder writing plain zeros would
    // not reproduce.
    for (size_t i = 0; i < sizeof team; ++i) team[i] = uint8_t(i * 7 + 3);
    // These are the last bytes of the text fields; the name, for example, fills 2 to 22. Decoding
    // forces a NUL there, so any other value would not survive the round trip.
    const size_t textEnds[] = {22, 43, 64, 85, 106, 127, 148, 151, 161, 172};
    for (size_t end : textEnds) team[end] = 0;
    // The name starts at offset 2, so it now reads as three characters. Bytes 6 to 21 still hold
    // the pattern and must come back as they were.
    team[5] = 0;  // a short name with old bytes after it
    FantasyTeam t;
    decodeTeam(team, t);
    uint8_t again[kFantasyTeamRecordLength];
    encodeTeam(t, again);
    EXPECT_EQ(Bytes(again, again + sizeof again), Bytes(team, team + sizeof team));

    uint8_t league[kLeagueRecordLength];
    for (size_t i = 0; i < sizeof league; ++i) league[i] = uint8_t(i * 13 + 1);
    // The same for the four league texts: the name, the two dates and the category flags each end
    // in a NUL.
    for (size_t end : {21, 52, 59, 81}) league[end] = 0;
    LeagueSettings l;
    decodeLeague(league, l);
    uint8_t leagueAgain[kLeagueRecordLength];
    encodeLeague(l, leagueAgain);
    EXPECT_EQ(Bytes(leagueAgain, leagueAgain + sizeof leagueAgain), Bytes(league, league + sizeof league));
}

// With no NUL in the record, a text would run on into the next field. Decoding gives up the last
// byte of the field for the NUL, so a 21-byte city keeps 20 characters and the 3-byte number keeps
// two.
TEST(LeagueRecordLayout, TextsWithoutTheirNulAreCutToTheirField) {
    uint8_t r[kProTeamRecordLength];
    std::memset(r, 'A', sizeof r);
    ProTeam p;
    decodeProTeam(r, p);
    EXPECT_EQ(std::strlen(p.city), 20u);
    EXPECT_EQ(std::strlen(p.nickname), 20u);
    EXPECT_EQ(std::string(p.league), "A");
    EXPECT_EQ(std::string(p.number), "AA");
    EXPECT_EQ(std::string(p.abbreviation), "AAA");

    uint8_t t[kFantasyTeamRecordLength];
    std::memset(t, 'B', sizeof t);
    FantasyTeam team;
    decodeTeam(t, team);
    EXPECT_EQ(std::strlen(team.name), 20u);
    EXPECT_EQ(std::strlen(team.state), 2u);
    EXPECT_EQ(std::strlen(team.zip), 9u);
    EXPECT_EQ(std::strlen(team.phone), 10u);
}

// The expansion date is 31 August of the start date's year, so 040493 gives 083193. A new team
// starts with the salary cap it was passed as the amount left, and with an empty roster.
TEST(LeagueRecordDefaults, NewLeagueAndNewTeam) {
    LeagueSettings l;
    setLeagueDefaults(l, "040493");
    EXPECT_STREQ(l.name, "Fantasy League");
    EXPECT_EQ(l.proLeague, 2);
    const int16_t slots[] = {1, 1, 1, 1, 5, 2, 9, 1, 1, 1, 0};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(l.playersPerPosition[i], slots[i]) << i;
    EXPECT_STREQ(l.startDate, "040493");
    EXPECT_STREQ(l.rosterExpansionDate, "083193");
    EXPECT_STREQ(l.categoryFlags, "NNNYYNYNNNNYNYNNNNYYY");
    EXPECT_EQ(l.dollarsPerUnit, 1.0);
    EXPECT_EQ(l.unitsSalaryCap, 260);
    EXPECT_EQ(l.unitsCallUp, 25);
    EXPECT_EQ(l.unitsRosterExpansion, 50);

    FantasyTeam t;
    setNewTeam(t, 3, 260);
    EXPECT_EQ(t.number, 3);
    EXPECT_STREQ(t.owner2, "_");
    EXPECT_STREQ(t.state, "_");
    EXPECT_STREQ(t.zip, "000000000");
    EXPECT_STREQ(t.phone, "0000000000");
    EXPECT_EQ(t.salaryCapLeft, 260);
    EXPECT_EQ(t.rosterCount, 0);
    EXPECT_EQ(t.deleted, 0);
}

// Both name tables end in a null pointer, so a loop can walk them without a count. New names must
// go in before it.
TEST(LeagueNames, OrdersAndNameTables) {
    EXPECT_STREQ(fantasyPositionNames[POS_FIRST_BASE], "First Base");
    EXPECT_STREQ(fantasyPositionNames[POS_UTILITY], "Utility Man/DH");
    EXPECT_STREQ(fantasyPositionNames[POS_RELIEF_PITCHER], "Relief Pitcher");
    EXPECT_EQ(fantasyPositionNames[kFantasyPositionCount], nullptr);
    EXPECT_STREQ(leagueNames[LEAGUE_BOTH], "Both");
    EXPECT_EQ(leagueNames[3], nullptr);
    int batting = 0;
    for (int c = 0; c < kCategoryCount; ++c) {
        // Exactly one of the two tests must hold for a category. If both or neither did, the
        // results would be equal and this check would fail.
        EXPECT_NE(isBattingCategory(c), isPitchingCategory(c)) << c;
        batting += isBattingCategory(c);
    }
    EXPECT_EQ(batting, 10);
    EXPECT_TRUE(isBattingCategory(CAT_BATTING_AVERAGE));
    EXPECT_TRUE(isPitchingCategory(CAT_COMPOSITE_RATIO));
}

// The helpers work in the current directory: each test gets a fresh one.
class LeagueFilesTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test writes its files into
    // whatever directory the run was started from.
    void SetUp() override { ASSERT_TRUE(home_.entered()); }
    // Runs even when an ASSERT ends a test early, so a fault that is still armed cannot reach the
    // next test.
    void TearDown() override { platform::clearFaults(); }
    // Reads the raw file rather than going through the load functions, so a save is checked
    // independently of the matching load.
    Bytes fileBytes(const char* name) const {
        const std::string bytes = home_.read(name);
        return Bytes(bytes.begin(), bytes.end());
    }
    bool exists(const char* name) const { return home_.exists(name); }
    // A record file of `count` records of length `length` (pro teams "00", "01", ...).
    void makeProTeams(const char* name, int count, uint16_t length = kProTeamRecordLength) {
        std::vector<Bytes> records;
        for (int i = 0; i < count; ++i) {
            ProTeam p;
            std::snprintf(p.city, sizeof p.city, "City %d", i);
            // The number is the record's index in two digits: index 7 gives "07", the text by
            // which loadProTeam finds it.
            p.number[0] = char('0' + i / 10 % 10);
            p.number[1] = char('0' + i % 10);
            copyText(p.league, "0");
            uint8_t r[kProTeamRecordLength];
            encodeProTeam(p, r);
            // Another length cuts the record or fills it up with zeros. The file then agrees with
            // its own header and differs from a real one in the record length alone.
            Bytes record(length, 0);
            std::memcpy(record.data(), r, std::min<size_t>(length, sizeof r));
            records.push_back(std::move(record));
        }
        test_support::writeRecordFile(name, length, records);
    }

    test_support::TemporaryHome home_{"leaguefiles_"};
};

// The results are 0 for a regular file, 7 for a directory and 3 for everything else, a missing
// path included. Names match without regard to case. The pipe matters because opening one for
// reading can block until a writer comes.
TEST_F(LeagueFilesTest, ProbePathTellsFilesDirectoriesAndTheRest) {
    makeProTeams("mlteams.db", 0);
    ASSERT_EQ(mkdir("yearly", 0755), 0);
    ASSERT_EQ(mkfifo("pipe", 0644), 0);
    EXPECT_EQ(probePath("mlteams.db"), 0);
    EXPECT_EQ(probePath("MLTEAMS.DB"), 0);
    EXPECT_EQ(probePath("yearly"), 7);
    EXPECT_EQ(probePath("pipe"), 3);
    EXPECT_EQ(probePath("nothing.db"), 3);
}

TEST_F(LeagueFilesTest, LeagueSavesAndLoadsThroughOneRecord) {
    LeagueSettings l;
    EXPECT_EQ(loadLeague(l), 3);
    LeagueSettings saved = sampleLeague();
    ASSERT_EQ(saveLeague(saved), 0);
    Bytes file = fileBytes("flleague.db");
    // A 20-byte header, one status byte and 110 bytes of record make 131. Byte 2 is the low byte
    // of the record length, and the record itself starts at offset 21.
    ASSERT_EQ(file.size(), 20u + 111);
    EXPECT_EQ(file[2], 110);
    EXPECT_EQ(file[4], 1);   // live
    EXPECT_EQ(file[16], 1);  // slots
    uint8_t expected[kLeagueRecordLength];
    encodeLeague(saved, expected);
    EXPECT_EQ(Bytes(file.begin() + 21, file.end()), Bytes(expected, expected + 110));
    // The save writes flleague.new and then renames it over the old file, so the working name must
    // be gone afterwards.
    EXPECT_FALSE(exists("flleague.new"));

    ASSERT_EQ(loadLeague(l), 0);
    uint8_t loaded[kLeagueRecordLength];
    encodeLeague(l, loaded);
    EXPECT_EQ(Bytes(loaded, loaded + 110), Bytes(expected, expected + 110));

    // A second save replaces the single record instead of adding another, so the size stays at
    // 131.
    saved.unitsFarm = 99;
    ASSERT_EQ(saveLeague(saved), 0);
    ASSERT_EQ(loadLeague(l), 0);
    EXPECT_EQ(l.unitsFarm, 99);
    EXPECT_EQ(fileBytes("flleague.db").size(), 131u);
}

// A save that fails anywhere before the switch leaves the previous league.
TEST_F(LeagueFilesTest, AFailedLeagueSaveKeepsThePreviousLeague) {
    LeagueSettings first = sampleLeague();
    ASSERT_EQ(saveLeague(first), 0);
    Bytes before = fileBytes("flleague.db");
    LeagueSettings second = sampleLeague();
    copyText(second.name, "Changed");
    // skip is the number of calls let through before the fault strikes. With Write, 0 hits the
    // header and 1 hits the record after it.
    struct Case { const char* what; platform::FileCall call; int error; int skip; };
    const Case cases[] = {
        {"the new file cannot be made", platform::FileCall::Create, EACCES, 0},
        {"the header write fails", platform::FileCall::Write, ENOSPC, 0},
        {"the record write fails", platform::FileCall::Write, ENOSPC, 1},
        {"the file cannot grow", platform::FileCall::SetLength, ENOSPC, 0},
        {"the commit fails", platform::FileCall::Commit, EIO, 0},
        {"the new file cannot take the old one's place", platform::FileCall::Rename, EIO, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::injectFault(c.call, c.error, 1, c.skip);
        EXPECT_EQ(saveLeague(second), 2);
        // Cleared before the checks, so that a fault the save did not use up cannot disturb the
        // reads below.
        platform::clearFaults();
        EXPECT_EQ(fileBytes("flleague.db"), before);
        // A failed save also removes its half-made file.
        EXPECT_FALSE(exists("flleague.new"));
        LeagueSettings l;
        ASSERT_EQ(loadLeague(l), 0);
        EXPECT_STREQ(l.name, "Hot Stove League");
    }
}

TEST_F(LeagueFilesTest, UnreadableLeagueFilesAreNoLeague) {
    // Result 2 means that something is there but cannot be used, and 3 that there is no file to
    // read. The cases below run through the ways to get a 2.
    LeagueSettings l;
    // No record at all.
    ASSERT_EQ(db::RecordFile::create("flleague.db", kLeagueRecordLength), 0);
    EXPECT_EQ(loadLeague(l), 2);
    // Another record length.
    makeProTeams("flleague.db", 1);
    EXPECT_EQ(loadLeague(l), 2);
    // Not a record file: damaged, not missing.
    { std::ofstream("flleague.db") << "just some text in a file"; }
    EXPECT_EQ(loadLeague(l), 2);
    // A failing read.
    ASSERT_EQ(saveLeague(sampleLeague()), 0);
    // Lets two reads pass and fails the third, so the error comes after loading has begun. The
    // load after clearFaults shows that the file itself was not harmed.
    platform::injectFault(platform::FileCall::Read, EIO, 1, 2);
    EXPECT_EQ(loadLeague(l), 2);
    platform::clearFaults();
    EXPECT_EQ(loadLeague(l), 0);
    // A directory in its place.
    ASSERT_EQ(unlink("flleague.db"), 0);
    ASSERT_EQ(mkdir("flleague.db", 0755), 0);
    // A directory does not count as a league file, so loading says missing. Saving cannot put a
    // file in its place and reports 2.
    EXPECT_EQ(loadLeague(l), 3);
    EXPECT_EQ(saveLeague(sampleLeague()), 2);
}

// A league file that is there but damaged is told as damaged (2), never as
// missing (3), and a save writes nothing into it.
TEST_F(LeagueFilesTest, DamagedLeagueFilesAreToldAsDamagedAndNeverWritten) {
    struct Damage {
        const char* what;
        std::function<void(Bytes&)> apply;
    };
    // Bytes 0, 2, 4 and 16 lie in the header: magic, record length, live count and slot count.
    // Flipping 0x02 in the live count turns 1 into 3 for the league and 2 into 0 for the other two
    // files. Flipping 0x04 in the record length turns 110 into 106.
    const Damage damages[] = {
        {"empty", [](Bytes& b) { b.clear(); }},
        {"garbage", [](Bytes& b) { b.assign(b.size(), 0x5A); }},
        {"cut to half", [](Bytes& b) { b.resize(b.size() / 2); }},
        {"one byte short", [](Bytes& b) { b.pop_back(); }},
        {"a byte appended", [](Bytes& b) { b.push_back(0); }},
        {"magic flipped", [](Bytes& b) { b[0] ^= 0x01; }},
        {"record length flipped", [](Bytes& b) { b[2] ^= 0x04; }},
        {"slot count one up", [](Bytes& b) { ++b[16]; }},
        {"live count flipped", [](Bytes& b) { b[4] ^= 0x02; }},
    };
    ASSERT_EQ(saveLeague(sampleLeague()), 0);
    // Two teams are saved in number order, because a team can be added only directly after the
    // last one.
    FantasyTeam team;
    setNewTeam(team, 0, 260);
    ASSERT_EQ(saveTeam(team), 0);
    team.number = 1;
    ASSERT_EQ(saveTeam(team), 0);
    makeProTeams("mlteams.db", 2);
    const Bytes league = fileBytes("flleague.db"), teams = fileBytes("flteams.db"),
                pros = fileBytes("mlteams.db");
    // Opening the stream truncates the file, so a shortened image does not keep the tail of the
    // longer one before it. Binary mode keeps the bytes as given.
    auto put = [](const char* name, const Bytes& bytes) {
        std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     std::streamsize(bytes.size()));
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // Each round damages a fresh copy of the sound bytes, so the damages do not add up.
        Bytes bad = league;
        d.apply(bad);
        put("flleague.db", bad);
        LeagueSettings l;
        EXPECT_EQ(loadLeague(l), 2);
        EXPECT_EQ(checkLeagueFile("flleague.db", kLeagueRecordLength, true), 2);

        bad = teams;
        d.apply(bad);
        put("flteams.db", bad);
        EXPECT_EQ(loadTeam(team), 2);
        EXPECT_EQ(checkLeagueFile("flteams.db", kFantasyTeamRecordLength, false), 2);
        team.number = 0;
        EXPECT_EQ(saveTeam(team), 2);
        // The result code alone would not show a partial write; comparing the bytes proves that
        // the refused save left the file untouched.
        EXPECT_EQ(fileBytes("flteams.db"), bad);

        bad = pros;
        d.apply(bad);
        put("mlteams.db", bad);
        ProTeam pro;
        copyText(pro.number, "00");
        EXPECT_EQ(loadProTeam(pro), 2);
        EXPECT_EQ(saveProTeam(pro), 2);
        EXPECT_EQ(fileBytes("mlteams.db"), bad);
    }
    // The sound files pass; a missing one is missing.
    put("flleague.db", league);
    EXPECT_EQ(checkLeagueFile("flleague.db", kLeagueRecordLength, true), 0);
    EXPECT_EQ(checkLeagueFile("nothing.db", kLeagueRecordLength, true), 3);
}

TEST_F(LeagueFilesTest, TeamsAreStoredByNumberAndAppendedDensely) {
    // Starts at 5 to show that recordCount sets the count to 0 when the file is missing, rather
    // than leaving the old value.
    int16_t count = 5;
    EXPECT_EQ(recordCount("flteams.db", count), 3);
    EXPECT_EQ(count, 0);

    FantasyTeam t = sampleTeam();
    t.number = 2;
    EXPECT_EQ(saveTeam(t), 2);  // a new file starts with team 0
    EXPECT_FALSE(exists("flteams.db"));
    t.number = 0;
    ASSERT_EQ(saveTeam(t), 0);
    ASSERT_EQ(recordCount("flteams.db", count), 0);
    EXPECT_EQ(count, 1);
    // One record takes its status byte and 272 bytes of team, 273 in all after the header.
    EXPECT_EQ(fileBytes("flteams.db").size(), 20u + 273);

    t.number = 1;
    copyText(t.name, "Second");
    ASSERT_EQ(saveTeam(t), 0);
    // Teams 0 and 1 exist, so 2 is the one new number that could be saved now.
    t.number = 3;
    EXPECT_EQ(saveTeam(t), 2);  // would leave a gap
    t.number = -1;
    EXPECT_EQ(saveTeam(t), 2);
    // An existing number is overwritten in place: the count stays at 2 and team 1 keeps its own
    // data.
    t.number = 0;
    copyText(t.name, "First again");
    ASSERT_EQ(saveTeam(t), 0);
    ASSERT_EQ(recordCount("flteams.db", count), 0);
    EXPECT_EQ(count, 2);

    FantasyTeam got;
    // The number is an input to loadTeam: the caller sets it to choose the record, and the rest is
    // filled in.
    got.number = 1;
    ASSERT_EQ(loadTeam(got), 0);
    EXPECT_STREQ(got.name, "Second");
    EXPECT_EQ(got.totals[0], 111);
    EXPECT_EQ(got.rates[2], 3.0);
    got.number = 0;
    ASSERT_EQ(loadTeam(got), 0);
    EXPECT_STREQ(got.name, "First again");
    got.number = 2;
    EXPECT_EQ(loadTeam(got), 2);

    // Fails the third read, so the error strikes partway through the load and must still be
    // reported as 2.
    platform::injectFault(platform::FileCall::Read, EIO, 1, 2);
    got.number = 0;
    EXPECT_EQ(loadTeam(got), 2);
    platform::clearFaults();
    platform::injectFault(platform::FileCall::Write, ENOSPC);
    EXPECT_EQ(saveTeam(t), 2);
}

TEST_F(LeagueFilesTest, ProTeamNumberTextNamesTheRecord) {
    ProTeam p;
    copyText(p.number, "07");
    // Records count from 1 while the number text counts from 0, so "07" names record 8.
    EXPECT_EQ(proTeamRecord(p), 8);
    EXPECT_EQ(loadProTeam(p), 3);
    // Unlike saveTeam with number 0, saveProTeam does not create a missing file.
    EXPECT_EQ(saveProTeam(p), 3);
    EXPECT_FALSE(exists("mlteams.db"));

    // Nine records carry the numbers "00" to "08", which leaves "09" as the next one to append.
    makeProTeams("mlteams.db", 9);
    ASSERT_EQ(loadProTeam(p), 0);
    EXPECT_STREQ(p.city, "City 7");
    EXPECT_STREQ(p.number, "07");

    copyText(p.city, "Elsewhere");
    ASSERT_EQ(saveProTeam(p), 0);
    ProTeam added;
    copyText(added.city, "New Town");
    copyText(added.number, "09");
    copyText(added.abbreviation, "XXX");
    ASSERT_EQ(saveProTeam(added), 0);
    int16_t count = 0;
    ASSERT_EQ(recordCount("mlteams.db", count), 0);
    EXPECT_EQ(count, 10);

    ProTeam got;
    // The text is read as a number, so "7" without its leading zero finds the same record as "07".
    copyText(got.number, "7");
    ASSERT_EQ(loadProTeam(got), 0);
    EXPECT_STREQ(got.city, "Elsewhere");
    copyText(got.number, "09");
    ASSERT_EQ(loadProTeam(got), 0);
    EXPECT_STREQ(got.abbreviation, "XXX");
    // The file holds ten records by now, and "10" asks for record 11.
    copyText(got.number, "10");
    EXPECT_EQ(loadProTeam(got), 2);

    // A file of another record length is refused both ways.
    ASSERT_EQ(unlink("mlteams.db"), 0);
    // The records are 60 bytes instead of 52. Their contents start the same way, so the length
    // alone must cause the refusal.
    makeProTeams("mlteams.db", 3, 60);
    copyText(got.number, "01");
    EXPECT_EQ(loadProTeam(got), 2);
    EXPECT_EQ(saveProTeam(got), 2);
}

}  // namespace
