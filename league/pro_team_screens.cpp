// Professional team maintenance: the menu, the form and its two actions.
#include "league/pro_team_screens.h"

#include "league/league_field.h"
#include "pick/pick_list.h"
#include "store/league_files.h"
#include "ui/action_menu.h"
#include "ui/alert.h"
#include "ui/damaged_file_alert.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/standard_windows.h"
#include "ui/text.h"
#include "ui/window.h"

namespace {

// Changes and adds club records through one small form. The menu opens only if the club file can
// be counted; each action then fills a working ProTeam, lets the form edit it in place, and saves
// it after a Yes. The two-digit number in the record decides where it is stored: a new club takes
// the record count, an existing one its choice from the pick list. Both actions share formWindow
// and close it themselves, since the form leaves it open.
constexpr int kHelpTopic = 5;

// --------------------------------------------------------------- texts
const char* const kMenuTitle = " Maintain Professional Teams ";
const char* const kMenuItems[] = {
    "1. Change an existing team  ",
    "2. Add a team to the DB     ",
    "X. Exit this function       ",
};
// One key for each item in the same order, ended by -1.
const int16_t kMenuHotKeys[] = {'1', '2', 'X', -1};

const char* const kAddTitle = " Add a Professional Team ";
const char* const kChangeTitle = " Change a Professional Team ";
const char* const kTeamToChange = "Professional Team to CHANGE:";
const char* const kSaveNew = "Save the NEW|Professional Team?";
const char* const kSaveChanges = "Save these changes?";
const char* const kAddedAbbreviation = "XXX";

const char* const kNoFileAtEntry = "[Can't Find Professional Team DB|'mlteams.db'.][Sorry]";
const char* const kNoFileToAdd = "[Can't Find Professional Teams DB|'mlteams.db'.][Sorry]";
const char* const kTooMany = "[Can't add another Professional Team!|Already at maximum number.][Sorry]";
const char* const kSaveNewFailed = "[File problems saving new Professional Team][Sorry]";
const char* const kSaveChangeFailed = "[File problems saving changed Professional Team][Sorry]";

// --------------------------------------------------------------- form
constexpr int kPromptColumn = 1;
constexpr int kValueColumn = 23;
// Index of the "League:" line in the form's field table; the show hook uses it to tell that line
// from the plain text ones.
constexpr int kLeagueField = 2;
constexpr int kFormRows = 3;
const char* const kTextMask = "____________________";

Window* form() { return standardWindow(formWindow); }

// A club number 0-99 as its two-digit text.
void setNumber(ProTeam& team, int number) {
    // 7 gives "07" and 42 gives "42". 100 would wrap to "00", another club's number, so callers
    // must stay within 0-99.
    team.number[0] = char('0' + number / 10 % 10);
    team.number[1] = char('0' + number % 10);
    team.number[2] = 0;
}

// Anything but '1' counts as league 0, so an odd stored text still gives a valid index.
int leagueIndex(const ProTeam& team) { return team.league[0] == '1' ? 1 : 0; }

// The number of the next club, or -1 (the alert already shown) when none
// may be added.
int nextClubNumber() {
    int16_t count = 0;
    if (const int status = recordCount(kProTeamFileName, count); status != LEAGUE_FILE_OK) {
        if (status == LEAGUE_FILE_FAILED) damagedFileAlert(kProTeamFileName, false);
        else alert(kHelpTopic, kNoFileToAdd);
        return -1;
    }
    if (count >= kMaxProTeams) {
        alert(kHelpTopic, kTooMany);
        return -1;
    }
    // Clubs are numbered from 0, so the count is the next free number: with 28 clubs, 0 to 27 are
    // taken and the new one is 28.
    return count;
}

// In menu order; Exit has no entry.
void (*const kActions[])() = {changeProfessionalTeam, addProfessionalTeam};

}  // namespace

