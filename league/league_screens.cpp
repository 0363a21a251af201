// Fantasy league maintenance: the menu, the three actions and the four
// form screens, each screen a table of fields run by one form loop.
#include "league/league_screens.h"

#include <cstdio>

#include "db/record_file.h"
#include "league/league_field.h"
#include "pick/pick_list.h"
#include "store/dates.h"
#include "store/league_files.h"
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
const char* const kSubtitles[kLeagueScreenCount] = {
    " Maintain Fantasy Leagues ",
    " Number of Players per Position ",
    " Batting Statistics to Use ",
    " Pitching Statistics to Use ",
};
// The items, kMenuHotKeys and kActions are matched by position, so they must be changed together.
const char* const kMenuItems[] = {
    "1. Change an existing league  ",
    "2. Add a league to the DB     ",
    "3. Destroy OLD Fantasy Lge DB ",
    "X. Exit this function         ",
};
const int16_t kMenuHotKeys[] = {'1', '2', '3', 'X', -1};

const char* const kAddTitle = " Add A New League ";
const char* const kChangeTitle = " Change An Existing League ";
// askYesNo starts a new line of the question at each '|'.
const char* const kSaveNew = "Save the NEW|Fantasy League?";
const char* const kSaveChanges = "Save these changes?";

const char* const kAlreadyOne = "[Can't add another Fantasy League!|Already at maximum number.][Sorry]";
const char* const kSaveNewFailed = "[File problems saving new Fantasy League][Sorry]";
const char* const kNoneToChange = "[No Fantasy League to change!][Ok]";
const char* const kSaveChangeFailed = "[File problems saving changed Fantasy League][Sorry]";
const char* const kNoneToDelete = "[No Fantasy League Database to delete!][Ok]";
// The harmless answer is the first button. destroyLeague goes on only for the second, so swapping
// the buttons here or in kAreYouSure would reverse what they do.
const char* const kCaution = "[CAUTION!|This function will DESTROY|your Fantasy League!][Exit|Continue]";
const char* const kAreYouSure =
    "[Are you absolutely sure|you want to DESTROY your Fantasy League?][No|Yes]";

// --------------------------------------------------------------- fields
enum class Kind { Name, ProLeague, Date, Dollars, Units, Players, Flag };

// One field of a screen: its prompt, the mask drawn at the value column,
// its kind and which value of that kind (the unit cost, the date, the
// fantasy position or the category).
struct LeagueField {
    const char* prompt;
    // Its length counts too: for Units and Players it sets how many digits are edited.
    const char* mask;
    Kind kind;
    // Units fields index kUnits with it, Players and Flag fields index the league's own arrays,
    // and dateOf tells 0 from the rest. Name, ProLeague and Dollars do not read it.
    int which;
};

// Indexed by `which` of the Units fields, so the order must match the numbers in kMainFields:
// entry 4 is unitsCallUp, and "Units for call-up:" carries 4.
int16_t LeagueSettings::* const kUnits[] = {
    &LeagueSettings::unitsSalaryCap, &LeagueSettings::unitsDraftMinimum,
    &LeagueSettings::unitsTradeFrom, &LeagueSettings::unitsTradeTo,
    &LeagueSettings::unitsCallUp,    &LeagueSettings::unitsReserve,
    &LeagueSettings::unitsActivation, &LeagueSettings::unitsWaiver,
    &LeagueSettings::unitsFarm,      &LeagueSettings::unitsRosterExpansion,
};

const char* const kNameMask = "____________________";
const char* const kDateMask = "__/__/__";
const char* const kDollarMask = "__________";
// Ten places like kDollarMask, but with the point at a fixed place: seven places before it and two
// after.
const char* const kDollarEntryMask = "_______.__";
const char* const kUnitsMask = "____";
const char* const kPlayersMask = "__";
const char* const kFlagMask = "_";

