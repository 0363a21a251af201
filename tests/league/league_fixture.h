// A headless console with the standard windows, in a fresh temporary home
// directory, with helpers that write and read the league files.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "db/record_file.h"
#include "platform/dosfs.h"
#include "platform/headless.h"
#include "shell/environment.h"
#include "shell/global_keys.h"
#include "shell/standard_windows.h"
#include "store/league_files.h"
#include "store/league_records.h"
#include "ui/window.h"

namespace headless = platform::headless;

class LeagueScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::start();
        uiResetForTests();
        uiInit();
        setFatalCode(kFatalNone);
        char pattern[] = "/tmp/league_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ASSERT_EQ(getcwd(oldDir_, sizeof oldDir_), oldDir_);
        ASSERT_EQ(chdir(dir_.c_str()), 0);
        ASSERT_EQ(platform::dosChangeDirectory(dir_.c_str()), 0);
        environment() = EnvironmentSettings{};
        environment().colourMonitor = 1;
        ASSERT_EQ(setEnvironmentDefaults(), 0);
        globalKeyHooks() = GlobalKeyHooks{};
        ASSERT_EQ(createStandardWindows(false), 0);
    }
    void TearDown() override {
        freeStandardWindows();
        headless::stop();
        ASSERT_EQ(chdir(oldDir_), 0);
        platform::dosChangeDirectory(oldDir_);
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }

    bool exists(const char* name) const { return access((dir_ + "/" + name).c_str(), F_OK) == 0; }

    // Note whether the screen ever showed `text` while the program waited
    // for the next key.
    static void watchFor(const char* text, bool& seen) {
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
    static FantasyTeam loadedTeam(int number) {
        FantasyTeam t;
        t.number = int16_t(number);
        EXPECT_EQ(loadTeam(t), 0);
        return t;
    }

    // mlteams.db with `count` clubs "City n" / "Club n", league n % 2.
    static void makeProTeams(int count) {
        ASSERT_EQ(db::RecordFile::create(kProTeamFileName, kProTeamRecordLength), 0);
        db::RecordFile f;
        ASSERT_EQ(db::RecordFile::open(kProTeamFileName, f), 0);
        for (int i = 0; i < count; ++i) {
            ProTeam p;
            std::snprintf(p.city, sizeof p.city, "City %d", i);
            std::snprintf(p.nickname, sizeof p.nickname, "Club %d", i);
            p.league[0] = char('0' + i % 2);
            p.number[0] = p.abbreviation[1] = char('0' + i / 10 % 10);
            p.number[1] = p.abbreviation[2] = char('0' + i % 10);
            p.abbreviation[0] = 'C';
            uint8_t r[kProTeamRecordLength];
            encodeProTeam(p, r);
            int32_t n = 0;
            ASSERT_EQ(db::RecordFile::addRecord(f, n, r), 0);
        }
        ASSERT_EQ(db::RecordFile::close(f), 0);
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

    std::string dir_;
    char oldDir_[4096];
};
