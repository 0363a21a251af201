// A headless console with the standard windows, in a fresh temporary home
// directory, with helpers that write and read the league files.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "store/league_files.h"
#include "store/league_records.h"
#include "tests/support/league_data.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_home.h"
#include "ui/environment_settings.h"
#include "ui/global_keys.h"
#include "ui/standard_windows.h"
#include "ui/window.h"

namespace headless = platform::headless;

// Gives every screen test the same cycle: keys and callbacks are queued first, then the screen
// function is called and works through the queue until it returns, and only then are the files
// read back. Nothing can be typed once the function is running, so the queue must hold the whole
// dialogue.
class LeagueScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.entered());
        // A fatal assertion inside a helper returns only from that helper, so this macro is needed
        // to stop SetUp too.
        ASSERT_NO_FATAL_FAILURE(test_support::startStandardScreen({.environmentDefaults = true}));
    }
    // GoogleTest calls this before home_ is destroyed, so the screen stops while its directory
    // still exists.
    void TearDown() override { test_support::stopStandardScreen(); }

    bool exists(const char* name) const { return home_.exists(name); }

    // Note whether the screen ever showed `text` while the program waited
    // for the next key.
    static void watchFor(const char* text, bool& seen) {
        // The lambda keeps a reference, so the flag must outlive the queued call. An earlier true
        // is never cleared.
        headless::call([text, &seen] { seen = seen || headless::screenContains(text); });
    }

    static void keys(std::initializer_list<int> codes) {
        for (int c : codes) headless::key(c);
    }

    static void saveTeams(const std::vector<FantasyTeam>& teams) {
        for (const FantasyTeam& t : teams) ASSERT_EQ(saveTeam(t), 0);
    }
    static FantasyTeam team(int number, int16_t capLeft, bool deleted) {
        FantasyTeam t;
        setNewTeam(t, int16_t(number), 260);
        std::snprintf(t.name, sizeof t.name, "Team %d", number);
        t.salaryCapLeft = capLeft;
        t.deleted = deleted ? 1 : 0;
        return t;
    }
    // The number is the search key. ASSERT needs a void function, so a failed load is only
    // recorded and the test goes on.
    static FantasyTeam loadedTeam(int number) {
        FantasyTeam t;
        t.number = int16_t(number);
        EXPECT_EQ(loadTeam(t), 0);
        return t;
    }

    // mlteams.db with `count` clubs "City n" / "Club n", league n % 2.
    static void makeProTeams(int count) {
        std::vector<std::vector<uint8_t>> records;
        for (int i = 0; i < count; ++i) {
            ProTeam p;
            std::snprintf(p.city, sizeof p.city, "City %d", i);
            std::snprintf(p.nickname, sizeof p.nickname, "Club %d", i);
            p.league[0] = char('0' + i % 2);
            // Club 28 gets number "28" and abbreviation "C28". Two digits keep numbers unique only
            // up to a count of 100, since i = 100 would give "00" again.
            p.number[0] = p.abbreviation[1] = char('0' + i / 10 % 10);
            p.number[1] = p.abbreviation[2] = char('0' + i % 10);
            p.abbreviation[0] = 'C';
            uint8_t r[kProTeamRecordLength];
            encodeProTeam(p, r);
            records.emplace_back(r, r + sizeof r);
        }
        test_support::writeRecordFile(kProTeamFileName, kProTeamRecordLength, records);
    }
    static ProTeam loadedProTeam(int number) {
        ProTeam p;
        p.number[0] = char('0' + number / 10 % 10);
        p.number[1] = char('0' + number % 10);
        EXPECT_EQ(loadProTeam(p), 0);
        return p;
    }
    static int16_t proTeamCount() {
        int16_t count = -1;
        EXPECT_EQ(recordCount(kProTeamFileName, count), 0);
        return count;
    }
    static std::string trimmed(const char* text) {
        std::string s(text);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }

    test_support::TemporaryHome home_{"league_"};
};
