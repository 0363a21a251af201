// The pick list and the Yes/No question in pickWindow.
#include "pick/pick_list.h"

#include "platform/mouse.h"
#include "ui/menu.h"
#include "ui/standard_windows.h"
#include "ui/text.h"
#include "ui/window.h"

namespace {

constexpr int16_t kExitKeys[] = {key::AltX, -1};
constexpr int16_t kYesNoHotKeys[] = {'Y', 'N', -1};
constexpr const char* kYes = "Yes";
constexpr const char* kNo = "No";
// Room for the lines of a question: its box must fit the window's 21
// interior rows with the two answers and three blank rows.
constexpr int kMaxQuestionLines = 16;

// Where the pointer was and whether it showed, so that it can be put back
// after the pointer was confined to the box.
struct MouseKeep {
    int x = 0, y = 0;
    bool shown = false;
};

MouseKeep keepMouse() {
    MouseKeep m;
    m.shown = screenState.mouseState == 1;
    if (screenState.mouseState >= 0) platform::mouseDriverStatus(m.x, m.y);
    return m;
}

void restoreMouse(const MouseKeep& m, Window* w) {
    mouseSetRange(0, 0, 640, 400);
    mouseSetPosition(m.x, m.y);
    mouseHide();
    windowClose(w);
    if (m.shown) mouseShow();
}

// Label of visible row r: 1-9, then A, B, ...
char rowLabel(int row) { return row < 9 ? char('1' + row) : char('A' + row - 9); }

int itemCount(const PickItem* items) {
    int n = 0;
    while (n < kPickItemCapacity && items[n][0] != kPickListEnd) ++n;
    return n;
}

int itemLength(const PickItem& item) {
    int n = 0;
    while (n < kPickItemSize - 1 && item[n] != 0) ++n;
    return n;
}

// Item text at interior column `column` of `row`, cut to `room` characters
// (the window would otherwise carry the rest onto the next row).
void writeItem(Window* w, int column, int row, const PickItem& item, int room) {
    char text[kPickItemSize];
    copyText(text, item);
    if (room >= 0 && room < kPickItemSize) text[room] = 0;
    if (windowGoto(w, column, row) == 0) windowPrint(w, text);
}

// The menu over the box's rows: a one-row bar across the interior, the
// first row current, Esc and Alt-X ending it, the pick window's colours.
MenuSpec boxMenu(const int16_t* rows, const int16_t* hotKeys, int helpTopic, bool edgeEnds = false) {
    return MenuBuilder(rows)
        .edgeEnds(edgeEnds)
        .hotKeys(hotKeys)
        .exitKeys(kExitKeys)
        .noEnvironment()
        .escapeEnds()
        .helpTopic(helpTopic)
        .build();
}

// How a menu run ended, in pick-list terms; 0 means an item was chosen.
int menuEnding(const MenuSpec& spec) {
    if (fatalCode() == kFatalAbort) return PICK_ESCAPE;
    switch (spec.key) {
    case key::Enter:
        return 0;
    case key::AltX:
        return PICK_ABANDON;
    default:
        return PICK_ESCAPE;
    }
}

}  // namespace

PickTable& pickTable() {
    static PickTable table;
    return table;
}

void setPickItem(int index, const char* text, int32_t value) {
    if (index < 0 || index >= kPickItemCapacity) return;
    PickTable& t = pickTable();
    copyText(t.items[index], text != nullptr ? text : "");
    t.values[index] = value;
}

void endPickItems(int count) {
    if (count < 0) count = 0;
    if (count > kPickItemCapacity) count = kPickItemCapacity;
    PickTable& t = pickTable();
    t.items[count][0] = kPickListEnd;
    t.items[count][1] = 0;
}

