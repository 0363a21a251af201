// The notepad and the start-up reminders.
#include "shell/notepad.h"

#include <cstring>

#include "db/table.h"
#include "platform/dosfs.h"
#include "shell/help.h"
#include "store/damaged_data_file.h"
#include "store/dates.h"
#include "store/tables.h"
#include "ui/alert.h"
#include "ui/alert_text.h"
#include "ui/environment_settings.h"
#include "ui/fields.h"
#include "ui/global_keys.h"
#include "ui/menu.h"
#include "ui/standard_windows.h"
#include "ui/text.h"
#include "ui/window.h"

namespace {

constexpr int kHelpTopic = 3;
constexpr int kLineCount = 18;
constexpr int kLineLength = 60;
constexpr int kFieldCount = 2 + kLineCount;  // date, flag, the lines
constexpr int kFlagField = 1;
constexpr int kFirstLineField = 2;
// A memo's record is 6 + 1 + 18 x 60 characters with a NUL each (1108
// bytes at most, longer ones are damaged).
constexpr int kRecordLimit = 1108;
constexpr std::size_t kPathSize = kPathFieldSize + 16;

const char* const kIndexName = "Reminder";
const char* const kBottomText = " Press <ESC> When Done With Notepad ";
const char* const kSaveQuestion = "[Save this Memo?][Yes|No]";
const char* const kRemindQuestion = "[Remind you of this Memo?][No|Yes]";
const char* const kRemindAgainQuestion = "[Remind you of this Memo again?][No|Yes]";
// The system's own texts say nothing when a memo cannot be stored; the user
// must not believe it was.
const char* const kNotSaved = "[The Memo could not be saved!][Sorry]";

// The keys that end the editing of one line.
const char kExitKeys[] = {char(key::Enter), char(key::Esc),  char(key::F1),
                          char(key::Up),    char(key::Down), char(key::AltX), 0};

// While a notepad or reminder run is on: F3 in one of its alerts must not
// start a second run on the same table and window.
struct NotepadState {
    bool running = false;
};
NotepadState state;

struct RunGuard {
    RunGuard() { state.running = true; }
    ~RunGuard() { state.running = false; }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;
};

void tablePath(char (&path)[kPathSize], const char* extension) {
    copyText(path, environment().yearlyDirectory);
    appendText(path, kNotesSchema.name);
    appendText(path, extension);
}

bool isNotesTable(db::Table* table) {
    const char* const* names = db::Table::fieldNames(table);
    if (names == nullptr) return false;
    int i = 0;
    for (; names[i] != nullptr && kNotesSchema.fields[i] != nullptr; ++i)
        if (std::strcmp(names[i], kNotesSchema.fields[i]) != 0) return false;
    return names[i] == nullptr && kNotesSchema.fields[i] == nullptr;
}

int defineReminderIndex(db::Table* table) {
    const IndexDefinition& reminder = kNotesSchema.indexes[0];
    return db::Table::defineIndex(table, reminder.name, reminder.keys);
}

void showHelpTopic() {
    if (globalKeyHooks().showHelp != nullptr) globalKeyHooks().showHelp(kHelpTopic);
}

// The yearly directory without its trailing backslash is a directory.
bool yearlyDirectoryExists() {
    char path[kPathSize];
    copyText(path, environment().yearlyDirectory);
    trimChar(path, '\\');
    return platform::dosIsDirectory(path);
}

void tellMissingDirectory() {
    // The path goes into the alert with its brackets and bars made harmless
    // and cut to fit between the quotes of a 51-column line.
    char shown[64];
    alertSafeText(environment().yearlyDirectory, 49, shown, sizeof shown);
    char text[128];
    copyText(text, "[Can't find directory|'");
    appendText(text, shown);
    appendText(text, "'][Sorry]");
    alert(HELP_NOTHING, text);
}

// Edit the 18 lines until Esc or Alt-X.
void editMemo(Window* window, char (&lines)[kLineCount][kLineLength + 1]) {
    char allowed[128 - 32];
    for (int c = 32; c <= 126; ++c) allowed[c - 32] = char(c);
    allowed[126 - 32 + 1] = 0;

    int row = 0;
    for (;;) {
        windowGoto(window, 0, row);
        const int code = editText(window, EDIT_REDRAW | EDIT_EXIT_AT_ENDS, kExitKeys, allowed,
                                  kLineLength, lines[row]);
        if (code == key::Esc || code == key::AltX || code < 0) return;
        if (fatalCode() == kFatalAbort) return;
        if (code == key::F1)
            showHelpTopic();
        else if (code == key::Up || code == key::Left)
            row = row > 0 ? row - 1 : 0;
        else
            row = row < kLineCount - 1 ? row + 1 : kLineCount - 1;
    }
}

void writeNewMemo() {
    db::Table* table = openNotes(true);
    if (table == nullptr) return;

    char date[kDateTextSize];
    todayText(date);
    char flag[2] = "0";
    char lines[kLineCount][kLineLength + 1];
    for (auto& line : lines) {
        std::memset(line, ' ', kLineLength);
        line[kLineLength] = 0;
    }

    const SavedMouse mouse = mouseSaveAndHide();
    Window* window = standardWindow(notepadWindow);
    drawNotepad(date);
    windowShow(window);
    editMemo(window, lines);

    // A box that does not fit counts as its first button, as every alert.
    if (fatalCode() != kFatalAbort && alert(kHelpTopic, kSaveQuestion) <= 0) {
        if (alert(kHelpTopic, kRemindQuestion) <= 0) copyText(flag, "1");
        const char* values[kFieldCount] = {date, flag};
        for (int i = 0; i < kLineCount; ++i) values[kFirstLineField + i] = lines[i];
        if (db::Table::addRecord(table, nullptr, values) != db::result::Ok && fatalCode() != kFatalAbort)
            alert(kHelpTopic, kNotSaved);
    }

    windowClose(window);
    db::Table::close(table);
    mouseRestore(mouse);
}

// Show one reminder and wait for Esc or Alt-X; true when it was Alt-X.
bool showMemo(Window* window, const char* const* fields) {
    if (window->flags & WIN_SHOWN) windowClose(window);
    drawNotepad(fields[0]);
    for (int i = 0; i < kLineCount; ++i) {
        char line[kLineLength + 1];
        copyText(line, fields[kFirstLineField + i]);
        windowGoto(window, 0, i);
        windowPrint(window, line);
    }
    windowShow(window);
    for (;;) {
        const int code = waitKey();
        if (code == key::F1) showHelpTopic();
        if (code == key::AltX) return true;
        if (code == key::Esc || fatalCode() == kFatalAbort) return false;
    }
}

}  // namespace