// Table order is screen order. Entry i is drawn on row kFirstFieldRow + i, so "Pro league:", entry
// 1, stands on row 4.
const LeagueField kMainFields[] = {
    {"Fantasy League name:", kNameMask, Kind::Name, 0},
    {"Pro league:", kLeagueFieldMask, Kind::ProLeague, 0},
    {"Starting date:", kDateMask, Kind::Date, 0},
    {"Roster exp. date:", kDateMask, Kind::Date, 1},
    {"Dollar amt per unit:", kDollarMask, Kind::Dollars, 0},
    {"Units for salary cap:", kUnitsMask, Kind::Units, 0},
    {"Units draft minimum:", kUnitsMask, Kind::Units, 1},
    {"Units trades (fr tm):", kUnitsMask, Kind::Units, 2},
    {"Units trades (to tm):", kUnitsMask, Kind::Units, 3},
    {"Units for call-up:", kUnitsMask, Kind::Units, 4},
    {"Units for reserving:", kUnitsMask, Kind::Units, 5},
    {"Units for activation:", kUnitsMask, Kind::Units, 6},
    {"Units for waiving:", kUnitsMask, Kind::Units, 7},
    {"Units farm players:", kUnitsMask, Kind::Units, 8},
    {"Units for roster exp:", kUnitsMask, Kind::Units, 9},
};

// Here `which` is the index into playersPerPosition, so lines can be reordered on the screen
// without touching the stored layout.
const LeagueField kPositionFields[] = {
    {"First-basemen:", kPlayersMask, Kind::Players, POS_FIRST_BASE},
    {"Second-basemen:", kPlayersMask, Kind::Players, POS_SECOND_BASE},
    {"Third-basemen:", kPlayersMask, Kind::Players, POS_THIRD_BASE},
    {"Shortstops:", kPlayersMask, Kind::Players, POS_SHORTSTOP},
    {"Outfielders:", kPlayersMask, Kind::Players, POS_OUTFIELDER},
    {"Catchers:", kPlayersMask, Kind::Players, POS_CATCHER},
    {"Pitchers:", kPlayersMask, Kind::Players, POS_PITCHER},
    {"Mid-fielders:", kPlayersMask, Kind::Players, POS_MIDDLE_INFIELDER},
    {"Cornermen:", kPlayersMask, Kind::Players, POS_CORNER_MAN},
    {"Utility players:", kPlayersMask, Kind::Players, POS_UTILITY},
    {"Relief-pitchers:", kPlayersMask, Kind::Players, POS_RELIEF_PITCHER},
};

// Batting and pitching fields share the one categoryFlags array; the CAT_ index alone decides
// which flag a line edits.
const LeagueField kBattingFields[] = {
    {"Batting average:", kFlagMask, Kind::Flag, CAT_BATTING_AVERAGE},
    {"Hits:", kFlagMask, Kind::Flag, CAT_HITS},
    {"Doubles:", kFlagMask, Kind::Flag, CAT_DOUBLES},
    {"Triples:", kFlagMask, Kind::Flag, CAT_TRIPLES},
    {"Home runs:", kFlagMask, Kind::Flag, CAT_HOME_RUNS},
    {"RBI's:", kFlagMask, Kind::Flag, CAT_RUNS_BATTED_IN},
    {"Runs scored:", kFlagMask, Kind::Flag, CAT_RUNS_SCORED},
    {"Stolen bases:", kFlagMask, Kind::Flag, CAT_STOLEN_BASES},
    {"Walks:", kFlagMask, Kind::Flag, CAT_WALKS},
    {"Strike outs:", kFlagMask, Kind::Flag, CAT_STRIKE_OUTS},
};

const LeagueField kPitchingFields[] = {
    {"Earned Run Average:", kFlagMask, Kind::Flag, CAT_EARNED_RUN_AVERAGE},
    {"Composite ratio:", kFlagMask, Kind::Flag, CAT_COMPOSITE_RATIO},
    {"Hits allowed:", kFlagMask, Kind::Flag, CAT_HITS_ALLOWED},
    {"ER allowed:", kFlagMask, Kind::Flag, CAT_EARNED_RUNS_ALLOWED},
    {"Wins:", kFlagMask, Kind::Flag, CAT_WINS},
    {"Losses:", kFlagMask, Kind::Flag, CAT_LOSSES},
    {"Saves:", kFlagMask, Kind::Flag, CAT_SAVES},
    {"Runs allowed:", kFlagMask, Kind::Flag, CAT_RUNS_ALLOWED},
    {"Shut outs:", kFlagMask, Kind::Flag, CAT_SHUT_OUTS},
    {"Walks allowed:", kFlagMask, Kind::Flag, CAT_WALKS_ALLOWED},
    {"Strike outs made:", kFlagMask, Kind::Flag, CAT_STRIKE_OUTS_MADE},
};

