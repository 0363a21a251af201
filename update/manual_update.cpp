// The manual update.
#include "update/manual_update.h"

#include <string>

#include "db/record_file.h"
#include "fantasy/periods.h"
#include "pick/pick_list.h"
#include "pick/player_lookup.h"
#include "platform/video.h"
#include "shell/environment.h"
#include "shell/global_keys.h"
#include "shell/standard_windows.h"
#include "store/tables.h"
#include "ui/alert.h"
#include "ui/fields.h"
#include "ui/text.h"
#include "update/automatic_update.h"
#include "update/player_screens.h"
#include "update/update_state.h"
#include "update/update_windows.h"

namespace {

// --------------------------------------------------------------- texts
const char* const kHeader = "Manual update";
const char* const kCantCreate = "[Can't create/open update file!][Sorry]";
const char* const kWriteProblem = "[Problem writing update file!][Sorry]";
const char* const kNoFreePeriod =
    "[Every period up to the last|has an update file!|No manual update is possible.][Sorry]";
const char* const kDoneQuestion = "[Done updating?][Yes|No]";
constexpr int kDoneNo = 1;
const char* const kSaveQuestion = "Save this update?";
const char* const kPitchingTitle = " Pitching Stats ";
const char* const kBattingTitle = " Batting Stats ";
constexpr int kCountCount = 10;
const char* const kBattingLabels[kCountCount] = {
    "At Bats:", "Hits:",       "Doubles:",      "Triples:", "Home Runs:",
    "RBIs:",    "Runs Scored", "Stolen Bases:", "Walks:",   "Strike Outs:",
};
const char* const kPitchingLabels[kCountCount] = {
    "Innings Pitched:", "Hits Allowed:", "Earned Runs Allowed:", "Wins:",
    "Losses:",          "Saves:",        "Runs Allowed",         "Shut Outs:",
    "Walks Allowed:",   "Strike Outs Made:",
};
const char* const kInningsMask = "__._";
const char* const kCountMask = "__";

// --------------------------------------------------------------- layout
constexpr int kFormRows = 12;
constexpr int kFirstRow = 3;
constexpr int kLastRow = kFirstRow + kCountCount - 1;
constexpr int kLabelColumn = 6;
constexpr int kValueColumn = 34;
constexpr int kLastPeriodIndex = kPeriodCount - 1;

void showHelp() {
    if (globalKeyHooks().showHelp != nullptr) globalKeyHooks().showHelp(kUpdateHelpTopic);
}

template <std::size_t N> void appendTwoDigits(char (&text)[N], int number) {
    const char digits[3] = {char('0' + number / 10 % 10), char('0' + number % 10), 0};
    appendText(text, digits);
}

// Digits of a field's text as a number (anything else ends it).
int readCount(const char* text) {
    int n = 0;
    for (int i = 0; text[i] >= '0' && text[i] <= '9'; ++i) n = n * 10 + (text[i] - '0');
    return n;
}

// The update file of the first period after the last compiled one that
// has none yet. False when every period up to the last has one.
bool freeUpdatePath(std::string& path) {
    PeriodMark mark;
    lastCompiledPeriod(mark);
    if (mark.index >= kLastPeriodIndex) return false;
    stepWeek(mark, 1);
    for (;;) {
        path = std::string(environment().updateDirectory) + "u" + mark.date + ".upd";
        if (db::RecordFile::checkPath(path.c_str()) != 0 &&
            db::RecordFile::lastError() == db::recerr::PathMissing)
            return true;
        // stepWeek stops at the last period, so the search must too.
        if (mark.index >= kLastPeriodIndex) return false;
        stepWeek(mark, 1);
    }
}

// The chosen player's identity from the lookup into the work record.
void takeIdentity() {
    UpdateState& s = updateState();
    copyText(s.work.Name, s.player.Name);
    copyText(s.work.Id, s.player.Id);
    copyText(s.work.Ml_league, s.player.Ml_league);
    copyText(s.work.Ml_team, s.player.Ml_team);
    copyText(s.work.Ml_pos, s.player.Ml_pos);
}

enum class EntryEnd { Finished, Abandoned };

// The field loop over the ten counts.
EntryEnd editCounts(Window* w, bool pitcher, int (&counts)[kCountCount], char& thirds) {
    int row = kFirstRow;
    while (row <= kLastRow) {
        if (fatalCode() == kFatalAbort) return EntryEnd::Abandoned;
        const int k = row - kFirstRow;
        windowGoto(w, kValueColumn, row);
        int key;
        if (pitcher && k == 0) {
            char value[6] = {};
            appendTwoDigits(value, counts[0]);
            const char point[3] = {'.', thirds, 0};
            appendText(value, point);
            key = decimalField(w, value, kInningsMask, key::F1);
            if (key == key::Esc) return EntryEnd::Finished;
            if (key == key::AltX) return EntryEnd::Abandoned;
            if (key == key::F1) {
                showHelp();
                continue;
            }
            // An empty thirds place comes back as 0; only 0, 1 and 2 are
            // thirds of an inning.
            const int length = textLength(value);
            const char last = length > 0 ? value[length - 1] : '0';
            if (last < '0' || last > '2') {
                platform::beep();
                continue;
            }
            thirds = last;
            counts[0] = readCount(value);
        } else {
            char value[3] = {};
            appendTwoDigits(value, counts[k]);
            key = numberField(w, value, kCountMask, key::F1);
            if (key == key::Esc) return EntryEnd::Finished;
            if (key == key::AltX) return EntryEnd::Abandoned;
            if (key == key::F1) {
                showHelp();
                continue;
            }
            counts[k] = readCount(value);
        }
        if (key == key::Up) {
            if (row > kFirstRow) --row;
        } else {
            ++row;
        }
    }
    return EntryEnd::Finished;
}

}  // namespace

