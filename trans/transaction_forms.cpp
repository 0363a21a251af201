// The effective-date, fantasy-position and fee screens.
#include "trans/transaction_forms.h"

#include "pick/pick_list.h"
#include "pick/player_lookup.h"
#include "trans/transaction_state.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/standard_windows.h"
#include "ui/text.h"

namespace {

// Builds and runs the entry screens for date and team, position, and fee. Each one prepares
// formWindow, describes its fields, attaches hooks, draws, lets runForm drive the hooks, closes
// the window and turns the last key into 0 or -1. The hooks write straight into the shared record,
// so there is nothing to copy back afterwards. They capture locals by reference, so a form must
// not outlive the function that made it.
const char* const kTitles[16] = {
    " Waive a player ",
    " Draft a player ",
    " Trade a player ",
    " Aquire a Free Agent ",
    " Activate a player ",
    " Reserve a player ",
    " Maintain farm system ",
    " Expand a team's roster ",
    " Set a long term contract ",
    " Make a payment ",
    " Change player's FL position ",
    "",
    " Enter Acquiring team's fee ",
    " Enter Trading team's fee ",
    " Acquiring Team ",
    " Trading Team ",
};

const char* const kDateMask = "__/__/__";
const char* const kTeamMask = "____________________";
const char* const kPositionMask = "______________";
const char* const kAmountMask = "_____";

Window* form() { return standardWindow(formWindow); }

void closeForm() {
    if (Window* w = form()) windowClose(w);
}

// A picked name over its mask.
void showPicked(const Form& f, int field, const char* name) {
    // The mask is printed first so that a shorter name leaves no tail of the longer one before it.
    windowGoto(f.window, f.valueColumn, f.fields[field].row);
    windowPrint(f.window, f.fields[field].mask);
    windowGoto(f.window, f.valueColumn, f.fields[field].row);
    windowPrint(f.window, name);
}

// A form of the transaction screens in formWindow.
Form transactionForm(const FormField* fields, int count, int labelColumn, int valueColumn) {
    // Keeps the pointer to the caller's field array, which must live until runForm is done. The
    // window may be null here; callers check it before drawing.
    Form f;
    f.window = form();
    f.fields = fields;
    f.count = count;
    f.labelColumn = labelColumn;
    f.valueColumn = valueColumn;
    f.helpTopic = kTransHelpTopic;
    return f;
}

// A name centred on an interior row, without the blanks it is stored with.
void centreName(Window* w, int row, const char* name) {
    // Trimming is done on a copy: the stored name keeps its blanks, and the centring counts just
    // the visible text.
    char shown[40];
    copyText(shown, name);
    trimRight(shown);
    writeCentred(w, row, shown);
}

// The keys that act as themselves after a team is picked or the last amount is left. The callers
// replace any other key: the team screen with Up, the fee screen with a jump to the first field.
bool keepsMeaning(int key) {
    return key == key::Enter || key == key::Esc || key == key::AltX || key == key::F1 ||
           key == key::Down;
}

}  // namespace

const char* transactionTitle(int number) {
    return number >= 0 && number < 16 ? kTitles[number] : "";
}

void openTransactionForm(int rows, const char* title) {
    prepareCentredWindow(formWindow, rows + 4, title);
}

int enterEffectiveDate(const char* title) {
    TransRecord& r = transactionState().record;
    openTransactionForm(2, title);
    char teamName[21] = {};
    // Tells the two meanings of Esc apart once runForm has returned: with a chosen team on show it
    // accepts the screen, otherwise it abandons it.
    bool escapeWithTeam = false;
    const FormField fields[2] = {
        {"Effective Date:", 1, kDateMask, FieldKind::Date, r.Date, sizeof r.Date},
        {"Fantasy Team:", 2, kTeamMask, FieldKind::Pick},
    };
    Form f = transactionForm(fields, 2, 4, 20);
    // Also passed to runForm as the starting field: 1 is the team line, 0 the date.
    f.upStop = r.Type[0] == '2' ? 1 : 0;
    f.hooks.load = [&](int, char* text, std::size_t size) {
        // Back on the date line, an earlier Esc over a team no longer counts, so Esc abandons
        // again.
        escapeWithTeam = false;
        copyText(text, r.Date, size);
    };
    f.hooks.store = [&](int, const char* text) {
        copyText(r.Date, text);
        // The Sunday can differ from the date typed, so the line is shown again from the record
        // after the move.
        weekStart(r.Date);
        windowGoto(f.window, f.valueColumn, 1);
        showDateText(f.window, r.Date);
    };
    f.hooks.show = [&](int field) {
        if (field == 0) {
            windowGoto(f.window, f.valueColumn, 1);
            windowPrint(f.window, kDateMask);
            windowGoto(f.window, f.valueColumn, 1);
            showDateText(f.window, r.Date);
        } else {
            showPicked(f, 1, teamName);
        }
    };
    f.hooks.pick = [&](int) {
        char name[21];
        const int team = pickFantasyTeam(name, kTransHelpTopic);
        // Leaving the list is reported as Alt-X, which the check after runForm treats as
        // abandoning; r.Fl_team is not touched until a team is really picked.
        if (team < 0) return int(key::AltX);
        twoDigits(team, r.Fl_team);
        copyText(teamName, name);
        showPicked(f, 1, teamName);
        windowShow(f.window);
        const int key = waitKey();
        if (key == key::Esc) escapeWithTeam = true;
        return keepsMeaning(key) ? key : int(key::Up);
    };
    if (f.window == nullptr) return -1;
    drawForm(f);
    windowShow(f.window);
    const int key = runForm(f, f.upStop);
    closeForm();
    if (key == key::AltX || (key == key::Esc && !escapeWithTeam)) {
        copyText(r.Fl_team, "-1");
        return -1;
    }
    // Reached on success alone, so an abandoned screen never moves the earliest date that decides
    // about a recompile.
    noteEffectiveDate(r.Date);
    return 0;
}

