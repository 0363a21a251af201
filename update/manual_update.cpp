// The manual update.
#include "update/manual_update.h"

#include <string>

#include "db/record_file.h"
#include "pick/pick_list.h"
#include "pick/player_lookup.h"
#include "store/periods.h"
#include "store/tables.h"
#include "ui/alert.h"
#include "ui/environment_settings.h"
#include "ui/form.h"
#include "ui/standard_windows.h"
#include "ui/text.h"
#include "update/automatic_update.h"
#include "update/player_screens.h"
#include "update/update_state.h"
#include "update/update_windows.h"

namespace {

// --------------------------------------------------------------- texts
const char* const kHeader = "Manual update";
const char* const kPeriodLine = "Entering the week of ";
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
constexpr int kLabelColumn = 6;
constexpr int kValueColumn = 34;
constexpr int kLastPeriodIndex = kPeriodCount - 1;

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
bool freeUpdatePath(std::string& path, PeriodMark& mark) {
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

// Room for "NN.T".
constexpr int kCountTextSize = 6;

// The form over the ten counts, held as the fields' texts: "NN" each, the
// innings "NN.T" with T the thirds. Esc finishes the entry as Enter after
// the last field does; Alt-X (and a critical Abort) abandons it.
EntryEnd editCounts(Window* w, bool pitcher, char (&texts)[kCountCount][kCountTextSize]) {
    const char* const* labels = pitcher ? kPitchingLabels : kBattingLabels;
    FormField fields[kCountCount];
    for (int k = 0; k < kCountCount; ++k)
        fields[k] = {labels[k], kFirstRow + k, kCountMask, FieldKind::Number, texts[k], sizeof texts[k]};
    if (pitcher) {
        fields[0].kind = FieldKind::Decimal;
        fields[0].mask = kInningsMask;
    }
    Form form{.window = w, .fields = fields, .count = kCountCount, .labelColumn = kLabelColumn,
              .valueColumn = kValueColumn, .helpTopic = kUpdateHelpTopic, .stopOnAbort = true};
    // Every count starts at zero, shown as the fields show it.
    form.hooks.show = [&](int k) {
        windowGoto(w, kValueColumn, fields[k].row);
        windowPrint(w, fields[k].kind == FieldKind::Decimal ? "0.0_" : "0_");
    };
    // An empty thirds place comes back as 0; only 0, 1 and 2 are thirds of
    // an inning.
    form.hooks.accept = [&](int k, const char* text) {
        if (fields[k].kind != FieldKind::Decimal) return true;
        const int length = textLength(text);
        const char last = length > 0 ? text[length - 1] : '0';
        return last >= '0' && last <= '2';
    };
    drawForm(form);
    windowShow(w);
    return runForm(form) == key::AltX ? EntryEnd::Abandoned : EntryEnd::Finished;
}

}  // namespace

int enterPlayerStats() {
    UpdateState& s = updateState();
    if (seekPlayers(tables().player.id, s.work.Id) != 0 ||
        playerRecord(s.player, tables().player.id, RECORD_READ) != 0)
        return ENTRY_NONE;
    copyText(s.work.Elig_pos, s.player.Elig_pos);
    char texts[kCountCount][kCountTextSize] = {};
    const bool pitcher = compareText(s.work.Ml_pos, "06") == 0 || compareText(s.work.Ml_pos, "10") == 0;

    Window* w = openUpdateForm(kFormRows, pitcher ? kPitchingTitle : kBattingTitle);
    if (w == nullptr) return ENTRY_NONE;
    char name[19];
    copyText(name, s.work.Name);
    trimRight(name);
    writeCentred(w, 1, name);
    for (int k = 0; k < kCountCount; ++k) copyText(texts[k], pitcher && k == 0 ? "00.0" : "00");
    const EntryEnd end = editCounts(w, pitcher, texts);

    int result = ENTRY_NONE;
    if (end == EntryEnd::Finished) {
        result = ENTRY_DECLINED;
        if (askYesNo(kSaveQuestion) == 0) {
            char stats[kPeriodStatsSize] = "-10";
            appendTwoDigits(stats, readCount(texts[0]));
            if (pitcher) {
                const char point[3] = {'.', texts[0][textLength(texts[0]) - 1], 0};
                appendText(stats, point);
            } else {
                appendText(stats, "00");
            }
            for (int k = 1; k < kCountCount; ++k) appendTwoDigits(stats, readCount(texts[k]));
            copyText(s.work.Stats, stats);
            result = ENTRY_STORED;
        }
    }
    windowClose(w);
    return result;
}

void manualUpdate() {
    UpdateState& s = updateState();
    std::string path;
    PeriodMark mark;
    if (!freeUpdatePath(path, mark)) {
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
    // Which week the typed statistics will be, before the first player.
    char shown[kShownDateSize];
    showTitleText(kPeriodLine, slashedDate(mark.date, shown));
    bool writeError = false;
    for (;;) {
        if (fatalCode() == kFatalAbort) break;
        bool saved = false;
        if (playerLookup(s.player, kUpdateHelpTopic, LOOKUP_PRO) == LOOKUP_CHOSEN) {
            takeIdentity();
            if (enterPlayerStats() == ENTRY_STORED) {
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
