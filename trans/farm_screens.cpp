// The farm menu and the add and delete dialogues.
#include "trans/farm_screens.h"

#include "pick/pick_list.h"
#include "store/farm_players.h"
#include "store/league_files.h"
#include "store/league_names.h"
#include "store/tables.h"
#include "trans/transaction_state.h"
#include "ui/action_menu.h"
#include "ui/alert.h"
#include "ui/alert_text.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/standard_windows.h"
#include "ui/text.h"

namespace {

const char* const kMenuTitle = " Maintain Farm System ";
constexpr int kMenuItemCount = 3;
const char* const kMenuItems[kMenuItemCount] = {
    "1. Add a player        ",
    "2. Delete a player     ",
    "X. Exit this function  ",
};
// In the order of kMenuItems, with -1 as the end mark.
const int16_t kMenuHotKeys[kMenuItemCount + 1] = {'1', '2', 'X', -1};

const char* const kAddTitle = " Add a Farm Player";
const char* const kDeleteTitle = " Delete a Farm Player ";
const char* const kSaveQuestion = "Save this transaction?";
const char* const kDeleteQuestion = "Delete this player?";
const char* const kTeamUnreadable = "[Problem reading Fantasy Team DB!][Sorry]";
const char* const kNoIdLeft = "[No Farm Id is left!|The Farm DB is full.][Sorry]";
const char* const kNameMask = "__________________";
const char* const kProTeamMask = "____________________";
const char* const kPositionMask = "__________________";
constexpr int kNameWidth = 18;
constexpr int kFormTop = 6;
constexpr int kFormHeight = 10;
constexpr int kAlertColumns = 40;

// The first button of a question has index 0.
constexpr int kYes = 0;

// The team whose farm is open, and what the visit changed.
struct FarmVisit {
    FantasyTeam team;
    int changes = 0;
};
// Kept at file level because the menu calls its actions without arguments; farmMenu fills it
// before the menu runs.
FarmVisit visit;

// These values index kFields, so both must keep the same order.
enum FarmLine { LINE_LAST_NAME, LINE_FIRST_NAME, LINE_PRO_TEAM, LINE_POSITION };
const FormField kFields[4] = {
    {"Last name:", 3, kNameMask, FieldKind::Text},
    {"First name:", 4, kNameMask, FieldKind::Text},
    {"Pro Team:", 5, kProTeamMask, FieldKind::Pick},
    {"Position:", 6, kPositionMask, FieldKind::Pick},
};

// A farm record's value of one line, as the form shows it.
void shownValue(const FarmRecord& farm, int line, char (&text)[24]) {
    text[0] = 0;
    if (line == LINE_LAST_NAME || line == LINE_FIRST_NAME) {
        copyText(text, line == LINE_LAST_NAME ? farm.Lname : farm.Fname);
        trimRight(text);
    } else if (line == LINE_PRO_TEAM) {
        ProTeam pro;
        copyText(pro.number, farm.Ml_team);
        if (textToInt(farm.Ml_team) >= 0 && loadProTeam(pro) == LEAGUE_FILE_OK)
            copyText(text, pro.nickname);
    } else {
        const int pos = textToInt(farm.Ml_pos);
        if (farm.Ml_pos[0] != '-' && pos >= 0 && pos < kFantasyPositionCount)
            copyText(text, fantasyPositionNames[pos]);
    }
}

// The farm form for `farm`: the team's name, the four lines and their values.
Form farmForm(FarmRecord& farm, const char* title) {
    // Closed before it is prepared again, because the delete dialogue calls this once for each
    // record it offers.
    Window* w = standardWindow(formWindow);
    if (w != nullptr) windowClose(w);
    prepareWindow(formWindow, kFormTop, kFormHeight, title);
    Form f;
    f.window = w;
    f.fields = kFields;
    f.count = 4;
    f.labelColumn = 1;
    f.valueColumn = 17;
    f.helpTopic = kTransHelpTopic;
    // The hook holds a reference to the record, so the record must outlive the form; in return the
    // form shows each change made to it.
    f.hooks.show = [w, &farm](int line) {
        windowGoto(w, 17, kFields[line].row);
        // The mask goes first to wipe the old value, otherwise a shorter one would leave the end
        // of a longer one standing.
        windowPrint(w, kFields[line].mask);
        char text[24];
        shownValue(farm, line, text);
        windowGoto(w, 17, kFields[line].row);
        windowPrint(w, text);
    };
    // The form comes back without a window, and the add dialogue checks for that before running
    // it.
    if (w == nullptr) return f;
    writeCentred(w, 1, visit.team.name);
    drawForm(f);
    windowShow(w);
    return f;
}

void closeFarmForm() {
    if (Window* w = standardWindow(formWindow)) windowClose(w);
}

int addPlayerScreen() {
    FarmRecord farm{};
    // The id is obtained before the form opens, so nobody fills in a player who could not be
    // stored.
    if (!nextFarmId(farm.Id)) {
        alert(kTransHelpTopic, kNoIdLeft);
        return 0;
    }
    // Starting values for a line not filled in: an underscore for a name, -1 for no team or
    // position.
    copyText(farm.Lname, "_");
    copyText(farm.Fname, "_");
    copyText(farm.Ml_team, "-1");
    copyText(farm.Ml_pos, "-1");
    // Team 3 is written as "03", the same form the delete dialogue searches for.
    twoDigits(visit.team.number, farm.Fl_team);

    Form f = farmForm(farm, kAddTitle);
    if (f.window == nullptr) return 0;
    // These hooks are set after farmForm has returned because they refer to this function's own
    // form.
    f.hooks.load = [&farm](int line, char* text, std::size_t size) {
        copyText(text, line == LINE_LAST_NAME ? farm.Lname : farm.Fname, size);
    };
    // The typed name is normalised before it is kept and drawn again: "Smith  " becomes "SMITH".
    f.hooks.store = [&farm, &f](int line, const char* text) {
        char* target = line == LINE_LAST_NAME ? farm.Lname : farm.Fname;
        copyText(target, text, sizeof farm.Lname);
        trimRight(target);
        upperCase(target);
        showFormField(f, line);
    };
    f.hooks.pick = [&farm, &f](int line) {
        char name[25];
        if (line == LINE_PRO_TEAM) {
            const int pro = pickProTeam(name, kTransHelpTopic, "2");
            // A negative pick means nothing was chosen; the record keeps its old value and the
            // form receives Esc.
            if (pro < 0) return int(key::Esc);
            twoDigits(pro, farm.Ml_team);
            return int(key::Enter);
        }
        const int pos = pickFantasyPosition(name, kTransHelpTopic);
        if (pos < 0) return int(key::Esc);
        twoDigits(pos, farm.Ml_pos);
        // The new value and the form are drawn again before the next key is read, and that key is
        // handed to the form as the result of the pick.
        showFormField(f, line);
        windowShow(f.window);
        return waitKey();
    };
    f.upStop = LINE_LAST_NAME;
    const int key = runForm(f);
    int result = 0;
    // Esc and Alt+X leave without the question, so nothing is saved.
    if (key != key::Esc && key != key::AltX && askYesNo(kSaveQuestion) == kYes) {
        // Names are stored filled with blanks to 18 characters; shownValue trims them again.
        padText(farm.Lname, ' ', kNameWidth, 1);
        padText(farm.Fname, ' ', kNameWidth, 1);
        if (addFarmPlayer(farm) == 0) result = 1;
    }
    closeFarmForm();
    return result;
}

int deletePlayerScreen() {
    FarmTable& t = tables().farm;
    char team[3];
    twoDigits(visit.team.number, team);
    // A table that is not open and a team without farm players get the same message.
    if (t.table == nullptr || seekMatching(t.table, t.flTeam, team) != 0) {
        char name[48];
        // Brackets and bars shape an alert's text, so the team name is converted before it is put
        // between them.
        alertSafeText(visit.team.name, kAlertColumns, name, sizeof name);
        char text[120] = "[No players listed in Farm DB|for ";
        appendText(text, name);
        appendText(text, "][Sorry]");
        alert(kTransHelpTopic, text);
        return 0;
    }
    int result = 0;
    // Offers the team's records one after another; any answer but Yes moves to the next. The loop
    // ends after a Yes, at the last match, at a failed read or when the program was asked to
    // abort.
    do {
        FarmRecord farm{};
        if (farmRecord(farm, t.flTeam, RECORD_READ) != 0) break;
        farmForm(farm, kDeleteTitle);
        if (askYesNo(kDeleteQuestion) == kYes) {
            // Counts as a change just when the delete succeeded, though a failed one ends the loop
            // as well.
            if (deleteFarmPlayer(farm) == 0) result = 1;
            break;
        }
    } while (fatalCode() != kFatalAbort && nextMatching(t.table, t.flTeam, team) == 0);
    closeFarmForm();
    return result;
}

void addAction() { visit.changes += addPlayerScreen(); }
void deleteAction() { visit.changes += deletePlayerScreen(); }
// In the order of the first two menu items; the exit entry has no action, hence one fewer than the
// items.
void (*const kMenuActions[kMenuItemCount - 1])() = {addAction, deleteAction};

}  // namespace

int farmMenu(int team) {
    // Starts a new visit with no changes, so the count returned does not include an earlier one.
    visit = FarmVisit{};
    visit.team.number = int16_t(team);
    if (team < 0 || loadTeam(visit.team) != LEAGUE_FILE_OK) {
        alert(kTransHelpTopic, kTeamUnreadable);
        return 0;
    }
    trimRight(visit.team.name);  // shown centred and put into an alert
    const ActionMenu menu{kMenuTitle, kMenuItems, kMenuHotKeys, kMenuItemCount, kTransHelpTopic,
                          kMenuActions};
    runActionMenu(menu, MENU_NO_ENVIRONMENT);
    return visit.changes;
}
