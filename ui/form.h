// The form loop every data-entry screen runs.
//
// A form is a table of fields in one window. Each field has a label, a row
// (its label and value share it; the columns belong to the form), a mask, a
// kind and a target: the text the field edits, in the value format of its
// kind (ui/fields.h). runForm edits the fields one after another and reacts
// to the key each one ends with:
//   Esc, Alt-X      the form ends at once; the field's edit is not stored
//   F1              the form's help topic, then the same field again
//   F2              the calendar, then the same field again
//   Up              the previous field, never one before upStop (from a
//                   field before upStop Up goes to upStop); on the first
//                   field it stays, unless upLeaves ends the form with Up
//   anything else   the edit is stored; the next field, and after the last
//                   one the form ends with that key
// With lastNeedsEnter only Enter leaves the last field; any other key edits
// it again. With stopOnAbort the form ends with Alt-X as soon as a critical
// error was answered Abort.
//
// A Pick field is not typed into: its area (as wide as the mask) is shown
// in reverse while the form's pick hook runs a pick list, which returns
// key::Enter on a choice (having stored it), key::Esc or key::AltX when the
// list was left.
//
// The loop keeps the window's cursor shape, uses the block cursor while it
// runs, gives the shape back and shows the window at the end. The hooks
// make a field's target anything the screen likes: a missing hook means the
// plain behaviour written beside it.
#pragma once
#include <cstddef>
#include <functional>

#include "ui/window.h"

enum class FieldKind { Text, Date, Decimal, Number, Phone, Zip, YesNo, Pick };

struct FormField {
    const char* label;  // nullptr: no label
    int row;
    const char* mask;
    FieldKind kind;
    char* target = nullptr;  // the value text, `size` bytes
    std::size_t size = 0;
    const char* editMask = nullptr;  // edited with this mask instead of `mask`
};

struct FormHooks {
    // Fill `text` (`size` bytes) with the value to edit. Plain: the target.
    std::function<void(int field, char* text, std::size_t size)> load;
    // Whether an edit may be stored; false sounds the bell and edits the
    // field again. Plain: every edit.
    std::function<bool(int field, const char* text)> accept;
    // Store an accepted edit. Plain: copied into the target.
    std::function<void(int field, const char* text)> store;
    // Draw the field's value at its place. Plain: the mask, then the target
    // without trailing blanks over it.
    std::function<void(int field)> show;
    // Run a Pick field's list (see above).
    std::function<int(int field)> pick;
    // The key a field ended with (its edit already stored or discarded), as
    // the form is to act on it: a screen may wait for a further key here.
    // FORM_FIRST_FIELD sends the form back to upStop. Plain: the key itself.
    std::function<int(int field, int key)> ended;
};

// What the ended hook returns to go back to the first field.
constexpr int FORM_FIRST_FIELD = -2;

struct Form {
    Window* window = nullptr;
    const FormField* fields = nullptr;
    int count = 0;
    int labelColumn = 1;
    int valueColumn = 23;
    int helpTopic = -1;
    int upStop = 0;               // Up never goes above this field
    bool upLeaves = false;        // Up on the first field ends the form
    bool lastNeedsEnter = false;  // only Enter leaves the last field
    bool stopOnAbort = false;     // a critical Abort ends the form (Alt-X)
    FormHooks hooks;
};

// Write every label and value of the form (the window is not shown).
void drawForm(const Form& form);
// Draw one field's value (through the show hook when there is one).
void showFormField(const Form& form, int field);
// The plain drawing: the mask, then the target without trailing blanks.
void showPlainFormField(const Form& form, int field);

// Run the form from field `first`; returns the key that ended it.
int runForm(const Form& form, int first = 0);

// The key ended a field without storing its edit: Esc, Alt-X or F1.
inline bool keyDiscardsEdit(int key) {
    return key == key::Esc || key == key::AltX || key == key::F1;
}

// Columns from..from + width - 1 of a row in the window's colours with
// their halves swapped (the intensity bit cleared first), or given the
// window's own colours back. The window is not shown.
void highlightField(Window* window, int column, int row, int width, bool on);