struct LeagueScreen {
    const LeagueField* fields;
    int count;
    bool upLeaves;  // Up on the first field returns 200
};

// Takes the length from the array's type, so a field added to a table needs no count changed by
// hand.
template <std::size_t N> constexpr int countOf(const LeagueField (&)[N]) { return int(N); }

// Sizes the FormField array in editLeagueScreen, so it must come from the longest table: 15 main
// fields against 11, 10 and 11. If another table outgrows this one, the constant must follow it.
constexpr int kMostFields = countOf(kMainFields);

// Same order as kSubtitles and as the indexes passed by the wrappers below. Only the first screen
// has none before it, so there Up does not leave.
const LeagueScreen kScreens[kLeagueScreenCount] = {
    {kMainFields, countOf(kMainFields), false},
    {kPositionFields, countOf(kPositionFields), true},
    {kBattingFields, countOf(kBattingFields), true},
    {kPitchingFields, countOf(kPitchingFields), true},
};

constexpr int kPromptColumn = 1;
constexpr int kValueColumn = 23;
constexpr int kFirstFieldRow = 3;

// Returns the buffer inside `league` itself, so storeValue can write through it. 0 is the starting
// date, anything else the roster expansion date.
char* dateOf(LeagueSettings& league, int which) {
    return which == 0 ? league.startDate : league.rosterExpansionDate;
}

// The value as the screen shows it.
void valueText(LeagueSettings& league, const LeagueField& f, char* out, std::size_t size) {
    // Empty text is also the result for a flag when `out` has no room for one character and the
    // terminator.
    out[0] = 0;
    switch (f.kind) {
    case Kind::Name:
        copyText(out, league.name, size);
        trimRight(out);
        break;
    case Kind::ProLeague: {
        int l = league.proLeague;
        // An index outside the names falls back to National, so a bad stored value cannot read
        // past leagueNames.
        copyText(out, leagueNames[l >= 0 && l <= LEAGUE_BOTH ? l : LEAGUE_NATIONAL], size);
        break;
    }
    case Kind::Date: {
        const char* d = dateOf(league, f.which);
        char shown[9] = {};
        // The date is held without separators, and a slash goes in before the third and fifth
        // characters: "040590" becomes "04/05/90", eight characters, with the ninth byte of
        // `shown` left as terminator. A shorter date stops at its end, so "0405" gives "04/05".
        for (int i = 0, j = 0; i < 6 && d[i] != 0; ++i) {
            if (i == 2 || i == 4) shown[j++] = '/';
            shown[j++] = d[i];
        }
        copyText(out, shown, size);
        break;
    }
    case Kind::Dollars:
        realToText(league.dollarsPerUnit, out, 2, size);
        break;
    case Kind::Units:
        intToText(league.*kUnits[f.which], out, size);
        break;
    case Kind::Players:
        intToText(league.playersPerPosition[f.which], out, size);
        break;
    case Kind::Flag:
        if (size >= 2) {
            // A flag of 0 would end the text at once; a blank is shown instead and covers the
            // mask's underscore.
            out[0] = league.categoryFlags[f.which] != 0 ? league.categoryFlags[f.which] : ' ';
            out[1] = 0;
        }
        break;
    }
}

// The mask goes down first and the value over it, so a shorter new value leaves nothing of a
// longer old one and the free places show as underscores.
void showValue(Window* w, LeagueSettings& league, const LeagueField& f, int row) {
    char text[32];
    valueText(league, f, text, sizeof text);
    windowGoto(w, kValueColumn, row);
    windowPrint(w, f.mask);
    windowGoto(w, kValueColumn, row);
    windowPrint(w, text);
}

// A count as the digits of a number field of `width` places. A value the
// field cannot hold (negative, too wide) starts as the widest it can.
void countDigits(int value, int width, char* out, std::size_t size) {
    // Only two widths are told apart: four places or more hold up to 9999, anything narrower up to
    // 99.
    const int widest = width >= 4 ? 9999 : 99;
    if (value < 0) value = 0;
    if (value > widest) value = widest;
    // Padded with zeros to the full width. At width 4, 25 gives "0025", -5 gives "0000" and 12000
    // gives "9999".
    std::snprintf(out, size, "%0*d", width, value);
}

