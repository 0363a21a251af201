// Fantasy team maintenance: the menu, the team form and the four actions.
#include "league/fantasy_team_screens.h"

#include <cstddef>

#include "db/record_file.h"
#include "pick/pick_list.h"
#include "store/league_files.h"
#include "store/player_maintenance.h"
#include "ui/action_menu.h"
#include "ui/alert.h"
#include "ui/damaged_file_alert.h"
#include "ui/environment_settings.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/standard_windows.h"
#include "ui/text.h"
#include "ui/window.h"

namespace {

// --------------------------------------------------------------- texts
const char* const kMenuTitle = " Maintain Fantasy Teams ";
const char* const kMenuItems[] = {
    "1. Change an existing team  ",
    "2. Add a team to the DB     ",
    "3. Delete a team from the DB",
    "4. Destroy OLD FL Team DB   ",
    "X. Exit this function       ",
};
const int16_t kMenuHotKeys[] = {'1', '2', '3', '4', 'X', -1};

const char* const kAddTitle = " Add a Fantasy Team ";
const char* const kChangeTitle = " Change a Fantasy Team ";
const char* const kDeleteTitle = " Delete a Fantasy Team ";
const char* const kTeamToChange = "Fantasy Team to CHANGE:";
const char* const kTeamToDelete = "Fantasy Team to DELETE:";
const char* const kSaveNew = "Save the NEW|Fantasy Team?";
const char* const kSaveChanges = "Save these changes?";
const char* const kDeleteQuestion = "Delete this team?";

const char* const kNoLeague = "[Fantasy League MUST be set-up first!][Sorry]";
const char* const kTooMany = "[Can't add another Fantasy Team!|Already at maximum number.][Sorry]";
const char* const kSaveNewFailed = "[File problems saving new Fantasy Team][Sorry]";
const char* const kNoneToChange = "[No Fantasy Team to change!][Ok]";
const char* const kSaveChangeFailed = "[File problems saving changed Fantasy Team][Sorry]";
const char* const kNoneToDelete = "[No Fantasy Team to delete!][Ok]";
const char* const kSaveDeleteFailed = "[File problems saving deleted Fantasy Team][Sorry]";
const char* const kNoFileToDestroy = "[No Fantasy Team Database to delete!][Ok]";
const char* const kCaution =
    "[CAUTION!|This function will DESTROY|any existing Fantasy Team(s)!][Exit|Continue]";
const char* const kAreYouSure =
    "[Are you absolutely sure|you want to DESTROY your Fantasy Team(s)!][No|Yes]";

// --------------------------------------------------------------- form
// One row of the form: its prompt, its mask, how it is edited and where
// its value lives in the record (with the size of that text).
struct TeamField {
    const char* prompt;
    const char* mask;
    FieldKind kind;
    char* (*value)(FantasyTeam&);
    std::size_t size;
};

const char* const kTextMask = "____________________";

const TeamField kFields[] = {
    {"Team name:", kTextMask, FieldKind::Text, [](FantasyTeam& t) { return t.name; }, 21},
    {"Team name:", kTextMask, FieldKind::Text, [](FantasyTeam& t) { return t.name2; }, 21},
    {"Owner's name:", kTextMask, FieldKind::Text, [](FantasyTeam& t) { return t.owner; }, 21},
    {"Owner's name:", kTextMask, FieldKind::Text, [](FantasyTeam& t) { return t.owner2; }, 21},
    {"Address:", kTextMask, FieldKind::Text, [](FantasyTeam& t) { return t.address; }, 21},
    {"Address:", kTextMask, FieldKind::Text, [](FantasyTeam& t) { return t.address2; }, 21},
    {"City:", kTextMask, FieldKind::Text, [](FantasyTeam& t) { return t.city; }, 21},
    {"State:", "__", FieldKind::Text, [](FantasyTeam& t) { return t.state; }, 3},
    {"Zipcode:", "_____-____", FieldKind::Zip, [](FantasyTeam& t) { return t.zip; }, 10},
    {"Telephone:", "(___)___-____", FieldKind::Phone, [](FantasyTeam& t) { return t.phone; }, 11},
};
constexpr int kFormRows = 10;
static_assert(sizeof kFields / sizeof kFields[0] == kFormRows);

constexpr int kPromptColumn = 1;
constexpr int kValueColumn = 23;
// Up never goes above this field: the first team-name line is edited only
// when the form opens.
constexpr int kFirstRevisitedField = 1;

// The module's state: the salary cap of the league, kept by the menu for
// the add action.
struct TeamMaintenanceState {
    int16_t salaryCap = 0;
};
TeamMaintenanceState state;

Window* form() { return standardWindow(formWindow); }

// `count` characters of `text` (fewer when it ends first) at (column, row).
void writePart(Window* w, int column, int row, const char* text, int count) {
    char part[21];
    int i = 0;
    for (; i < count && i < 20 && text[i] != 0; ++i) part[i] = text[i];
    part[i] = 0;
    windowGoto(w, column, row);
    windowPrint(w, part);
}

int textWidth(const char* text) {
    int n = 0;
    while (text[n] != 0) ++n;
    return n;
}

// The number of records in flteams.db, or -1 when it cannot be counted.
int teamCount() {
    int16_t count = 0;
    if (recordCount(kTeamFileName, count) != LEAGUE_FILE_OK) return -1;
    return count;
}

// Pick a team listed in flteams.db and load it by the number chosen (the
// picker reads every record on its way). False when the user left the list
// or the record cannot be read.
bool pickAndLoad(FantasyTeam& team) {
    char name[kPickItemSize];
    const int chosen = pickFantasyTeam(name, kTeamHelpTopic);
    if (chosen < 0 || chosen >= kMaxFantasyTeams) return false;
    team.number = int16_t(chosen);
    if (loadTeam(team) != LEAGUE_FILE_OK) return false;
    // The record decides where it is saved again, whatever its number says.
    team.number = int16_t(chosen);
    return true;
}

// formWindow with one line asking which team, shown.
void askWhichTeam(const char* title, const char* question) {
    drawTeamForm(title, 1, false);
    writeCentred(form(), 1, question);
    windowShow(form());
}

void (*const kActions[])() = {
    changeTeam, [] { addTeam(state.salaryCap); }, deleteTeam, [] { destroyTeams(true); }};

}  // namespace