int enterFantasyPosition(const char* teamName, const char* playerName, const char* title) {
    TransRecord& r = transactionState().record;
    openTransactionForm(4, title);
    const FormField fields[1] = {{"Fantasy Position:", 4, kPositionMask, FieldKind::Pick}};
    char positionName[21] = {};
    Form f = transactionForm(fields, 1, 6, 24);
    f.hooks.show = [&](int) { showPicked(f, 0, positionName); };
    f.hooks.pick = [&](int) {
        // A key without a meaning here opens the list again, and the next pick replaces the last.
        // Esc over a chosen position is turned into Enter, so it accepts the position instead of
        // reaching the abandon check below.
        for (;;) {
            char name[21];
            const int position = pickFantasyPosition(name, kTransHelpTopic);
            if (position < 0) return int(key::AltX);
            twoDigits(position, r.Fl_pos);
            copyText(positionName, name);
            showPicked(f, 0, positionName);
            windowShow(f.window);
            const int key = waitKey();
            if (key == key::Enter || key == key::Down || key == key::Esc) return int(key::Enter);
            if (key == key::AltX || key == key::F1) return key;
        }
    };
    if (f.window == nullptr) return -1;
    centreName(f.window, 1, teamName);
    centreName(f.window, 2, playerName);
    drawForm(f);
    windowShow(f.window);
    const int key = runForm(f);
    closeForm();
    if (key == key::AltX || key == key::Esc) {
        copyText(r.Fl_pos, "-1");
        return -1;
    }
    return 0;
}

int feeEntry(const char* text, const char* title) {
    TransactionState& s = transactionState();
    TransRecord& r = s.record;
    const char code = r.Type[0];
    openTransactionForm(4, title);
    // The Type decides the fields but each keeps its fixed row: code 8 fills rows 2, 3 and 4, code
    // 9 row 4 alone, and a trade rows 3 and 4. Since count varies, the hooks must find their field
    // through this array and not by a fixed number.
    FormField fields[3];
    int count = 0;
    if (code == '8') fields[count++] = {"Salary:    ", 2, kAmountMask, FieldKind::Number, s.contractSalary, sizeof s.contractSalary};
    if (code != '9') fields[count++] = {"Amount Due:", 3, kAmountMask, FieldKind::Number, r.Cost, sizeof r.Cost};
    fields[count++] = {code == '8' ? "Fee Paid:" : "Payment:", 4, kAmountMask, FieldKind::Number, r.Paid, sizeof r.Paid};
    Form f = transactionForm(fields, count, 13, 25);
    f.hooks.show = [&](int field) {
        windowGoto(f.window, f.valueColumn, fields[field].row);
        windowPrint(f.window, kAmountMask);
        windowGoto(f.window, f.valueColumn, fields[field].row);
        showNumberText(f.window, fields[field].target);
    };
    f.hooks.store = [&](int field, const char* value) {
        // Goes directly into the record or the salary buffer, which is why a later Esc does not
        // undo it. The padding keeps the stored amount at five digits.
        copyText(fields[field].target, value, fields[field].size);
        padText(fields[field].target, '0', 5, 0, fields[field].size);
    };
    // Leaving the last amount other than with Enter or Up waits for a key:
    // Enter, Esc, Alt-X, F1 and Down act as themselves, any other key goes
    // back to the first amount.
    f.hooks.ended = [&](int field, int key) {
        // With code 9 the single amount is both first and last, so this wait applies to it at
        // once.
        if (field != count - 1 || key == key::Enter || key == key::Up) return key;
        const int next = waitKey();
        return keepsMeaning(next) ? next : FORM_FIRST_FIELD;
    };
    if (f.window == nullptr) return -1;
    centreName(f.window, 1, text);
    drawForm(f);
    windowShow(f.window);
    const int key = runForm(f);
    closeForm();
    return key == key::AltX ? -1 : 0;
}
