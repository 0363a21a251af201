// The Player Information lookup box and the mask display helpers.
#include "pick/player_lookup.h"

#include "pick/pick_list.h"
#include "pick/pick_player.h"
#include "ui/alert.h"
#include "ui/global_keys.h"
#include "ui/menu.h"
#include "ui/standard_windows.h"
#include "ui/text.h"

namespace {

// Runs a form of three lines, each filled from a pick list, and prints stored dates and numbers
// over masks. playerLookup takes the lines in order because each choice feeds the next: the league
// stored in Ml_league filters the teams, and the team stored in Ml_team selects the players. A
// picker's result becomes an Outcome, which decides whether the loop advances, repeats a line,
// starts over or ends.
const char* const kTitle = " Player Information ";
const char* const kFailureAlert = "[Bad return from Pick Window!|Are players assigned to teams?][Sorry]";

constexpr int kValueColumn = 9;

// One line of the box: its label and the width of its value mask.
struct LookupLine {
    const char* label;
    int width;
};
// Lines count from 1, so entry line - 1 belongs to a line. A width must stay below 24, the size of
// the buffers in writeValue.
const LookupLine kLines[3] = {{"League:", 8}, {"Team:", 20}, {"Player:", 18}};

// How a line ended.
enum class Outcome { Next, Help, Restart, Escape, Abandon, Failure };

// Failure is a negative result other than the two keys, such as the -1 of pickPlayer when a team
// has no players.
Outcome pickerOutcome(int result) {
    if (result == PICK_ABANDON) return Outcome::Abandon;
    if (result == PICK_ESCAPE) return Outcome::Escape;
    return result < 0 ? Outcome::Failure : Outcome::Next;
}

struct LookupBox {
    Window* window;
    uint8_t normal;
    uint8_t highlight;

    // Resets the highlight, draws the full mask and then prints the value over it, so a shorter
    // new value leaves no letters of the old one. A null text leaves the empty mask.
    void writeValue(int line, const char* text) {
        windowSetAttributes(window, kValueColumn, line, kValueColumn + kLines[line - 1].width - 1,
                            line, normal);
        windowGoto(window, kValueColumn, line);
        char mask[24];
        mask[0] = 0;
        padText(mask, '_', kLines[line - 1].width, 1);
        windowPrint(window, mask);
        if (text != nullptr) {
            char value[24];
            copyText(value, text);
            value[kLines[line - 1].width] = 0;
            // The player name arrives padded with blanks, which would hide the underscores after
            // it.
            trimRight(value);
            windowGoto(window, kValueColumn, line);
            windowPrint(window, value);
        }
    }
    void highlightValue(int line) {
        windowSetAttributes(window, kValueColumn, line, kValueColumn + kLines[line - 1].width - 1,
                            line, highlight);
        windowShow(window);
    }
};

// The first up to 18 characters of a slot that may lack its NUL.
void boundedCopy(char (&target)[19], const char (&slot)[19]) {
    int n = 0;
    while (n < 18 && slot[n] != 0) {
        target[n] = slot[n];
        ++n;
    }
    target[n] = 0;
}

void twoDigits(int number, char (&slot)[3]) {
    char text[12];
    intToText(int16_t(number), text);
    padText(text, '0', 2, 0);
    copyText(slot, text);
}

}  // namespace