int16_t teamMenu() {
    LeagueSettings league;
    if (const int status = loadLeague(league); status != LEAGUE_FILE_OK) {
        if (status == LEAGUE_FILE_FAILED) damagedFileAlert(kLeagueFileName, true);
        else alert(kTeamHelpTopic, kNoLeague);
        return 0;
    }
    if (checkLeagueFile(kTeamFileName, kFantasyTeamRecordLength, false) == LEAGUE_FILE_FAILED) {
        damagedFileAlert(kTeamFileName, true);
        return 0;
    }
    state.salaryCap = league.unitsSalaryCap;
    const ActionMenu menu{kMenuTitle, kMenuItems, kMenuHotKeys, 5, kTeamHelpTopic, kActions};
    return runActionMenu(menu);
}

void setTeamDefaults(FantasyTeam& team, int16_t salaryCap) {
    setNewTeam(team, team.number, salaryCap);
}

void drawTeamForm(const char* title, int rows, bool prompts) {
    Window* w = form();
    if (w == nullptr) return;
    prepareCentredWindow(formWindow, rows + 4, title);
    if (!prompts) return;
    for (int i = 0; i < kFormRows; ++i) {
        windowGoto(w, kPromptColumn, i + 1);
        windowPrint(w, kFields[i].prompt);
        windowGoto(w, kValueColumn, i + 1);
        windowPrint(w, kFields[i].mask);
    }
}

void showTeam(const FantasyTeam& team) {
    Window* w = form();
    if (w == nullptr) return;
    FantasyTeam shown = team;
    for (int row = 1; row <= 8; ++row) {
        char text[21];
        copyText(text, kFields[row - 1].value(shown), kFields[row - 1].size);
        trimRight(text);
        windowGoto(w, kValueColumn, row);
        windowPrint(w, text);
    }
    char zip[10];
    copyText(zip, team.zip);  // cut after 9 characters
    writePart(w, kValueColumn, 9, zip, 5);
    if (textWidth(zip) > 5) writePart(w, kValueColumn + 6, 9, zip + 5, 4);
    char phone[11];
    copyText(phone, team.phone);  // cut after 10 characters
    const int digits = textWidth(phone);
    writePart(w, kValueColumn + 1, 10, phone, 3);
    if (digits > 3) writePart(w, kValueColumn + 5, 10, phone + 3, 3);
    if (digits > 6) writePart(w, kValueColumn + 9, 10, phone + 6, 4);
    windowShow(w);
}

