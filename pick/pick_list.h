// Pick lists: the framed list in pickWindow from which the user chooses one
// thing (a league, a fantasy position, a team, a player), and the Yes/No
// question that uses the same window.
//
// Every picker fills the one shared item table (pickTable()), runs pickList
// on it and copies the result out at once: the next picker, and askYesNo,
// overwrite the table.
//
// Results: the index or value chosen (>= 0), PICK_ESCAPE when the user
// pressed Esc, PICK_ABANDON for Alt-X (leave the whole screen). A critical
// error answered Abort while the list was open counts as Esc, never as a
// choice.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int PICK_ESCAPE = -27;
constexpr int PICK_ABANDON = -173;

// The item table: up to 100 items of at most 24 characters, each with a
// value. The entry after the last item begins with kPickListEnd; a full list
// keeps its marker in the 101st entry.
constexpr int kPickItemCapacity = 100;
constexpr int kPickItemSize = 25;
constexpr char kPickListEnd = 23;

using PickItem = char[kPickItemSize];

struct PickTable {
    PickItem items[kPickItemCapacity + 1] = {};
    int32_t values[kPickItemCapacity + 1] = {};
};

// The table every picker shares.
PickTable& pickTable();

// Put `text` (cut to 24 characters) and `value` into item `index` of the
// shared table; endPickItems(count) writes the end marker after `count`
// items. Indexes outside 0..99 are ignored.
void setPickItem(int index, const char* text, int32_t value);
void endPickItems(int count);

// Run the list of `items` (ended by the marker, at most 100 read) in
// pickWindow: a framed box, vertically centred, with the labels 1-9, A, B ...
// as hot keys, scrolling when there are more than 21 items. Returns the
// index of the chosen item counted from the first item of the whole list,
// PICK_ESCAPE or PICK_ABANDON; 0 without showing anything when the list is
// empty. Items longer than 22 characters are cut to fit the box.
int pickList(int helpTopic, const PickItem* items);

// Ask a question whose lines are separated by "|" with the answers Yes and
// No: 0 Yes, 1 No, PICK_ESCAPE, PICK_ABANDON. Lines longer than the box
// (25 columns) are cut, and at most 16 lines are shown. Uses the item table.
int askYesNo(const char* message);

// The league list: National, American and, when withBoth is nonzero, Both.
// Returns 0, 1 or 2 (or a negative key); on a choice `name` receives the
// league's name.
int pickLeague(char* name, std::size_t nameSize, int helpTopic, int withBoth);

// The eleven fantasy positions: returns the position number 0-10 (or a
// negative key); `name` receives the long name.
int pickFantasyPosition(char* name, std::size_t nameSize, int helpTopic);

// The fantasy teams of flteams.db that are not deleted, by name: returns
// the chosen team's number and puts its name into `name`; PICK_ESCAPE also
// when the file is missing, unreadable or of another record length, or
// lists no team.
int pickFantasyTeam(char* name, std::size_t nameSize, int helpTopic);

// The professional teams of mlteams.db whose league digit is `league`
// ("0" or "1"), or all of them for "2": returns the chosen team's number and
// puts its nickname into `name`; PICK_ESCAPE also when the file is missing,
// unreadable or of another record length, or nothing is listed.
int pickProTeam(char* name, std::size_t nameSize, int helpTopic, const char* league);

template <std::size_t N> int pickLeague(char (&name)[N], int helpTopic, int withBoth) {
    return pickLeague(name, N, helpTopic, withBoth);
}
template <std::size_t N> int pickFantasyPosition(char (&name)[N], int helpTopic) {
    return pickFantasyPosition(name, N, helpTopic);
}
template <std::size_t N> int pickFantasyTeam(char (&name)[N], int helpTopic) {
    return pickFantasyTeam(name, N, helpTopic);
}
template <std::size_t N> int pickProTeam(char (&name)[N], int helpTopic, const char* league) {
    return pickProTeam(name, N, helpTopic, league);
}
