// The manual update over a real player table, pro-team file and update
// directory in a temporary home, driven through the headless console. The
// period compile is replaced by one that stores a stats record, so that
// applied periods count as compiled.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "db/record_file.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "store/league_files.h"
#include "store/periods.h"
#include "store/player_list.h"
#include "store/tables.h"
#include "tests/support/league_data.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_home.h"
#include "ui/global_keys.h"
#include "ui/standard_windows.h"
#include "ui/text.h"
#include "update/automatic_update.h"
#include "update/manual_update.h"
#include "update/update_menu.h"
#include "update/update_record.h"
#include "update/update_state.h"

namespace {

namespace fs = std::filesystem;
namespace headless = platform::headless;
using namespace platform::key;

int compiledCount = 0;
std::vector<int> helpTopics;


int recordingCompile(const PeriodMark& mark) {
    ++compiledCount;
    test_support::addPlaceholderStats(mark.index, mark.date);
    return 0;
}

class ManualUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temporary.entered());
        ASSERT_NO_FATAL_FAILURE(test_support::openSeason());
        ASSERT_EQ(db::RecordFile::create(kProTeamFileName, kProTeamRecordLength), 0);
        ProTeam pro;
        copyText(pro.city, "Chicago");
        copyText(pro.nickname, "Cubs");
        copyText(pro.league, "0");
        copyText(pro.number, "00");
        copyText(pro.abbreviation, "CHI");
        ASSERT_EQ(saveProTeam(pro), 0);
        storePlayer({.id = "100001", .name = "GRACE, MARK"});
        storePlayer({.id = "100003", .name = "MADDUX, GREG", .mlPos = "06", .eligPos = "00000010001"});
        compiledCount = 0;
        setPeriodCompiler(recordingCompile);
    }
    void TearDown() override {
        setPeriodCompiler(nullptr);
        test_support::closeSeason();
    }
    static void storePlayer(test_support::PlayerFields fields) {
        fields.padName = true;
        test_support::storePlayer(fields);
    }
    static PlayerRecord player(const char* id) { return test_support::findPlayer(id); }
    // The lookup's League, Team and Player lists: National, Cubs, player n.
    static void pickCubsPlayer(char n) {
        headless::key('1');
        headless::key('1');
        headless::key(n);
        headless::key(Enter);
    }
    // Each count typed and ended with Enter; Esc ends the screen.
    static void typeCounts(std::initializer_list<const char*> counts) {
        for (const char* c : counts) {
            headless::keys(c);
            headless::key(Enter);
        }
        headless::key(Esc);
    }
    // The work record set up for the statistics screen of player `id`.
    static void chooseDirectly(const char* id, const char* name, const char* mlPos) {
        UpdateState& s = updateState();
        copyText(s.work.Id, id);
        copyText(s.work.Name, name);
        copyText(s.work.Ml_pos, mlPos);
        copyText(s.work.Stats, kEmptyPeriodStats);
    }
    static int updateFileCount() {
        int n = 0;
        for (const auto& e : fs::directory_iterator("update")) n += e.path().extension() == ".upd";
        return n;
    }

    test_support::TemporaryHome temporary{"quillor-manupd-"};
};

TEST_F(ManualUpdateTest, TypedBatterAndPitcherStatisticsAreWrittenAndApplied) {
    std::string form;
    pickCubsPlayer('1');  // Grace
    test_support::captureScreenAtNextKey(&form);
    typeCounts({"4", "1"});
    headless::key(Enter);  // Save this update? Yes
    pickCubsPlayer('2');  // Maddux
    headless::keys("6.2");  // the field ends after the thirds place
    typeCounts({"5", "2"});
    headless::key(Enter);  // Yes
    headless::key(Esc);    // no more players
    headless::key(Enter);  // Done updating? Yes
    headless::key(Enter);  // 1 file needs updating: Continue
    headless::key(Enter);  // All files updated!
    manualUpdate();
    EXPECT_EQ(headless::pending(), 0u);
    EXPECT_NE(form.find(" Batting Stats "), std::string::npos) << form;
    EXPECT_NE(form.find("GRACE, MARK"), std::string::npos);
    EXPECT_NE(form.find("At Bats:"), std::string::npos);
    EXPECT_NE(form.find("Strike Outs:"), std::string::npos);

    EXPECT_EQ(compiledCount, 1);
    EXPECT_STREQ(player("100001").Period[0], "-100400010000000000000000");
    EXPECT_STREQ(player("100003").Period[0], "-1006.2050200000000000000");
    EXPECT_STREQ(player("100003").Elig_pos, "00000010001");
    EXPECT_EQ(updateFileCount(), 1);  // the file stays, as update files do
}

TEST_F(ManualUpdateTest, UpGoesBackAFieldAndADeclinedEntryAsksWhetherDone) {
    helpTopics.clear();
    const GlobalKeyHooks saved = globalKeyHooks();
    globalKeyHooks().showHelp = [](int topic) { helpTopics.push_back(topic); };
    std::string form;
    pickCubsPlayer('2');  // Maddux
    test_support::captureScreenAtNextKey(&form);
    headless::key(F1);     // help, and the innings field again
    headless::keys("6.1");
    headless::keys("7");
    headless::key(F1);     // the same on Hits Allowed: the 7 is not stored
    headless::keys("5");
    headless::key(Up);     // Hits Allowed stored, back to the innings
    headless::key(Enter);  // the innings kept: whole part,
    headless::key(Enter);  // thirds
    headless::key(Enter);  // Hits Allowed kept
    typeCounts({"3"});
    headless::key(Enter);  // Save this update? Yes
    pickCubsPlayer('1');   // Grace
    typeCounts({"9"});
    headless::key(Down);   // Save this update? No
    headless::key(Enter);
    headless::key(Down);   // Done updating? No: the lookup again
    headless::key(Enter);
    headless::key(Esc);
    headless::key(Enter);  // Done updating? Yes
    headless::key(Enter);  // Continue
    headless::key(Enter);  // All files updated!
    manualUpdate();
    EXPECT_EQ(headless::pending(), 0u);
    EXPECT_NE(form.find(" Pitching Stats "), std::string::npos) << form;
    EXPECT_NE(form.find("Innings Pitched:"), std::string::npos);
    EXPECT_NE(form.find("Strike Outs Made:"), std::string::npos);
    EXPECT_NE(form.find("0.0_"), std::string::npos);
    EXPECT_EQ(helpTopics, (std::vector<int>{9, 9}));
    EXPECT_EQ(compiledCount, 1);
    EXPECT_STREQ(player("100003").Period[0], "-1006.1050300000000000000");
    EXPECT_STREQ(player("100001").Period[0], kEmptyPeriodStats);
    globalKeyHooks() = saved;
}