int editTeam(FantasyTeam& team, const char* title) {
    Window* w = form();
    if (w == nullptr) return key::Esc;
    drawTeamForm(title, kFormRows, true);
    showTeam(team);
    FormField fields[kFormRows];
    for (int i = 0; i < kFormRows; ++i) {
        const TeamField& f = kFields[i];
        fields[i] = {f.prompt, i + 1, f.mask, f.kind, f.value(team), f.size};
    }
    Form teamForm{.window = w, .fields = fields, .count = kFormRows, .labelColumn = kPromptColumn,
                  .valueColumn = kValueColumn, .helpTopic = kTeamHelpTopic,
                  .upStop = kFirstRevisitedField};
    return runForm(teamForm);
}

void addTeam(int16_t salaryCap) {
    const int count = teamCount();
    if (count >= kMaxFantasyTeams) {
        alert(kTeamHelpTopic, kTooMany);
        return;
    }
    // A file that is there but cannot be counted is never removed below.
    const bool fileExisted = probePath(kTeamFileName) == PATH_FILE;
    FantasyTeam team;
    team.number = int16_t(count < 0 ? 0 : count);
    setTeamDefaults(team, salaryCap);

    const int key = editTeam(team, kAddTitle);
    if (key != key::Esc && key != key::AltX && askYesNo(kSaveNew) == 0 &&
        saveTeam(team) != LEAGUE_FILE_OK) {
        // No half-written team 0 stays behind in a file this add began.
        if (team.number == 0 && !fileExisted) destroyTeams(false);
        alert(kTeamHelpTopic, kSaveNewFailed);
    }
    windowClose(form());
}

void changeTeam() {
    if (teamCount() < 0) {
        alert(kTeamHelpTopic, kNoneToChange);
        return;
    }
    askWhichTeam(kChangeTitle, kTeamToChange);
    FantasyTeam team;
    bool abandoned = !pickAndLoad(team);
    // Escape in the form still leads to the question; only Alt-X abandons.
    if (!abandoned) abandoned = editTeam(team, kChangeTitle) == key::AltX;
    if (!abandoned && askYesNo(kSaveChanges) == 0 && saveTeam(team) != LEAGUE_FILE_OK)
        alert(kTeamHelpTopic, kSaveChangeFailed);
    windowClose(form());
}

void deleteTeam() {
    if (teamCount() < 0) {
        alert(kTeamHelpTopic, kNoneToDelete);
        return;
    }
    askWhichTeam(kDeleteTitle, kTeamToDelete);
    FantasyTeam team;
    if (pickAndLoad(team)) {
        drawTeamForm(kDeleteTitle, kFormRows, true);
        showTeam(team);
        if (askYesNo(kDeleteQuestion) == 0) {
            team.deleted = 1;
            const int count = teamCount();
            // The last record goes with its file; a file that will not go
            // keeps the team, as a failed save does.
            const bool stored =
                count >= 0 && count <= 1 ? destroyTeams(false) : saveTeam(team) == LEAGUE_FILE_OK;
            if (!stored) {
                alert(kTeamHelpTopic, kSaveDeleteFailed);
                team.deleted = 0;
            }
            if (team.deleted == 1) releaseTeamPlayers(team.number);
        }
    }
    windowClose(form());
}

bool destroyTeams(bool ask) {
    char path[kPathFieldSize + 16];
    copyText(path, environment().homeDirectory);
    appendText(path, kTeamFileName);
    if (ask) {
        if (probePath(path) != PATH_FILE) {
            alert(kTeamHelpTopic, kNoFileToDestroy);
            return false;
        }
        // Only the second button goes on; a box that could not be shown
        // counts as the first.
        if (alert(kTeamHelpTopic, kCaution) != ALERT_SECOND) return false;
        if (alert(kTeamHelpTopic, kAreYouSure) != ALERT_SECOND) return false;
    }
    return db::RecordFile::removeFile(path) == 0 && probePath(path) != PATH_FILE;
}
