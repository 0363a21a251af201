// The player maintenance screens.
#include "update/player_screens.h"

#include "pick/pick_list.h"
#include "pick/player_lookup.h"
#include "store/league_names.h"
#include "store/player_maintenance.h"
#include "store/tables.h"
#include "ui/alert.h"
#include "ui/alert_text.h"
#include "ui/form.h"
#include "ui/global_keys.h"
#include "ui/menu.h"
#include "ui/standard_windows.h"
#include "ui/text.h"
#include "update/eligibility.h"
#include "update/new_player.h"
#include "update/update_state.h"
#include "update/update_windows.h"

namespace {

// --------------------------------------------------------------- texts
const char* const kAddTitle = " Add Player ";
// The order is fixed: kAddMaskWidths runs parallel to it, and the hooks in editNewPlayer tell the
// fields apart by these indexes.
const char* const kAddLabels[5] = {"Last name:", "First name:", "League:", "Team:", "Position:"};
// Doubles as the stored value of a name not yet entered; addPlayer compares both names with it
// before it asks to save.
const char* const kNameMask = "__________________";
const int kAddMaskWidths[5] = {18, 18, 8, 20, 14};
const char* const kAddQuestion = "Add this player?";
const char* const kNoFreeId = "[Every player number is taken!|No player can be added.][Sorry]";

const char* const kDeleteHeader = "Delete a player";
const char* const kDeleteStart = "[Delete ";
const char* const kDeleteEnd = "|from the Database?][No|Yes]";
// Buttons count from 0, so Yes, the second one, is 1.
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
    // Only the last two digits are kept: 7 gives "07" and 123 gives "23". A negative number would
    // not give digits, so callers turn those away first.
    text[0] = char('0' + number / 10 % 10);
    text[1] = char('0' + number % 10);
    text[2] = 0;
}

// A value over its mask of `width` underscores.
void showValue(Window* w, int column, int row, int width, const char* text) {
    char mask[24];
    mask[0] = 0;
    // The underscores are printed before the value so that a shorter text leaves nothing of a
    // longer one behind it. The width must stay below 24 to fit the buffer.
    padText(mask, '_', width, 1);
    windowGoto(w, column, row);
    windowPrint(w, mask);
    char shown[24];
    copyText(shown, text);
    // Trailing blanks would wipe out the underscores just printed.
    trimRight(shown);
    windowGoto(w, column, row);
    windowPrint(w, shown);
}

// The player lookup under a one-line header; on a choice the work record
// gets his identity. True when a player was chosen.
bool choosePlayer(const char* header) {
    UpdateState& s = updateState();
    showTitleLine(header);
    const int chosen = playerLookup(s.player, kUpdateHelpTopic, LOOKUP_PRO);
    closeTitleLine();
    if (chosen != LOOKUP_CHOSEN) return false;
    // Only identity fields are copied; Elig_pos and Stats in the work record keep their earlier
    // contents. A caller that needs the stored record reads it with readChosenPlayer.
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
    // The read uses the position the seek leaves, so it is tried only after the seek has
    // succeeded.
    return seekPlayers(tables().player.id, s.work.Id) == 0 &&
           playerRecord(s.player, tables().player.id, RECORD_READ) == 0;
}

// The work record of a player being added: the placeholders and the next
// free Id. False (after an alert) when no Id is free.
bool startNewPlayer() {
    UpdateState& s = updateState();
    // Both names start as the mask, which marks them as not entered until the store hook replaces
    // them.
    copyText(s.work.Name, kNameMask);
    copyText(s.firstName, kNameMask);
    copyText(s.work.Ml_league, "2");
    copyText(s.work.Ml_team, "-1");
    // With "-1" as the position, addEligibilityForPosition would set no flag.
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
    // Writing a NUL over the comma ends the text there, so "SMITH, JR" becomes "SMITH" and the
    // joined name has a single comma.
    replaceChar(last, ',', 0);
    trimRight(last);
    // A longer last name is cut to 16 characters; with ", " that makes 18 and leaves no room for a
    // first name.
    last[kLastNameLimit] = 0;
    copyText(name, last);
    appendText(name, ", ");
    int length = textLength(name);
    // "SMITH, " takes 7 characters, so at most 11 of the first name follow. The NUL moves along
    // with each character and lands at index 18 at the latest.
    for (int i = 0; firstName[i] != 0 && length < kNameWidth; ++i) {
        name[length++] = firstName[i];
        name[length] = 0;
    }
    padText(name, ' ', kNameWidth, 1);
}

