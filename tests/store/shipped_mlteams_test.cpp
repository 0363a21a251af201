// The mlteams.db that ships with the program: the 30 major-league clubs,
// numbered densely from 00 so that each number names its record.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "db/record_file.h"
#include "platform/dosfs.h"
#include "store/league_files.h"
#include "tests/support/temp_home.h"

#ifndef QUILLOR_SHIPPED_MLTEAMS
#error "QUILLOR_SHIPPED_MLTEAMS names the built mlteams.db"
#endif

namespace {

// Puts a copy of the built file into a fresh temporary home before each test. The tests then open
// it by its bare name, which works only while that home is the current directory.
class ShippedProTeams : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.entered());
        std::string copy = "cp '" QUILLOR_SHIPPED_MLTEAMS "' '" + home_.path().string() + "/mlteams.db'";
        // The single quotes keep a space in either path from splitting the arguments of the shell
        // command.
        ASSERT_EQ(std::system(copy.c_str()), 0);
    }
    test_support::TemporaryHome home_{"shipped_"};
};

TEST_F(ShippedProTeams, ThirtyClubsFifteenInEachLeague) {
    db::RecordFile file;
    ASSERT_EQ(db::RecordFile::open("mlteams.db", file), 0);
    EXPECT_EQ(file.recordLength(), kProTeamRecordLength);
    EXPECT_EQ(file.slotCount(), 30);
    EXPECT_EQ(file.liveCount(), 30);
    EXPECT_EQ(file.deletedCount(), 0);
    ASSERT_EQ(db::RecordFile::close(file), 0);

    int16_t count = 0;
    // The count bounds the loop below, so a wrong one stops the test here.
    ASSERT_EQ(recordCount("mlteams.db", count), 0);
    ASSERT_EQ(count, 30);
    int perLeague[2] = {0, 0};
    std::set<std::string> abbreviations, clubs;
    for (int i = 0; i < count; ++i) {
        // The record number as two digits and a NUL: 7 gives "07" and 29 gives "29". The three
        // bytes fill the key that loadProTeam looks up.
        const char expected[3] = {char('0' + i / 10), char('0' + i % 10), 0};
        ProTeam pro;
        std::memcpy(pro.number, expected, sizeof expected);
        ASSERT_EQ(loadProTeam(pro), 0) << i;
        EXPECT_STREQ(pro.number, expected);
        ASSERT_TRUE(pro.league[0] == '0' || pro.league[0] == '1') << i;
        EXPECT_EQ(pro.league[1], 0);
        // The assertion above keeps this index at 0 or 1.
        ++perLeague[pro.league[0] - '0'];
        EXPECT_GT(std::strlen(pro.city), 0u);
        EXPECT_GT(std::strlen(pro.nickname), 0u);
        EXPECT_GT(std::strlen(pro.abbreviation), 0u);
        // The second member of insert's result is false when the text is already in the set, so a
        // repeated abbreviation fails here.
        EXPECT_TRUE(abbreviations.insert(pro.abbreviation).second) << pro.abbreviation;
        EXPECT_TRUE(clubs.insert(std::string(pro.city) + " " + pro.nickname).second);
        EXPECT_EQ(pro.reserved, 0);
    }
    EXPECT_EQ(perLeague[0], 15);
    EXPECT_EQ(perLeague[1], 15);
    EXPECT_TRUE(clubs.count("Sacramento Athletics"));
    EXPECT_TRUE(clubs.count("Cleveland Guardians"));
    EXPECT_TRUE(clubs.count("Washington Nationals"));
}

}  // namespace