TEST_F(ManualUpdateTest, ThirdsOfAnInningAreZeroOneOrTwo) {
    const struct {
        std::vector<int> keys;
        const char* stats;  // the beginning of the built Stats
    } cases[] = {
        {{'6', '.', '0'}, "-1006.0"},
        {{'6', '.', '1'}, "-1006.1"},
        {{'6', '.', '2'}, "-1006.2"},
        {{'6', Enter, Enter}, "-1006.0"},  // nothing typed after the point counts as 0
        {{'1', '2', Enter}, "-1012.0"},
    };
    for (const auto& c : cases) {
        chooseDirectly("100003", "MADDUX, GREG", "06");
        for (int k : c.keys) headless::key(k);
        headless::key(Esc);
        headless::key(Enter);  // Yes
        EXPECT_EQ(enterPlayerStats(), 1) << c.stats;
        EXPECT_EQ(std::string(updateState().work.Stats).substr(0, 7), c.stats);
        EXPECT_EQ(headless::pending(), 0u) << c.stats;
    }
    // A thirds digit above 2 is refused with a beep: the field stays, and
    // what is typed next is what counts.
    for (const char* refused : {"6.3", "6.5", "6.9"}) {
        chooseDirectly("100003", "MADDUX, GREG", "06");
        const int beeps = headless::beepCount();
        headless::keys(refused);
        headless::keys("7.1");
        headless::key(Esc);
        headless::key(Enter);  // Yes
        EXPECT_EQ(enterPlayerStats(), 1) << refused;
        EXPECT_GT(headless::beepCount(), beeps) << refused;
        EXPECT_STREQ(updateState().work.Stats, "-1007.1000000000000000000") << refused;
        EXPECT_EQ(headless::pending(), 0u) << refused;
    }
}

TEST_F(ManualUpdateTest, DeclinedOrAbandonedEntriesWriteNothing) {
    chooseDirectly("100001", "GRACE, MARK", "00");
    typeCounts({"4"});
    headless::key(Down);
    headless::key(Enter);  // No
    EXPECT_EQ(enterPlayerStats(), 0);
    chooseDirectly("100001", "GRACE, MARK", "00");
    headless::key('4');
    headless::key(AltX);
    EXPECT_EQ(enterPlayerStats(), -1);
    chooseDirectly("999999", "NOBODY", "00");
    EXPECT_EQ(enterPlayerStats(), -1);
    EXPECT_EQ(headless::pending(), 0u);

    // Leaving at once deletes the new file without applying anything.
    headless::key(Esc);    // no player
    headless::key(Enter);  // Done updating? Yes
    manualUpdate();
    EXPECT_EQ(headless::pending(), 0u);
    EXPECT_EQ(updateFileCount(), 0);
    EXPECT_EQ(compiledCount, 0);
}

TEST_F(ManualUpdateTest, TheFileTakesTheFirstPeriodWithoutAnUpdateFile) {
    test_support::addPlaceholderStats(0, "010393");
    for (const char* name : {"u011093.upd", "U011793.UPD"})
        ASSERT_EQ(db::RecordFile::create((std::string("update/") + name).c_str(), kUpdateRecordLength), 0);
    std::string lookup;
    test_support::captureScreenAtNextKey(&lookup);
    pickCubsPlayer('1');
    typeCounts({"3"});
    headless::key(Enter);  // Yes
    headless::key(Esc);
    headless::key(Enter);  // Done
    headless::key(Down);   // the automatic update's question: Exit
    headless::key(Enter);
    manualUpdate();
    EXPECT_EQ(headless::pending(), 0u);
    EXPECT_TRUE(fs::exists("update/u012493.upd"));
    EXPECT_EQ(updateFileCount(), 3);
    // The header names that week before the first player is chosen.
    EXPECT_NE(lookup.find("Entering the week of 01/24/93"), std::string::npos) << lookup;
}

TEST_F(ManualUpdateTest, WithNoFreePeriodLeftItSaysSoAndStops) {
    char date[kDateTextSize] = "010393";  // a Sunday, as period dates are
    for (int k = 0; k < 34; ++k) {
        ASSERT_NO_FATAL_FAILURE(test_support::addPlaceholderStats(k, date));
        dayNumberText(dayNumber(date) + 7, date);
    }
    // Period 34 has a file of its own already.
    ASSERT_EQ(db::RecordFile::create((std::string("update/u") + date + ".upd").c_str(), kUpdateRecordLength), 0);
    std::string box;
    test_support::captureScreenAtNextKey(&box);
    headless::key(Enter);
    manualUpdate();
    EXPECT_EQ(headless::pending(), 0u);
    EXPECT_NE(box.find("has an update file!"), std::string::npos) << box;
    EXPECT_EQ(updateFileCount(), 1);
}

}  // namespace