enum class FormEnd { Finished, Abandoned };

// The field where the form resumes after help, so that the position list comes up again.
constexpr int kLastAddField = kAddRows - 1;

// The Add Player form: the two names typed, then league, team and position
// picked. After the position one more key: Enter or Down finishes, F1 shows
// help and the position list again, any other key starts over at the last
// name.
FormEnd editNewPlayer(Window* w) {
    UpdateState& s = updateState();
    char masks[kAddRows][24];
    char picked[kAddRows][kPickItemSize] = {};
    FormField fields[kAddRows];
    for (int i = 0; i < kAddRows; ++i) {
        masks[i][0] = 0;
        padText(masks[i], '_', kAddMaskWidths[i], 1);
        // Each field starts as a pick whose text goes to its own picked buffer; the two names are
        // redirected to the update state just below.
        fields[i] = {kAddLabels[i], i + 1, masks[i], FieldKind::Pick, picked[i], sizeof picked[i]};
    }
    fields[0].kind = fields[1].kind = FieldKind::Text;
    fields[0].target = s.work.Name;
    fields[1].target = s.firstName;
    // One size serves both names, so work.Name must be at least as large as firstName.
    fields[0].size = fields[1].size = sizeof s.firstName;

    Form form{.window = w, .fields = fields, .count = kAddRows, .labelColumn = kAddLabelColumn,
              .valueColumn = kAddValueColumn, .helpTopic = kUpdateHelpTopic, .stopOnAbort = true};
    form.hooks.store = [&](int i, const char* text) {
        char edit[19];
        copyText(edit, text);
        trimRight(edit);
        upperCase(edit);
        // A name left empty counts as never entered.
        if (edit[0] == 0) copyText(edit, kNameMask);
        // The name goes straight into the shared update state, trimmed and in capitals, where
        // addPlayer reads it once the form is done.
        copyText(fields[i].target, edit, fields[i].size);
        // Padding leaves the placeholder as it is, since it already fills all 18 characters, so
        // the test for a name not entered still works.
        if (i == 0) padText(s.work.Name, ' ', kNameWidth, 1);
        showValue(w, kAddValueColumn, fields[i].row, kNameWidth, edit);
        windowShow(w);
    };
    // Returns Enter for a choice and Esc for a list left without one. The work record changes only
    // after a valid choice.
    form.hooks.pick = [&](int i) {
        char (&name)[kPickItemSize] = picked[i];
        if (i == 2) {
            const int league = pickLeague(name, kUpdateHelpTopic, 0);
            if (league < 0) return int(key::Esc);
            s.work.Ml_league[0] = char('0' + league);
            s.work.Ml_league[1] = 0;
        } else if (i == 3) {
            // The team list depends on the league just stored, so the league field has to come
            // before this one.
            const int team = pickProTeam(name, kUpdateHelpTopic, s.work.Ml_league);
            if (team < 0) return int(key::Esc);
            twoDigits(s.work.Ml_team, team);
        } else {
            const int position = pickFantasyPosition(name, kUpdateHelpTopic);
            // A position is also an index into the eligibility string, so only 0 to 10 is taken; 6
            // is stored as "06".
            if (position < 0 || position >= kPositionCount) return int(key::Esc);
            twoDigits(s.work.Ml_pos, position);
        }
        return int(key::Enter);
    };
    drawForm(form);
    windowShow(w);

    int first = 0;
    for (;;) {
        const int key = runForm(form, first);
        if (key == key::Esc || key == key::AltX) return FormEnd::Abandoned;
        // The form has returned after its last field, but nothing is accepted yet: this further
        // key decides between finishing, leaving and going round again.
        const int next = waitKey();
        if (next == key::Enter || next == key::Down) return FormEnd::Finished;
        if (next == key::Esc || next == key::AltX) return FormEnd::Abandoned;
        if (next == key::F1) {
            showHelp();
            first = kLastAddField;
        } else {
            // Starting over does not reset the work record; earlier entries stay until they are
            // typed or picked anew.
            first = 0;
        }
    }
}

}  // namespace