int16_t proTeamMenu() {
    int16_t count = 0;
    if (const int status = recordCount(kProTeamFileName, count); status == LEAGUE_FILE_FAILED) {
        // Damaged is not missing: the program goes on, the file untouched.
        damagedFileAlert(kProTeamFileName, false);
        return 0;
    } else if (status != LEAGUE_FILE_OK) {
        alert(kHelpTopic, kNoFileAtEntry);
        // Set only when the file is not merely damaged, since this code ends the program.
        setFatalCode(kFatalMissingFile);
        return 0;
    }
    const ActionMenu menu{kMenuTitle, kMenuItems, kMenuHotKeys, 3, kHelpTopic, kActions};
    return runActionMenu(menu);
}

int editProfessionalTeam(ProTeam& team, const char* title) {
    Window* w = form();
    if (w == nullptr) return key::Esc;
    // The text fields point into `team` with their sizes, so typing changes the caller's record
    // directly. The league has no buffer here and goes through the hooks below.
    const FormField fields[kFormRows] = {
        {"Team's city:", 1, kTextMask, FieldKind::Text, team.city, sizeof team.city},
        {"Nick name:", 2, kTextMask, FieldKind::Text, team.nickname, sizeof team.nickname},
        {"League:", 3, kLeagueFieldMask, FieldKind::Pick},
    };
    Form f{.window = w, .fields = fields, .count = kFormRows, .labelColumn = kPromptColumn,
           .valueColumn = kValueColumn, .helpTopic = kHelpTopic};
    f.hooks.show = [&](int i) {
        if (i == kLeagueField)
            showLeagueField(w, kValueColumn, fields[i].row, leagueIndex(team), 0);
        else
            showPlainFormField(f, i);
    };
    f.hooks.pick = [&](int) {
        // The list works on an index while the record holds a digit as text, so it is converted
        // here and turned back on Enter: index 1 is stored as "1". Any other key leaves the record
        // alone.
        int league = leagueIndex(team);
        const int key = pickLeagueChoice(kHelpTopic, 0, league);
        if (key == key::Enter) {
            team.league[0] = char('0' + league);
            team.league[1] = 0;
        }
        return key;
    };
    prepareCentredWindow(formWindow, kFormRows + 4, title);
    drawForm(f);
    windowShow(w);
    return runForm(f);
}

void addProfessionalTeam() {
    const int number = nextClubNumber();
    // nextClubNumber has already told the user why.
    if (number < 0) return;
    ProTeam team;
    copyText(team.city, "_");
    copyText(team.nickname, "_");
    copyText(team.abbreviation, "_");
    copyText(team.league, "0");
    team.reserved = 0;
    setNumber(team, number);

    const int key = editProfessionalTeam(team, kAddTitle);
    // Esc drops a new club without a question, unlike in changeProfessionalTeam, where only Alt-X
    // does.
    if (key != key::AltX && key != key::Esc && askYesNo(kSaveNew) == 0) {
        copyText(team.abbreviation, kAddedAbbreviation);
        if (saveProTeam(team) != LEAGUE_FILE_OK) alert(kHelpTopic, kSaveNewFailed);
    }
    windowClose(form());
}

void changeProfessionalTeam() {
    Window* w = form();
    if (w == nullptr) return;
    // The same window first carries the prompt above the pick list and is prepared again when the
    // form opens.
    prepareCentredWindow(formWindow, 5, kChangeTitle);
    writeCentred(w, 1, kTeamToChange);
    windowShow(w);

    char nickname[kPickItemSize];
    const int chosen = pickProTeam(nickname, kHelpTopic, "2");
    // Negative results mean the list was left without a choice; above 99 the number would not fit
    // its two digits.
    bool abandoned = chosen < 0 || chosen > 99;
    ProTeam team;
    if (!abandoned) {
        // The number has to be in place before loading, as it tells loadProTeam which record to
        // read.
        setNumber(team, chosen);
        abandoned = loadProTeam(team) != LEAGUE_FILE_OK;
        // The record decides where it is saved again, whatever its text says.
        setNumber(team, chosen);
    }
    // After Esc the edits made so far are kept and the save question still follows.
    if (!abandoned) abandoned = editProfessionalTeam(team, kChangeTitle) == key::AltX;
    if (!abandoned && askYesNo(kSaveChanges) == 0 && saveProTeam(team) != LEAGUE_FILE_OK)
        alert(kHelpTopic, kSaveChangeFailed);
    // Reached by every path once the window is open, abandoned or not.
    windowClose(w);
}