int pickList(int helpTopic, const PickItem* items) {
    Window* w = standardWindow(pickWindow);
    if (w == nullptr || items == nullptr) return PICK_ESCAPE;
    const int n = itemCount(items);
    if (n == 0) return 0;

    const int interiorRows = w->createdHeight - 2;
    const int interiorWidth = w->width - 2;
    const int visible = n < interiorRows ? n : interiorRows;
    // The text column centres the longest item; a text too long for that
    // starts at the left edge and is cut.
    int column = w->width;
    for (int i = 0; i < n; ++i) {
        int t = w->width / 2 - 1 - itemLength(items[i]) / 2 - 2;
        if (t < column) column = t;
    }
    if (column < 0) column = 0;
    const int textColumn = column + 3;
    const int room = interiorWidth - textColumn;

    const int height = visible + 2;
    prepareWindow(pickWindow, (25 - height) / 2, height, nullptr);
    int16_t rows[kPickItemCapacity + 1];
    int16_t hotKeys[kPickItemCapacity + 1];
    for (int r = 0; r < visible; ++r) {
        const char label[4] = {rowLabel(r), '.', ' ', 0};
        windowGoto(w, column, r);
        windowPrint(w, label);
        writeItem(w, textColumn, r, items[r], room);
        rows[r] = int16_t(r);
        hotKeys[r] = int16_t(rowLabel(r));
    }
    rows[visible] = -1;
    hotKeys[visible] = -1;

    MenuSpec spec = boxMenu(rows, hotKeys, helpTopic, n > visible);

    const MouseKeep mouse = keepMouse();
    mouseSetRange(8 * (w->left + 1), 8 * w->top, 8 * (w->left + 1), 8 * (w->top + w->height - 2));

    int scrolled = 0;
    int result = PICK_ESCAPE;
    for (;;) {
        runMenu(w, spec);
        if (fatalCode() != kFatalAbort && spec.key == key::Up) {
            // Up on the first row: bring the item above into view. The
            // labels stay; they name the visible rows.
            if (scrolled > 0) {
                windowScrollDown(w, textColumn, 0, interiorWidth - 1, visible - 1, 1);
                --scrolled;
                writeItem(w, textColumn, 0, items[scrolled], room);
            }
            spec.current = 0;
            continue;
        }
        if (fatalCode() != kFatalAbort && spec.key == key::Down) {
            if (scrolled + visible < n) {
                windowScrollUp(w, textColumn, 0, interiorWidth - 1, visible - 1, 1);
                writeItem(w, textColumn, visible - 1, items[scrolled + visible], room);
                ++scrolled;
            }
            spec.current = int16_t(visible - 1);
            continue;
        }
        const int ending = menuEnding(spec);
        result = ending == 0 ? spec.current + scrolled : ending;
        break;
    }
    restoreMouse(mouse, w);
    return result;
}

int askYesNo(const char* message) {
    Window* w = standardWindow(pickWindow);
    if (w == nullptr) return PICK_ESCAPE;
    if (message == nullptr) message = "";

    int lines = 1;
    for (const char* p = message; *p != 0; ++p)
        if (*p == '|') ++lines;
    if (lines > kMaxQuestionLines) lines = kMaxQuestionLines;
    PickTable& t = pickTable();
    for (int k = 0; k < lines; ++k) nthField(message, t.items[k], k, '|');
    endPickItems(lines);

    const int height = lines + 7;
    w->top = int16_t((25 - height) / 2);
    w->height = int16_t(height);
    w->attribute = windowAttribute(alertWindow);
    w->flags &= uint16_t(~WIN_BORDER);
    windowClear(w, ' ');
    windowBorder(w);
    w->flags |= WIN_BORDER;
    for (int k = 0; k < lines; ++k) writeCentred(w, k + 1, t.items[k]);
    const int answerColumn = w->width / 2 - 1 - textLength(kYes) / 2;
    windowGoto(w, answerColumn, lines + 2);
    windowPrint(w, kYes);
    windowGoto(w, answerColumn, lines + 3);
    windowPrint(w, kNo);

    const int16_t rows[] = {int16_t(lines + 2), int16_t(lines + 3), -1};
    MenuSpec spec = boxMenu(rows, kYesNoHotKeys, kNoHelpTopic);

    const MouseKeep mouse = keepMouse();
    mouseSetRange(8 * (w->left + 1), 8 * (w->top + lines + 2), 8 * (w->left + 1),
                  8 * (w->top + w->height - 2));
    runMenu(w, spec);
    const int ending = menuEnding(spec);
    const int result = ending == 0 ? spec.current : ending;
    restoreMouse(mouse, w);
    return result;
}
