// The player maintenance screens.
#include "update/player_screens.h"

#include "pick/pick_list.h"
#include "pick/player_lookup.h"
#include "shell/alert_text.h"
#include "shell/global_keys.h"
#include "shell/menu.h"
#include "shell/standard_windows.h"
#include "store/league_names.h"
#include "store/tables.h"
#include "ui/alert.h"
#include "ui/fields.h"
#include "ui/text.h"
#include "update/eligibility.h"
#include "update/player_maintenance.h"
#include "update/update_state.h"
#include "update/update_windows.h"

namespace {

// --------------------------------------------------------------- texts
const char* const kAddTitle = " Add Player ";
const char* const kAddLabels[5] = {"Last name:", "First name:", "League:", "Team:", "Position:"};
const char* const kNameMask = "__________________";
const int kAddMaskWidths[5] = {18, 18, 8, 20, 14};
const char* const kAddQuestion = "Add this player?";
const char* const kNoFreeId = "[Every player number is taken!|No player can be added.][Sorry]";

const char* const kDeleteHeader = "Delete a player";
const char* const kDeleteStart = "[Delete ";
const char* const kDeleteEnd = "|from the Database?][No|Yes]";
constexpr int kDeleteYes = 1;

const char* const kChangeHeader = "Change player's ML team";
const char* const kChangeTitle = " Set New Pro Team ";
const char* const kNewLeague = "NEW League:";
const char* const kNewTeam = "NEW Pro team:";
const char* const kChangeQuestion = "Save NEW team?";

const char* const kEligibleHeader = "Set eligible positions";
const char* const kEligibleTitle = " Set Eligible Positions ";
const char* const kEligibleQuestion = "Save positions?";

// --------------------------------------------------------------- layout
constexpr int kAddLabelColumn = 5;
constexpr int kAddValueColumn = 17;
constexpr int kAddRows = 5;
constexpr int kChangeLabelColumn = 5;
constexpr int kChangeValueColumn = 19;
constexpr int kChangeRows = 3;
constexpr int kLeagueWidth = 8;
constexpr int kTeamWidth = 20;
constexpr int kEligibleRows = 13;
constexpr int kEligibleFirstRow = 3;
constexpr int kEligibleLastRow = kEligibleFirstRow + kPositionCount - 1;
constexpr int kEligibleNameColumn = 10;
constexpr int kEligibleValueColumn = 33;
constexpr int kNameWidth = 18;
constexpr int kLastNameLimit = 16;  // room for ", " in an 18-character name
constexpr int kAlertNameColumns = 40;

void showHelp() {
    if (globalKeyHooks().showHelp != nullptr) globalKeyHooks().showHelp(kUpdateHelpTopic);
}

// A two-digit text of 0-99.
void twoDigits(char (&text)[3], int number) {
    text[0] = char('0' + number / 10 % 10);
    text[1] = char('0' + number % 10);
    text[2] = 0;
}

// Show columns from..to of a row in the window's colours swapped (or give
// them the window's colours back).
void highlight(Window* w, int row, int from, int to, bool on) {
    const uint8_t normal = w->attribute;
    const uint8_t plain = uint8_t(normal & ~0x08);
    const uint8_t reverse = uint8_t((plain << 4) | (plain >> 4));
    windowSetAttributes(w, from, row, to, row, on ? reverse : normal);
    windowShow(w);
}

// A value over its mask of `width` underscores.
void showValue(Window* w, int column, int row, int width, const char* text) {
    char mask[24];
    mask[0] = 0;
    padText(mask, '_', width, 1);
    windowGoto(w, column, row);
    windowPrint(w, mask);
    char shown[24];
    copyText(shown, text);
    trimRight(shown);
    windowGoto(w, column, row);
    windowPrint(w, shown);
}

// Run a picker with its field highlighted; the field gets its colours back.
template <typename Pick> int pickHighlighted(Window* w, int row, int from, int to, Pick pick) {
    highlight(w, row, from, to, true);
    const int chosen = pick();
    highlight(w, row, from, to, false);
    return chosen;
}

// The player lookup under a one-line header; on a choice the work record
// gets his identity. True when a player was chosen.
bool choosePlayer(const char* header) {
    UpdateState& s = updateState();
    showTitleLine(header);
    const int chosen = playerLookup(s.player, kUpdateHelpTopic, LOOKUP_PRO);
    closeTitleLine();
    if (chosen != 1) return false;
    copyText(s.work.Name, s.player.Name);
    copyText(s.work.Id, s.player.Id);
    copyText(s.work.Ml_league, s.player.Ml_league);
    copyText(s.work.Ml_team, s.player.Ml_team);
    copyText(s.work.Ml_pos, s.player.Ml_pos);
    return true;
}

// The chosen player's full record into the shared player record,
// positioned on the Id index. True when it was found and read.
bool readChosenPlayer() {
    UpdateState& s = updateState();
    return seekPlayers(tables().player.id, s.work.Id) == 0 &&
           playerRecord(s.player, tables().player.id, RECORD_READ) == 0;
}

// The work record of a player being added: the placeholders and the next
// free Id. False (after an alert) when no Id is free.
bool startNewPlayer() {
    UpdateState& s = updateState();
    copyText(s.work.Name, kNameMask);
    copyText(s.firstName, kNameMask);
    copyText(s.work.Ml_league, "2");
    copyText(s.work.Ml_team, "-1");
    copyText(s.work.Ml_pos, "-1");
    copyText(s.work.Elig_pos, kNoEligibility);
    copyText(s.work.Stats, kEmptyPeriodStats);
    if (nextFreePlayerId(s.work.Id) == 0) return true;
    alert(kUpdateHelpTopic, kNoFreeId);
    return false;
}

// The name of a new player: the last name up to a comma and at most 16
// characters, ", ", the first name as far as 18 characters allow, padded
// with blanks to 18.
void joinName(char (&name)[19], const char* lastName, const char* firstName) {
    char last[19];
    copyText(last, lastName);
    replaceChar(last, ',', 0);
    trimRight(last);
    last[kLastNameLimit] = 0;
    copyText(name, last);
    appendText(name, ", ");
    int length = textLength(name);
    for (int i = 0; firstName[i] != 0 && length < kNameWidth; ++i) {
        name[length++] = firstName[i];
        name[length] = 0;
    }
    padText(name, ' ', kNameWidth, 1);
}

enum class FormEnd { Finished, Abandoned };

// The field loop of the Add Player form.
FormEnd editNewPlayer(Window* w) {
    UpdateState& s = updateState();
    int row = 1;
    for (;;) {
        if (fatalCode() == kFatalAbort) return FormEnd::Abandoned;
        if (row == 1 || row == 2) {
            char* stored = row == 1 ? s.work.Name : s.firstName;
            char edit[19];
            copyText(edit, stored);
            windowGoto(w, kAddValueColumn, row);
            const int key = textField(w, edit, kNameMask, key::F1);
            if (key == key::Esc || key == key::AltX) return FormEnd::Abandoned;
            if (key == key::F1) {
                showHelp();
                continue;
            }
            trimRight(edit);
            upperCase(edit);
            // A name left empty counts as never entered.
            if (edit[0] == 0) copyText(edit, kNameMask);
            copyText(stored, edit, sizeof s.firstName);
            if (row == 1) padText(s.work.Name, ' ', kNameWidth, 1);
            showValue(w, kAddValueColumn, row, kNameWidth, edit);
            windowShow(w);
            if (key == key::Up)
                row = row > 1 ? row - 1 : 1;
            else
                ++row;
            continue;
        }
        char name[kPickItemSize];
        const int last = kAddValueColumn + kAddMaskWidths[row - 1] - 1;
        if (row == 3) {
            const int league = pickHighlighted(
                w, row, kAddValueColumn, last,
                [&] { return pickLeague(name, kUpdateHelpTopic, 0); });
            if (league < 0) return FormEnd::Abandoned;
            s.work.Ml_league[0] = char('0' + league);
            s.work.Ml_league[1] = 0;
        } else if (row == 4) {
            const int team = pickHighlighted(
                w, row, kAddValueColumn, last,
                [&] { return pickProTeam(name, kUpdateHelpTopic, s.work.Ml_league); });
            if (team < 0) return FormEnd::Abandoned;
            twoDigits(s.work.Ml_team, team);
        } else {
            const int position = pickHighlighted(
                w, row, kAddValueColumn, last,
                [&] { return pickFantasyPosition(name, kUpdateHelpTopic); });
            if (position < 0 || position >= kPositionCount) return FormEnd::Abandoned;
            twoDigits(s.work.Ml_pos, position);
        }
        showValue(w, kAddValueColumn, row, kAddMaskWidths[row - 1], name);
        windowShow(w);
        if (row < kAddRows) {
            ++row;
            continue;
        }
        const int key = waitKey();
        if (key == key::Enter || key == key::Down) return FormEnd::Finished;
        if (key == key::Esc || key == key::AltX) return FormEnd::Abandoned;
        if (key == key::F1)
            showHelp();  // and the position list again
        else
            row = 1;
    }
}

}  // namespace