void addPlayer() {
    UpdateState& s = updateState();
    Window* w = openUpdateForm(kAddRows, kAddTitle);
    if (w == nullptr) return;
    if (!startNewPlayer()) return;
    // The block cursor stays through the key after the last field too.
    const uint16_t cursor = w->flags & WIN_CURSOR_BITS;
    windowSetCursor(w, WIN_CURSOR_BLOCK);
    const FormEnd end = editNewPlayer(w);
    // Put back before the questions and the eligibility screen that may follow.
    windowSetCursor(w, cursor);

    // The tests run from left to right, so the question appears only when the form was finished
    // and both names were entered.
    if (end == FormEnd::Finished && compareText(s.work.Name, kNameMask) != 0 &&
        compareText(s.firstName, kNameMask) != 0 && askYesNo(kAddQuestion) == 0) {
        char name[19];
        joinName(name, s.work.Name, s.firstName);
        copyText(s.work.Name, name);
        // The result is not needed: if nothing is marked, Elig_pos keeps the all-'0' text from
        // startNewPlayer. The flags of his own position must be added afterwards, because a stored
        // edit replaces the whole string.
        editEligibility(true);
        addEligibilityForPosition(s.work.Elig_pos, s.work.Ml_pos);
        insertNewPlayer(s.work);
    }
    // insertNewPlayer leaves its progress window up, so it is closed here.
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
    // Brackets and bars structure an alert text, so the name is made fit for one before it is put
    // into the question.
    alertSafeText(name, kAlertNameColumns, safe, sizeof safe);
    char question[96];
    copyText(question, kDeleteStart);
    appendText(question, safe);
    appendText(question, kDeleteEnd);
    // Anything but Yes, Esc included, keeps the player.
    if (alert(kUpdateHelpTopic, question) != kDeleteYes) return;
    // Looks the player up again by Id, so that the delete applies to his record; if he is not
    // found, nothing is deleted.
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

    // Two picks: a league, then one of its teams. Each shows the name
    // chosen; nothing shows before.
    char leagueMask[kLeagueWidth + 1] = {}, teamMask[kTeamWidth + 1] = {};
    padText(leagueMask, '_', kLeagueWidth, 1);
    padText(teamMask, '_', kTeamWidth, 1);
    const FormField fields[2] = {{kNewLeague, 2, leagueMask, FieldKind::Pick},
                                 {kNewTeam, 3, teamMask, FieldKind::Pick}};
    char picked[2][kPickItemSize] = {};
    // Passed to the team list as the league and later copied into the record, so it is kept as
    // text.
    char leagueDigit[2] = {'0', 0};
    int team = -1;
    Form form{.window = w, .fields = fields, .count = 2, .labelColumn = kChangeLabelColumn,
              .valueColumn = kChangeValueColumn, .helpTopic = kUpdateHelpTopic};
    form.hooks.show = [&](int i) {
        windowGoto(w, kChangeValueColumn, fields[i].row);
        windowPrint(w, picked[i]);
    };
    form.hooks.pick = [&](int i) {
        // The list writes into a local buffer, so leaving it without a choice does not disturb the
        // name already shown.
        char chosenName[kPickItemSize];
        if (i == 0) {
            const int league = pickLeague(chosenName, kUpdateHelpTopic, 0);
            if (league < 0) return int(key::Esc);
            // Only 1 gives "1"; any other league number gives "0".
            leagueDigit[0] = char('0' + (league == 1 ? 1 : 0));
        } else {
            team = pickProTeam(chosenName, kUpdateHelpTopic, leagueDigit);
            // The number must fit the two digits of Ml_team.
            if (team < 0 || team > 99) return int(key::Esc);
        }
        copyText(picked[i], chosenName);
        return int(key::Enter);
    };
    drawForm(form);
    windowShow(w);

    // The stored record is read last, after the confirmation. Only team and league are then
    // changed in it, so the update writes the other fields back as they were.
    if (runForm(form) == key::Enter && askYesNo(kChangeQuestion) == 0 && readChosenPlayer()) {
        twoDigits(s.player.Ml_team, team);
        copyText(s.player.Ml_league, leagueDigit);
        playerRecord(s.player, tables().player.id, RECORD_UPDATE);
    }
    windowClose(w);
}