// Returns a reference, so one lookup serves both reading and storing. Call it only for Units and
// Players: any other kind would be taken as Players.
int16_t& countField(LeagueSettings& league, const LeagueField& f) {
    return f.kind == Kind::Units ? league.*kUnits[f.which] : league.playersPerPosition[f.which];
}

constexpr std::size_t kNameTextSize = 21;  // the mask's 20 places
constexpr std::size_t kDollarTextSize = 11;
constexpr std::size_t kCountTextSize = 8;

// The edit text of a field, loaded from the league at each visit.
void loadValue(LeagueSettings& league, const LeagueField& f, char* text) {
    // The sizes depend on the kind of field, so `text` must have room for the largest of them.
    switch (f.kind) {
    case Kind::Name: copyText(text, league.name, kNameTextSize); break;
    // The league is picked from a list, so there is no text to edit.
    case Kind::ProLeague: break;
    case Kind::Date: copyText(text, dateOf(league, f.which), kDateTextSize); break;
    case Kind::Dollars: realToText(league.dollarsPerUnit, text, 2, kDollarTextSize); break;
    case Kind::Units:
    case Kind::Players: countDigits(countField(league, f), textLength(f.mask), text, kCountTextSize); break;
    case Kind::Flag:
        text[0] = league.categoryFlags[f.which];
        text[1] = 0;
        break;
    }
}

// Store an edit. A number whose digits were not changed keeps its stored
// value, so passing through a field never alters a value the field could
// not show.
void storeValue(Window* w, LeagueSettings& league, const LeagueField& f, int row, const char* text) {
    switch (f.kind) {
    case Kind::Name: copyText(league.name, text); break;
    case Kind::ProLeague: break;
    case Kind::Date: {
        char date[kDateTextSize];
        // weekStart changes the date in place and `text` is const, so it gets a copy.
        copyText(date, text);
        weekStart(date);
        copyText(dateOf(league, f.which), date, kDateTextSize);
        // The start of the week can differ from the date typed, so the field is drawn again with
        // what was really stored.
        showValue(w, league, f, row);
        windowShow(w);
        break;
    }
    case Kind::Dollars: league.dollarsPerUnit = textToReal(text); break;
    case Kind::Units:
    case Kind::Players: {
        char before[kCountTextSize];
        // The digits the field started with are worked out again from the stored value. A stored
        // 12000 starts as "9999": left alone it stays 12000, edited to "0500" it becomes 500.
        countDigits(countField(league, f), textLength(f.mask), before, sizeof before);
        if (compareText(text, before) != 0) countField(league, f) = int16_t(textToInt(text));
        break;
    }
    case Kind::Flag:
        // Other text, such as the empty text loaded for a flag of 0, leaves the flag as it was.
        if (text[0] == 'Y' || text[0] == 'N') league.categoryFlags[f.which] = text[0];
        break;
    }
}

// Chooses how the form loop edits a field. ProLeague becomes a Pick field, served by the pick
// hook; both count kinds share Number, and their masks set the width.
FieldKind formKind(Kind kind) {
    switch (kind) {
    case Kind::Name: return FieldKind::Text;
    case Kind::ProLeague: return FieldKind::Pick;
    case Kind::Date: return FieldKind::Date;
    case Kind::Dollars: return FieldKind::Decimal;
    case Kind::Units:
    case Kind::Players: return FieldKind::Number;
    case Kind::Flag: return FieldKind::YesNo;
    }
    return FieldKind::Text;
}

// Run the four screens from the first: Up from a screen's first field goes
// back a screen, any other ending (Esc included) on to the next. False when
// the user abandoned with Alt-X (or a critical error was answered Abort).
bool runScreens(LeagueSettings& league, const char* title) {
    int screen = 0;
    while (screen < kLeagueScreenCount) {
        // Every screen works on the same `league`, so going back shows what was entered before.
        // Without a form window each call returns Esc at once, and the loop still ends.
        const int key = editLeagueScreen(screen, league, title);
        // Tested before the index moves, so no further screen opens and the callers skip their
        // save question. From index 2, Up leads to 1, while Esc or Enter leads to 3.
        if (key == key::AltX || fatalCode() == kFatalAbort) return false;
        if (key == key::Up)
            screen = screen > 0 ? screen - 1 : 0;
        else
            ++screen;
    }
    return true;
}