void drawNotepad(const char* date) {
    Window* window = standardWindow(notepadWindow);
    if (window == nullptr) return;
    // " MM/DD/YY " from the six digits (a damaged date shows what it has).
    char title[16] = " ";
    const int length = date == nullptr ? 0 : int(strnlen(date, 6));
    for (int i = 0; i < length; ++i) {
        if (i == 2 || i == 4) appendText(title, "/");
        const char digit[2] = {date[i], 0};
        appendText(title, digit);
    }
    appendText(title, " ");
    prepareWindow(notepadWindow, 0, 0, title);
    // The bottom frame row is written with the frame flag off, so that the
    // whole window is addressable.
    const uint16_t border = window->flags & WIN_BORDER;
    window->flags &= uint16_t(~WIN_BORDER);
    writeCentred(window, window->height - 1, kBottomText);
    window->flags |= border;
    windowGoto(window, 0, 0);
}

db::Table* openNotes(bool create) {
    char path[kPathSize];
    tablePath(path, ".db");
    const int exists = db::Table::checkPath(path);
    if (exists == db::kDataFileMissing) {
        if (!create) return nullptr;
        db::Table* table = db::Table::create(path, kNotesSchema.pageSize, kNotesSchema.fields);
        if (table == nullptr || defineReminderIndex(table) != db::result::Ok) {
            // Made by this call: nothing of the user's goes with it.
            if (table != nullptr) db::Table::close(table);
            db::Table::removeFiles(path);
            return nullptr;
        }
        return table;
    }
    if (exists != db::kDataFileExists) return nullptr;

    db::Table* table = db::Table::open(path);
    if (table == nullptr) return nullptr;
    const int error = db::Table::error();
    if (!isNotesTable(table)) {
        db::Table::close(table);
        return nullptr;
    }
    // The memos' data file is measured like the season's tables: damaged,
    // it is told and repaired only when the user asks.
    bool salvaged = false;
    if (checkOpenedDataFile(kNotesSchema, path, table, salvaged) != 0) return nullptr;
    bool sound = true;
    if (error != 0 || salvaged) {
        sound = db::Table::rebuildIndexFile(table, kNotesSchema.pageSize, 1) == db::result::Ok &&
                defineReminderIndex(table) == db::result::Ok;
    } else if (db::Table::index(table, kIndexName) == nullptr) {
        sound = defineReminderIndex(table) == db::result::Ok;
    }
    if (!sound) {
        // A passing failure (a full disk during the rebuild) must not cost
        // the memos: only the index file goes, and the next run builds it.
        db::Table::close(table);
        tablePath(path, ".idx");
        platform::dosDelete(path);
        return nullptr;
    }
    return table;
}