void setEligiblePositions() {
    UpdateState& s = updateState();
    if (!choosePlayer(kEligibleHeader)) return;
    if (!readChosenPlayer()) return;
    // editEligibility works on the work record, so the stored flags are brought there first and
    // copied back only after a save.
    copyText(s.work.Elig_pos, s.player.Elig_pos);
    // Declined, abandoned or without any position marked, the stored record stays as it is.
    if (editEligibility(false) != ENTRY_STORED) return;
    copyText(s.player.Elig_pos, s.work.Elig_pos);
    // Finds the record again after the screen, so that the update goes to this player.
    if (seekPlayers(tables().player.id, s.work.Id) == 0)
        playerRecord(s.player, tables().player.id, RECORD_UPDATE);
}

int editEligibility(bool newMode) {
    UpdateState& s = updateState();
    char flags[kEligibilitySize];
    // The edit runs on a copy, so leaving the screen keeps Elig_pos unchanged. A new player starts
    // with no flags, whatever the work record holds.
    copyText(flags, newMode ? kNoEligibility : s.work.Elig_pos);
    // Fills a short string up to 11 characters, so that every field below has a flag to read and
    // write.
    padText(flags, '0', kPositionCount, 1);

    Window* w = openUpdateForm(kEligibleRows, kEligibleTitle);
    if (w == nullptr) return ENTRY_NONE;
    char name[19];
    copyText(name, s.work.Name);
    trimRight(name);
    writeCentred(w, 1, name);
    // The title used a trimmed copy; the name in the work record itself is kept at its full 18
    // characters.
    padText(s.work.Name, ' ', kNameWidth, 1);
    char labels[kPositionCount][24];
    FormField fields[kPositionCount];
    for (int k = 0; k < kPositionCount; ++k) {
        copyText(labels[k], fantasyPositionNames[k]);
        appendText(labels[k], ":");
        // Field k stands for position k, which lets the hooks use the field number as an index
        // into flags. The rows run from 3 to 13, the last row of the form.
        fields[k] = {labels[k], kEligibleFirstRow + k, "_", FieldKind::YesNo};
    }
    auto yesNo = [&](int k) { return flags[k] == '1' ? "Y" : "N"; };
    Form form{.window = w, .fields = fields, .count = kPositionCount,
              .labelColumn = kEligibleNameColumn, .valueColumn = kEligibleValueColumn,
              .helpTopic = kUpdateHelpTopic, .lastNeedsEnter = true, .stopOnAbort = true};
    form.hooks.load = [&](int k, char* text, std::size_t size) { copyText(text, yesNo(k), size); };
    // Only Y sets a flag; any other text clears it.
    form.hooks.store = [&](int k, const char* text) { flags[k] = text[0] == 'Y' ? '1' : '0'; };
    form.hooks.show = [&](int k) {
        windowGoto(w, kEligibleValueColumn, fields[k].row);
        windowPrint(w, yesNo(k));
    };
    drawForm(form);
    windowShow(w);
    const int key = runForm(form);

    int result = ENTRY_NONE;
    // Esc counts as finishing here; only Alt-X abandons. With every flag at N nothing is stored
    // and no question is asked, and the caller gets ENTRY_NONE.
    if (key != key::AltX && compareText(flags, kNoEligibility) != 0) {
        // A new player skips the question, because addPlayer has already asked whether to add him.
        if (newMode || askYesNo(kEligibleQuestion) == 0) {
            copyText(s.work.Elig_pos, flags);
            result = ENTRY_STORED;
        } else {
            result = ENTRY_DECLINED;
        }
    }
    windowClose(w);
    return result;
}
