// A small league for the transaction tests in a temporary home: the
// default league settings starting 03/28/93 (the headless clock stands on
// Thursday 04/01/93), fantasy teams 0 Bombers, 1 Cubs and 2 Dodgers with
// 260 units each, the professional team 00 "Reds" (National) and the free
// agents of the table below; and the key scripts of the shared screens.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "db/record_file.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "store/league_files.h"
#include "store/player_list.h"
#include "store/tables.h"
#include "tests/support/league_data.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_home.h"
#include "trans/transaction_state.h"
#include "ui/text.h"

namespace trans_test {

namespace headless = platform::headless;
using namespace platform::key;

// Free agents of the Reds, in the order of the player list (keys '1' ...).
struct FreeAgent {
    const char* id;
    const char* name;
    const char* mlPos;
    const char* eligPos;
};
inline const FreeAgent kFreeAgents[] = {
    {"100001", "ADAMS, AL", "04", "00001000000"},   // outfielder
    {"100002", "BAKER, BO", "00", "10000000000"},   // first base
    {"100003", "CLARK, CY", "06", "00000010001"},   // pitcher
    {"100004", "DAVIS, DI", "05", "00000100000"},   // catcher
};

class TransTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.entered());
        ASSERT_NO_FATAL_FAILURE(test_support::openSeason());
        LeagueSettings league;
        setLeagueDefaults(league, "032893");
        ASSERT_EQ(saveLeague(league), 0);
        addTeam(1, "Cubs");
        addTeam(2, "Dodgers");
        ASSERT_EQ(db::RecordFile::create(kProTeamFileName, kProTeamRecordLength), 0);
        test_support::addProTeam("00", "0", "Reds");
        for (const FreeAgent& a : kFreeAgents)
            addPlayer({.id = a.id, .name = a.name, .mlPos = a.mlPos, .eligPos = a.eligPos});
        transactionState() = TransactionState{};
    }
    void TearDown() override { test_support::closeSeason(); }
    // The season of SetUp again, from an empty home (for each case of a
    // table of cases).
    void freshSeason() {
        TearDown();
        for (const auto& entry : std::filesystem::directory_iterator(home_.path()))
            std::filesystem::remove_all(entry.path());
        SetUp();
        seen.clear();
    }

    static void addTeam(int number, const char* name) {
        FantasyTeam t;
        setNewTeam(t, int16_t(number), 260);
        copyText(t.name, name);
        ASSERT_EQ(saveTeam(t), 0);
    }
    static void addPlayer(test_support::PlayerFields fields) {
        fields.padName = true;
        test_support::storePlayer(fields);
    }
    static FantasyTeam team(int number) {
        FantasyTeam t;
        t.number = int16_t(number);
        EXPECT_EQ(loadTeam(t), 0);
        return t;
    }
    static void changeTeam(int number, void (*change)(FantasyTeam&)) {
        FantasyTeam t = team(number);
        change(t);
        ASSERT_EQ(saveTeam(t), 0);
    }
    static void changeLeague(void (*change)(LeagueSettings&)) {
        LeagueSettings league;
        ASSERT_EQ(loadLeague(league), 0);
        change(league);
        ASSERT_EQ(saveLeague(league), 0);
    }
    static PlayerRecord player(const char* id) { return test_support::readPlayer(id); }
    static std::vector<TransRecord> transactions() { return test_support::readTransactions(); }

    // Script: the effective date kept (Down leaves the field) or typed as
    // MMDDYY (the field ends after the year), and the team of pick-list key
    // `teamKey` (1 Bombers, 2 Cubs, 3 Dodgers).
    static void dateAndTeam(char teamKey, const char* date = nullptr) {
        if (date != nullptr)
            headless::keys(date);
        else
            headless::key(Down);
        headless::key(teamKey);
        headless::key(Enter);
    }
    // A free agent of the Reds: National, Reds, the player's key, accepted.
    static void freeAgent(char playerKey) {
        for (int k : {int('1'), int('1'), int(playerKey), int(Enter)}) headless::key(k);
    }
    // One of the fantasy team's players, accepted.
    static void teamPlayer(char playerKey) {
        headless::key(playerKey);
        headless::key(Enter);
    }
    // A fantasy position by its list key (1 First Base ... 5 Outfielder,
    // 7 Pitcher, B Relief Pitcher), accepted.
    static void position(char positionKey) {
        headless::key(positionKey);
        headless::key(Enter);
    }
    // The fee screen's amounts kept: Enter on each line.
    static void keepFees(int lines = 2) {
        for (int i = 0; i < lines; ++i) headless::key(Enter);
    }
    // An alert's button: 0 the first, 1 the second.
    static void button(int index) {
        for (int i = 0; i < index; ++i) headless::key(Down);
        headless::key(Enter);
    }
    // The screen when the program next waits for a key, appended to `seen`.
    void look() { test_support::captureScreenAtNextKey(&seen, true); }
    bool saw(const std::string& text) const { return seen.find(text) != std::string::npos; }

    std::string seen;
    test_support::TemporaryHome home_{"quillor-trans-"};
};

}  // namespace trans_test