int enterPlayerStats() {
    UpdateState& s = updateState();
    if (seekPlayers(tables().player.id, s.work.Id) != 0 ||
        playerRecord(s.player, tables().player.id, RECORD_READ) != 0)
        return -1;
    copyText(s.work.Elig_pos, s.player.Elig_pos);
    int counts[kCountCount] = {};
    char thirds = '0';
    const bool pitcher = compareText(s.work.Ml_pos, "06") == 0 || compareText(s.work.Ml_pos, "10") == 0;

    Window* w = openUpdateForm(kFormRows, pitcher ? kPitchingTitle : kBattingTitle);
    if (w == nullptr) return -1;
    char name[19];
    copyText(name, s.work.Name);
    trimRight(name);
    writeCentred(w, 1, name);
    const char* const* labels = pitcher ? kPitchingLabels : kBattingLabels;
    for (int row = kFirstRow; row <= kLastRow; ++row) {
        windowGoto(w, kLabelColumn, row);
        windowPrint(w, labels[row - kFirstRow]);
        windowGoto(w, kValueColumn, row);
        windowPrint(w, pitcher && row == kFirstRow ? "0.0_" : "0_");
    }
    windowShow(w);
    const uint16_t cursor = w->flags & WIN_CURSOR_BITS;
    windowSetCursor(w, WIN_CURSOR_BLOCK);
    const EntryEnd end = editCounts(w, pitcher, counts, thirds);
    windowSetCursor(w, cursor);

    int result = -1;
    if (end == EntryEnd::Finished) {
        result = 0;
        if (askYesNo(kSaveQuestion) == 0) {
            char stats[kPeriodStatsSize] = "-10";
            appendTwoDigits(stats, counts[0]);
            if (pitcher) {
                const char point[3] = {'.', thirds, 0};
                appendText(stats, point);
            } else {
                appendText(stats, "00");
            }
            for (int k = 1; k < kCountCount; ++k) appendTwoDigits(stats, counts[k]);
            copyText(s.work.Stats, stats);
            result = 1;
        }
    }
    windowClose(w);
    return result;
}

void manualUpdate() {
    UpdateState& s = updateState();
    std::string path;
    if (!freeUpdatePath(path)) {
        alert(kUpdateHelpTopic, kNoFreePeriod);
        return;
    }
    db::RecordFile file;
    if (db::RecordFile::create(path.c_str(), kUpdateRecordLength) != 0 ||
        db::RecordFile::open(path.c_str(), file) != 0) {
        alert(kUpdateHelpTopic, kCantCreate);
        return;
    }
    showTitleLine(kHeader);
    bool writeError = false;
    for (;;) {
        if (fatalCode() == kFatalAbort) break;
        bool saved = false;
        if (playerLookup(s.player, kUpdateHelpTopic, LOOKUP_PRO) == 1) {
            takeIdentity();
            if (enterPlayerStats() == 1) {
                int32_t number = 0;
                if (db::RecordFile::addRecord(file, number, &s.work) != 0) {
                    writeError = true;
                    break;
                }
                saved = true;
            }
        }
        // Only No goes on; Esc on the question counts as done.
        if (!saved && alert(kUpdateHelpTopic, kDoneQuestion) != kDoneNo) break;
    }
    closeTitleLine();
    const int32_t entries = file.liveCount();
    if (db::RecordFile::close(file) != 0) writeError = true;
    if (!writeError && entries > 0) {
        automaticUpdate();
        return;
    }
    db::RecordFile::removeFile(path.c_str());
    if (writeError) alert(kUpdateHelpTopic, kWriteProblem);
}