// The form window stays open between screens and during the save question; addLeague and
// changeLeague close it once, at their end.
void closeForm() { windowClose(standardWindow(formWindow)); }

// Move every team's units left by the change of the salary cap; deleted
// teams too, so that a team brought back is in step.
void adjustTeamsForCap(int difference) {
    int16_t count = 0;
    // When the teams cannot be counted, none is changed.
    if (recordCount(kTeamFileName, count) != LEAGUE_FILE_OK) return;
    for (int i = 0; i < count && fatalCode() != kFatalAbort; ++i) {
        FantasyTeam team;
        team.number = int16_t(i);
        // A team that cannot be loaded is passed over, and the ones after it are still adjusted.
        if (loadTeam(team) != LEAGUE_FILE_OK) continue;
        // Set again after loading, so that the team is saved under the number it was asked for,
        // whatever the record held.
        team.number = int16_t(i);
        // Added in 32 bits, then held within the 16-bit field. A cap raised from 260 to 300 turns
        // 15 units left into 55; 32750 would reach 32790 and stops at 32767 instead of wrapping to
        // a negative number.
        int32_t left = int32_t(team.salaryCapLeft) + difference;
        if (left > 32767) left = 32767;
        if (left < -32767) left = -32767;
        team.salaryCapLeft = int16_t(left);
        saveTeam(team);
    }
}

// One entry for each item before Exit, in menu order. destroyLeague takes an argument, so a lambda
// without captures wraps it and still converts to a plain function pointer; from the menu it asks
// first.
void (*const kActions[])() = {changeLeague, addLeague, [] { destroyLeague(true); }};

}  // namespace

int16_t leagueMenu() {
    // The 4 counts the items with Exit, which has no entry in kActions.
    const ActionMenu menu{kSubtitles[0], kMenuItems, kMenuHotKeys, 4, kLeagueHelpTopic,
                               kActions};
    return runActionMenu(menu);
}

void setLeagueDefaults(LeagueSettings& league) {
    char sunday[kDateTextSize];
    todayText(sunday);
    weekStart(sunday);
    // Calls the overload that takes the starting date, not this function again.
    setLeagueDefaults(league, sunday);
}

int editLeagueScreen(int screen, LeagueSettings& league, const char* title) {
    Window* w = standardWindow(formWindow);
    // An index outside kScreens ends here as Esc, with `league` unchanged.
    if (w == nullptr || screen < 0 || screen >= kLeagueScreenCount) return key::Esc;
    const LeagueScreen& s = kScreens[screen];
    // The form points to this array and the hooks refer to local variables, so the form must not
    // be used after this function returns.
    FormField fields[kMostFields];
    for (int i = 0; i < s.count; ++i) {
        const LeagueField& f = s.fields[i];
        fields[i] = {f.prompt, kFirstFieldRow + i, f.mask, formKind(f.kind)};
        // The mask for showing has no decimal point, so editing gets one of its own.
        if (f.kind == Kind::Dollars) fields[i].editMask = kDollarEntryMask;
    }
    auto row = [](int i) { return kFirstFieldRow + i; };
    Form form{.window = w, .fields = fields, .count = s.count, .labelColumn = kPromptColumn,
              .valueColumn = kValueColumn, .helpTopic = kLeagueHelpTopic, .upLeaves = s.upLeaves};
    // The hooks tie the form to `league` by field index. Stores go straight into `league`, so a
    // field already stored keeps its new value even when the screen is then left with Esc.
    form.hooks.load = [&](int i, char* text, std::size_t) { loadValue(league, s.fields[i], text); };
    form.hooks.store = [&](int i, const char* text) { storeValue(w, league, s.fields[i], row(i), text); };
    form.hooks.show = [&](int i) { showValue(w, league, s.fields[i], row(i)); };
    form.hooks.pick = [&](int) {
        // A separate int, because pickLeagueChoice takes an int reference and proLeague is 16 bits
        // wide. It is copied back only on Enter.
        int chosen = league.proLeague;
        const int key = pickLeagueChoice(kLeagueHelpTopic, 1, chosen);
        if (key == key::Enter) league.proLeague = int16_t(chosen);
        return key;
    };

    // The size follows the table: 15 main fields ask for 21, ten batting fields for 16. That
    // leaves room for the subtitle on row 1 and the fields from row 3.
    prepareCentredWindow(formWindow, s.count + 6, title);
    writeCentred(w, 1, kSubtitles[screen]);
    drawForm(form);
    windowShow(w);
    return runForm(form);
}