void addPlayer() {
    UpdateState& s = updateState();
    Window* w = openUpdateForm(kAddRows, kAddTitle);
    if (w == nullptr) return;
    if (!startNewPlayer()) return;
    for (int row = 1; row <= kAddRows; ++row) {
        windowGoto(w, kAddLabelColumn, row);
        windowPrint(w, kAddLabels[row - 1]);
        showValue(w, kAddValueColumn, row, kAddMaskWidths[row - 1], "");
    }
    windowShow(w);
    const uint16_t cursor = w->flags & WIN_CURSOR_BITS;
    windowSetCursor(w, WIN_CURSOR_BLOCK);
    const FormEnd end = editNewPlayer(w);
    windowSetCursor(w, cursor);

    if (end == FormEnd::Finished && compareText(s.work.Name, kNameMask) != 0 &&
        compareText(s.firstName, kNameMask) != 0 && askYesNo(kAddQuestion) == 0) {
        char name[19];
        joinName(name, s.work.Name, s.firstName);
        copyText(s.work.Name, name);
        editEligibility(true);
        addEligibilityForPosition(s.work.Elig_pos, s.work.Ml_pos);
        insertNewPlayer(s.work);
    }
    closeUpdateWindow();
    windowClose(standardWindow(formWindow));
}

void deletePlayer() {
    UpdateState& s = updateState();
    if (!choosePlayer(kDeleteHeader)) return;
    char name[19];
    copyText(name, s.work.Name);
    trimRight(name);
    char safe[48];
    alertSafeText(name, kAlertNameColumns, safe, sizeof safe);
    char question[96];
    copyText(question, kDeleteStart);
    appendText(question, safe);
    appendText(question, kDeleteEnd);
    if (alert(kUpdateHelpTopic, question) != kDeleteYes) return;
    if (seekPlayers(tables().player.id, s.work.Id) == 0)
        playerRecord(s.player, tables().player.id, RECORD_DELETE);
}

