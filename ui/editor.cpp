// The two line editors: editField under every input field, editText for the
// notepad.
#include <cstring>

#include "platform/video.h"
#include "ui/fields.h"
#include "ui/window.h"

namespace {

// What sets the two editors apart: editField takes the caller's fill and starts overwriting,
// editText fills with blanks, starts inserting and lets End look for visible characters.
struct EditorStyle {
    char fill;
    bool startInInsert;
    bool endAfterVisible;  // End goes past the last character in 33-126
};

// The list is a NUL-terminated byte string, so codes outside 1-255 can never match; a null list
// matches nothing.
bool inKeyList(const char* list, int key) {
    if (!list || key <= 0 || key > 255) return false;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(list); *p; ++p)
        if (*p == key) return true;
    return false;
}

int interiorWidth(const Window* w) { return w->width - ((w->flags & WIN_BORDER) ? 2 : 0); }
int interiorHeight(const Window* w) { return w->height - ((w->flags & WIN_BORDER) ? 2 : 0); }

// The field keeps its length: the characters behind p move one place left and the freed last place
// gets the fill.
void deleteAt(char* buffer, int p, int length, char fill) {
    if (p < 0 || p >= length) return;
    std::memmove(buffer + p, buffer + p + 1, static_cast<std::size_t>(length - p - 1));
    buffer[length - 1] = fill;
}

// With length 5 and fill '_', AB___ gives 2, a full field gives 4 (its last place, not one past
// it) and an empty one 0.
int endPosition(const char* buffer, int length, char fill, bool afterVisible) {
    int last = -1;
    for (int i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(buffer[i]);
        const bool counts = afterVisible ? (c >= 33 && c <= 126) : (buffer[i] != fill);
        if (counts) last = i;
    }
    if (last < 0) return 0;
    return last + 1 > length - 1 ? length - 1 : last + 1;
}

// The field starts at the window's cursor and buffer needs length + 1 bytes. The result is the key
// that ended the edit, after any case change, or a UI_ error code with nothing edited.
int runEditor(Window* w, int flags, const char* exitKeys, const char* allowed, int length,
              char* buffer, const EditorStyle& style) {
    if (!w || !w->cells || !buffer) return UI_NO_WINDOW;
    const int x0 = w->cursorColumn;
    const int y = w->cursorRow;
    if (length < 1 || x0 < 0 || y < 0 || y >= interiorHeight(w) || x0 + length > interiorWidth(w))
        return UI_OUT_OF_RANGE;

    const uint16_t savedCursor = w->flags & WIN_CURSOR_BITS;
    windowSetCursor(w, WIN_CURSOR_BLOCK);
    bool insert = style.startInInsert;

    // strnlen stops at length because the text may fill the field without a NUL. Filling the rest
    // gives each place a character to overwrite.
    int filled = (flags & EDIT_EMPTY) ? 0 : static_cast<int>(strnlen(buffer, static_cast<std::size_t>(length)));
    for (; filled < length; ++filled) buffer[filled] = style.fill;
    buffer[length] = '\0';

    int p = 0;
    int key = 0;
    for (;;) {
        if (flags & EDIT_REDRAW) {
            windowGoto(w, x0, y);
            for (int i = 0; i < length; ++i) windowPutChar(w, static_cast<unsigned char>(buffer[i]));
        }
        // The last key may have moved one place out of the field. Leaving at an end is reported as
        // Left or Right, whatever key was typed, so a caller with several parts knows which way to
        // go on.
        if (p < 0 || p > length - 1) {
            if (flags & EDIT_EXIT_AT_ENDS) {
                key = p < 0 ? key::Left : key::Right;
                break;
            }
            if (flags & EDIT_WRAP)
                p = p < 0 ? length - 1 : 0;
            else
                p = p < 0 ? 0 : length - 1;
        }
        windowGoto(w, x0 + p, y);
        windowShow(w);
        key = keyRead();

        // The case changes before the lists are searched, so an allowed set of YN also takes y and
        // n.
        if (key >= 'a' && key <= 'z' && (flags & EDIT_UPPER)) key = key - 'a' + 'A';
        else if (key >= 'A' && key <= 'Z' && (flags & EDIT_LOWER)) key = key - 'A' + 'a';

        // Allowed characters come first and the exit list is searched afterwards, so a key in both
        // lists is stored and then ends the edit, as the point does in decimalField.
        if (inKeyList(allowed, key)) {
            // The text makes room by pushing its last character out of the field.
            if (insert) std::memmove(buffer + p + 1, buffer + p, static_cast<std::size_t>(length - p - 1));
            buffer[p] = static_cast<char>(key);
            ++p;
        } else {
            switch (key) {
            case key::Right: ++p; break;
            case key::Left: --p; break;
            case key::Home: p = 0; break;
            case key::End: p = endPosition(buffer, length, style.fill, style.endAfterVisible); break;
            case key::Backspace:
                --p;
                // At the first place nothing is deleted; the position of -1 is left for the range
                // check at the top of the loop.
                if (p >= 0) deleteAt(buffer, p, length, style.fill);
                break;
            case key::Del: deleteAt(buffer, p, length, style.fill); break;
            case key::Ins:
                insert = !insert;
                windowSetCursor(w, insert == style.startInInsert ? WIN_CURSOR_BLOCK : WIN_CURSOR_UNDERLINE);
                break;
            default:
                // Exit keys such as Enter land here too and must not beep.
                if ((flags & EDIT_BEEP) && !inKeyList(exitKeys, key)) platform::beep();
                break;
            }
        }
        if (inKeyList(exitKeys, key)) break;
    }

    buffer[length] = '\0';
    // A key that was stored and ended the edit shows too.
    if (flags & EDIT_REDRAW) {
        windowGoto(w, x0, y);
        for (int i = 0; i < length; ++i) windowPutChar(w, static_cast<unsigned char>(buffer[i]));
    }
    if (flags & EDIT_TRIM) {
        int n = length;
        while (n > 0 && buffer[n - 1] == style.fill) buffer[--n] = '\0';
    }
    windowSetCursor(w, savedCursor);
    windowShow(w);
    return key;
}

}  // namespace

int editField(Window* window, int flags, const char* exitKeys, const char* allowed, int length,
              char fill, char* buffer) {
    return runEditor(window, flags, exitKeys, allowed, length, buffer, EditorStyle{fill, false, false});
}

int editText(Window* window, int flags, const char* exitKeys, const char* allowed, int length,
             char* buffer) {
    return runEditor(window, flags, exitKeys, allowed, length, buffer, EditorStyle{' ', true, true});
}