// The wrappers fix the screen index, which must follow the order of kScreens.
int editLeagueMain(LeagueSettings& league, const char* title) {
    return editLeagueScreen(0, league, title);
}
int editPlayersPerPosition(LeagueSettings& league, const char* title) {
    return editLeagueScreen(1, league, title);
}
int editBattingCategories(LeagueSettings& league, const char* title) {
    return editLeagueScreen(2, league, title);
}
int editPitchingCategories(LeagueSettings& league, const char* title) {
    return editLeagueScreen(3, league, title);
}

void addLeague() {
    LeagueSettings league;
    // Loaded to learn the state of the file: a readable league and a damaged one both stop the add
    // before any form opens.
    const int existing = loadLeague(league);
    if (existing == LEAGUE_FILE_OK) {
        alert(kLeagueHelpTopic, kAlreadyOne);
        return;
    }
    // A damaged league is never written over by a new one.
    if (existing == LEAGUE_FILE_FAILED) {
        damagedFileAlert(kLeagueFileName, true);
        return;
    }
    setLeagueDefaults(league);
    // Evaluated left to right: Alt-X skips the question, and only the answer 0, Yes, reaches the
    // save. No gives 1, and Esc or Alt-X in the question a PICK_ code.
    if (runScreens(league, kAddTitle) && askYesNo(kSaveNew) == 0 && saveLeague(league) != LEAGUE_FILE_OK) {
        // A failed save leaves any earlier file as it was; only a file this
        // add began may be removed.
        if (existing == LEAGUE_FILE_MISSING) destroyLeague(false);
        alert(kLeagueHelpTopic, kSaveNewFailed);
    }
    // Also reached when the user abandoned or answered No; the returns above come before the form
    // is opened.
    closeForm();
}

void changeLeague() {
    LeagueSettings league;
    if (const int status = loadLeague(league); status != LEAGUE_FILE_OK) {
        if (status == LEAGUE_FILE_FAILED) damagedFileAlert(kLeagueFileName, true);
        else alert(kLeagueHelpTopic, kNoneToChange);
        return;
    }
    // Kept now, because the screens edit `league` in place and the old cap would be lost.
    const int oldCap = league.unitsSalaryCap;
    if (runScreens(league, kChangeTitle) && askYesNo(kSaveChanges) == 0) {
        // Teams are moved only once the league is saved, so a failed save leaves their units
        // alone. A cap going from 260 to 280 passes 20, from 280 to 260 passes -20.
        if (saveLeague(league) != LEAGUE_FILE_OK)
            alert(kLeagueHelpTopic, kSaveChangeFailed);
        else if (league.unitsSalaryCap != oldCap)
            adjustTeamsForCap(league.unitsSalaryCap - oldCap);
    }
    closeForm();
}

void destroyLeague(bool ask) {
    char path[kPathFieldSize + 16];
    copyText(path, environment().homeDirectory);
    // The name is joined on directly, so a home directory that is not empty has to bring its own
    // separator.
    appendText(path, kLeagueFileName);
    if (ask) {
        // Checked before the warnings, so the user is not asked to confirm the deletion of a
        // league that is not there.
        if (probePath(path) != PATH_FILE) {
            alert(kLeagueHelpTopic, kNoneToDelete);
            return;
        }
        // Only the second button goes on; Esc, and a box that could not be
        // shown, count as the first.
        if (alert(kLeagueHelpTopic, kCaution) != ALERT_SECOND) return;
        if (alert(kLeagueHelpTopic, kAreYouSure) != ALERT_SECOND) return;
    }
    // Removes the league file alone; the team records are not touched here. With `ask` false this
    // is reached without any check that the file exists.
    db::RecordFile::removeFile(path);
}