void changeProTeam() {
    UpdateState& s = updateState();
    if (!choosePlayer(kChangeHeader)) return;
    Window* w = openUpdateForm(kChangeRows, kChangeTitle);
    if (w == nullptr) return;
    char name[19];
    copyText(name, s.work.Name);
    trimRight(name);
    writeCentred(w, 1, name);
    windowGoto(w, kChangeLabelColumn, 2);
    windowPrint(w, kNewLeague);
    windowGoto(w, kChangeLabelColumn, 3);
    windowPrint(w, kNewTeam);
    windowShow(w);

    char leagueName[kPickItemSize], teamName[kPickItemSize];
    const int league = pickHighlighted(w, 2, kChangeValueColumn,
                                       kChangeValueColumn + kLeagueWidth - 1,
                                       [&] { return pickLeague(leagueName, kUpdateHelpTopic, 0); });
    int team = -1;
    char leagueDigit[2] = {char('0' + (league == 1 ? 1 : 0)), 0};
    if (league >= 0) {
        windowGoto(w, kChangeValueColumn, 2);
        windowPrint(w, leagueName);
        windowShow(w);
        team = pickHighlighted(w, 3, kChangeValueColumn, kChangeValueColumn + kTeamWidth - 1,
                               [&] { return pickProTeam(teamName, kUpdateHelpTopic, leagueDigit); });
    }
    if (team >= 0 && team <= 99) {
        windowGoto(w, kChangeValueColumn, 3);
        windowPrint(w, teamName);
        windowShow(w);
        if (askYesNo(kChangeQuestion) == 0 && readChosenPlayer()) {
            twoDigits(s.player.Ml_team, team);
            copyText(s.player.Ml_league, leagueDigit);
            playerRecord(s.player, tables().player.id, RECORD_UPDATE);
        }
    }
    windowClose(w);
}