int playerLookup(PlayerRecord& record, int helpTopic, int mode) {
    Window* w = standardWindow(formWindow);
    if (w == nullptr) return LOOKUP_ABANDONED;
    windowClose(w);
    prepareWindow(formWindow, (25 - 7) / 2 - 1, 7, kTitle);
    LookupBox box{w, windowAttribute(formWindow), 0};
    const uint8_t plain = uint8_t(box.normal & ~0x08);
    // Swaps the text and background halves: 0x1F becomes 0x17 without its bright bit, then 0x71.
    // Left in, that bit would land in bit 7, which means blinking or a bright background.
    box.highlight = uint8_t(((plain & 0x0F) << 4) | (plain >> 4));
    for (int line = 1; line <= 3; ++line) {
        windowGoto(w, 1, line);
        windowPrint(w, kLines[line - 1].label);
        box.writeValue(line, nullptr);
    }

    int first = 1;
    if (mode == LOOKUP_FANTASY) {
        first = 3;
        char teamName[19];
        boundedCopy(teamName, record.Name);
        box.writeValue(1, "Fantasy");
        box.writeValue(2, teamName);
    }

    Outcome outcome = Outcome::Next;
    int line = first;
    while (line <= 3) {
        box.highlightValue(line);
        if (line == 1) {
            char name[24] = {};
            const int result = pickLeague(name, helpTopic, 0);
            outcome = pickerOutcome(result);
            box.writeValue(1, nullptr);
            if (outcome == Outcome::Next) {
                copyText(record.Ml_league, result == 0 ? "0" : "1");
                box.writeValue(1, name);
            }
        } else if (line == 2) {
            char name[24] = {};
            const int result = mode == LOOKUP_FANTASY
                                   ? pickFantasyTeam(name, helpTopic)
                                   : pickProTeam(name, helpTopic, record.Ml_league);
            outcome = pickerOutcome(result);
            box.writeValue(2, nullptr);
            if (outcome == Outcome::Next) {
                twoDigits(result, record.Ml_team);
                box.writeValue(2, name);
            }
        } else {
            char name[kPlayerNameSize] = {};
            char id[kPlayerIdSize] = {};
            char position[kPlayerPositionSize] = {};
            // mode goes through unchanged, so the LOOKUP_ values must stay equal to the PICK_
            // values of pickPlayer.
            const int result = pickPlayer(name, helpTopic, record.Ml_team, mode, id, position);
            outcome = pickerOutcome(result);
            box.writeValue(3, nullptr);
            if (outcome == Outcome::Next) {
                copyText(record.Id, id);
                copyText(record.Name, name);
                copyText(record.Ml_pos, position);
                box.writeValue(3, name);
                windowShow(w);
                const int k = waitKey();
                if (k == key::Esc) outcome = Outcome::Escape;
                else if (k == key::AltX) outcome = Outcome::Abandon;
                else if (k == key::F1) outcome = Outcome::Help;
                else if (k == key::Enter || k == key::Down) outcome = Outcome::Next;
                else outcome = Outcome::Restart;
            }
        }
        // Keeps an Abort from being reported as a chosen player.
        if (fatalCode() == kFatalAbort && outcome == Outcome::Next) outcome = Outcome::Escape;
        if (outcome == Outcome::Escape || outcome == Outcome::Abandon ||
            outcome == Outcome::Failure)
            break;
        if (outcome == Outcome::Help) {
            // line stays the same, so its pick list opens again after the help.
            showHelpTopic(helpTopic);
        } else if (outcome == Outcome::Restart) {
            line = first;
        } else {
            ++line;
        }
    }
    windowClose(w);
    switch (outcome) {
    case Outcome::Escape:
        return LOOKUP_LEFT;
    case Outcome::Abandon:
        return LOOKUP_ABANDONED;
    case Outcome::Failure:
        alert(kNoHelpMessage, kFailureAlert);
        return LOOKUP_ABANDONED;
    // Only Next gets here: without a break the loop ends only when line passes 3.
    default:
        return LOOKUP_CHOSEN;
    }
}

void showDateText(Window* window, const char* date) {
    const int column = window->cursorColumn;
    const int row = window->cursorRow;
    for (int part = 0; part < 3; ++part) {
        // A short text stops here: "0412" fills two pairs and leaves the third part of the mask
        // untouched.
        if (textLength(date) < part * 2 + 1) break;
        char pair[3] = {date[part * 2], date[part * 2 + 1], 0};
        windowGoto(window, column + part * 3, row);
        windowPrint(window, pair);
    }
}

void showNumberText(Window* window, const char* number) {
    int start = 0;
    while (number[start] == '0') ++start;
    if (number[start] == 0) {
        windowPrint(window, "0");
        return;
    }
    if (number[start] == '.') windowPrint(window, "0");
    windowPrint(window, number + start);
}