void showReminders() {
    Window* window = standardWindow(notepadWindow);
    if (window == nullptr) return;
    db::Table* table = openNotes(false);
    if (table == nullptr) return;
    db::Index* index = db::Table::index(table, kIndexName);
    if (index == nullptr) {
        db::Table::close(table);
        return;
    }
    const SavedMouse mouse = mouseSaveAndHide();

    char record[kRecordLimit];
    char changed[kRecordLimit];
    int at = db::Table::first(table, index);
    while (at == db::result::Ok) {
        int length = 0;
        if (db::Table::recordLength(table, index, length) != db::result::Ok) break;
        if (length < 1 || length >= kRecordLimit) break;
        const char* fields[kFieldCount + 1] = {};
        if (db::Table::readRecord(table, index, fields, record, kRecordLimit) != db::result::Ok) break;
        bool whole = true;
        for (int i = 0; i < kFieldCount; ++i) whole = whole && fields[i] != nullptr;
        if (!whole || std::strcmp(fields[kFlagField], "1") == 0) break;

        const bool altX = showMemo(window, fields);
        if (alert(kHelpTopic, kRemindAgainQuestion) == ALERT_SECOND) {
            at = db::Table::next(table, index);
        } else {
            // The same fields with the flag "1": the memo leaves the
            // reminders, and the index is already on the following one.
            std::memcpy(changed, record, sizeof record);
            const char* values[kFieldCount];
            for (int i = 0; i < kFieldCount; ++i) values[i] = changed + (fields[i] - record);
            values[kFlagField] = "1";
            const bool updated = db::Table::updateRecord(table, index, values) == db::result::Ok;
            at = updated ? db::result::Ok : db::result::Failed;
        }
        if (altX || fatalCode() == kFatalAbort) break;
    }

    db::Table::close(table);
    windowClose(window);
    mouseRestore(mouse);
}

void notepad(bool atStartUp) {
    Window* window = standardWindow(notepadWindow);
    if (window == nullptr || (window->flags & WIN_SHOWN) || state.running) return;
    const RunGuard guard;
    if (!yearlyDirectoryExists()) {
        if (!atStartUp) tellMissingDirectory();
        return;
    }
    if (atStartUp)
        showReminders();
    else
        writeNewMemo();
}

void openNotepad() { notepad(false); }