void setEligiblePositions() {
    UpdateState& s = updateState();
    if (!choosePlayer(kEligibleHeader)) return;
    if (!readChosenPlayer()) return;
    copyText(s.work.Elig_pos, s.player.Elig_pos);
    if (editEligibility(false) != 1) return;
    copyText(s.player.Elig_pos, s.work.Elig_pos);
    if (seekPlayers(tables().player.id, s.work.Id) == 0)
        playerRecord(s.player, tables().player.id, RECORD_UPDATE);
}

int editEligibility(bool newMode) {
    UpdateState& s = updateState();
    char flags[kEligibilitySize];
    copyText(flags, newMode ? kNoEligibility : s.work.Elig_pos);
    padText(flags, '0', kPositionCount, 1);

    Window* w = openUpdateForm(kEligibleRows, kEligibleTitle);
    if (w == nullptr) return -1;
    char name[19];
    copyText(name, s.work.Name);
    trimRight(name);
    writeCentred(w, 1, name);
    padText(s.work.Name, ' ', kNameWidth, 1);
    for (int k = 0; k < kPositionCount; ++k) {
        char label[24];
        copyText(label, fantasyPositionNames[k]);
        appendText(label, ":");
        windowGoto(w, kEligibleNameColumn, kEligibleFirstRow + k);
        windowPrint(w, label);
        windowGoto(w, kEligibleValueColumn, kEligibleFirstRow + k);
        windowPrint(w, flags[k] == '1' ? "Y" : "N");
    }
    windowShow(w);
    const uint16_t cursor = w->flags & WIN_CURSOR_BITS;
    windowSetCursor(w, WIN_CURSOR_BLOCK);

    int row = kEligibleFirstRow;
    int key = key::Enter;
    for (;;) {
        if (fatalCode() == kFatalAbort) {
            key = key::AltX;
            break;
        }
        const int k = row - kEligibleFirstRow;
        char value[2] = {flags[k] == '1' ? 'Y' : 'N', 0};
        windowGoto(w, kEligibleValueColumn, row);
        key = yesNoField(w, value, "_", key::F1);
        if (key == key::Esc || key == key::AltX) break;
        if (key == key::F1) {
            showHelp();
            continue;
        }
        flags[k] = value[0] == 'Y' ? '1' : '0';
        if (key == key::Up) {
            if (row > kEligibleFirstRow) --row;
        } else if (row < kEligibleLastRow) {
            ++row;
        } else if (key == key::Enter) {
            break;
        }
    }
    windowSetCursor(w, cursor);

    int result = -1;
    if (key != key::AltX && compareText(flags, kNoEligibility) != 0) {
        if (newMode || askYesNo(kEligibleQuestion) == 0) {
            copyText(s.work.Elig_pos, flags);
            result = 1;
        } else {
            result = 0;
        }
    }
    windowClose(w);
    return result;
}
