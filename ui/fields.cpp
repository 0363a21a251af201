// The input field kinds: text, date, decimal, number, telephone, zip code
// and yes/no, each a mask over the caller's value edited with editField.
#include <cstring>
#include <initializer_list>

#include "ui/fields.h"
#include "ui/text.h"
#include "ui/window.h"

namespace {

// Longest mask the text, decimal and number fields take, and the size of their local buffers;
// those fields answer Esc to a longer one before they touch the window or the value.
constexpr int kMaxMask = 80;
constexpr const char* kDigits = "0123456789";
// The point must be allowed in the integer part, because the editor stores it before it ends the
// edit on it.
constexpr const char* kDigitsAndPoint = "1234567890.";
constexpr const char* kYesNo = "YN";

// Filled on the first call: the 95 characters from 32 to 126 and a NUL. The blank in set[0] then
// shows that the work is done.
const char* printableSet() {
    static char set[96] = "";
    if (!set[0]) {
        for (int c = 32; c <= 126; ++c) set[c - 32] = static_cast<char>(c);
        set[95] = '\0';
    }
    return set;
}

// An exit-key list: the given keys, then extraKey when there is one.
struct ExitKeys {
    // Each key is kept as one byte, so listed keys must lie in 1-255 and a 0 would end the list
    // early. The longest list here has seven keys, which leaves room for extraKey and the NUL.
    char keys[12] = {};
    ExitKeys(std::initializer_list<int> list, int extraKey) {
        int n = 0;
        for (int k : list) keys[n++] = static_cast<char>(k);
        if (extraKey > 0 && extraKey <= 255) keys[n++] = static_cast<char>(extraKey);
        keys[n] = '\0';
    }
    operator const char*() const { return keys; }
};

// True for the keys that leave the caller's value unchanged. The caller's extraKey counts as one
// of them; 0 or less means there is none.
bool abandoned(int key, int extraKey) {
    return key == key::Esc || key == key::AltX || (extraKey > 0 && key == extraKey);
}

// The key a field gives back: Esc, Alt-X, extraKey, Up and Down as they
// are, 13 for everything else.
int fieldResult(int key, int extraKey) {
    // A field left by running off its end therefore looks to the caller as if Enter had been
    // pressed.
    if (abandoned(key, extraKey) || key == key::Up || key == key::Down) return key;
    return key::Enter;
}

// Write n characters (fewer at a NUL) at (x, y) without wrapping.
void writeAt(Window* w, int x, int y, const char* text, int n) {
    if (windowGoto(w, x, y) != UI_OK) return;
    for (int i = 0; i < n && text[i]; ++i)
        if (windowPutChar(w, static_cast<unsigned char>(text[i])) != UI_OK) return;
}

void writeAt(Window* w, int x, int y, const char* text) { writeAt(w, x, y, text, textLength(text)); }

// Read n characters at (x, y) into out (n + 1 bytes).
void readAt(Window* w, int x, int y, char* out, int n) {
    // Set first, so that out is an empty string when the position cannot be reached.
    out[0] = '\0';
    if (windowGoto(w, x, y) != UI_OK) return;
    windowReadText(w, out, n);
}

// The leftmost `width` characters of text with '_' made `fill`, padded on
// the right with fill.
void normaliseRight(char* out, const char* text, int width, char fill) {
    // With width 6 and fill '0', AB_C becomes AB0C00. out needs width + 1 bytes.
    int n = 0;
    for (; n < width && text[n]; ++n) out[n] = text[n] == '_' ? fill : text[n];
    for (; n < width; ++n) out[n] = fill;
    out[width] = '\0';
}

// Digits cut at the first '_', right-aligned in width with leading zeros
// (a longer text keeps its last `width` characters).
void zeroPadLeft(char* out, const char* text, int width) {
    // With width 4, 12__ becomes 0012; with width 3, 12345 becomes 345. The zeros are written
    // before the digits are copied, so out must not be the buffer that holds text.
    int length = 0;
    while (text[length] && text[length] != '_') ++length;
    const char* start = length > width ? text + (length - width) : text;
    if (length > width) length = width;
    const int pad = width - length;
    for (int i = 0; i < pad; ++i) out[i] = '0';
    std::memcpy(out + pad, start, static_cast<std::size_t>(length));
    out[width] = '\0';
}

void underscores(char* out, int n) {
    for (int i = 0; i < n; ++i) out[i] = '_';
    out[n] = '\0';
}

}  // namespace

// ------------------------------------------------------------------- text

int textField(Window* window, char* value, const char* mask, int extraKey) {
    const int length = textLength(mask);
    if (length > kMaxMask) return key::Esc;
    if (!window || !value) return key::Enter;
    // Home and End are not listed, so here they move inside the field instead of leaving it.
    const ExitKeys exits({key::Esc, key::Enter, key::Up, key::Down, key::AltX}, extraKey);
    const int x = window->cursorColumn, y = window->cursorRow;

    char shown[kMaxMask + 1];
    // Trailing blanks are dropped so that the mask shows through in the free places: AB over a
    // mask of five underscores appears as AB___.
    normaliseRight(shown, value, length, ' ');
    trimRight(shown);
    writeAt(window, x, y, mask);
    writeAt(window, x, y, shown);
    char buffer[kMaxMask + 1];
    // The edit starts from what stands on the screen, mask characters included.
    readAt(window, x, y, buffer, length);
    // Reading the field back moved the output position to its end; the
    // edit starts at the field's first place.
    windowGoto(window, x, y);

    int key = editField(window, EDIT_FIELD_FLAGS, exits, printableSet(), length, '_', buffer);
    // A field that does not fit in the window leaves the value alone and answers Enter, so the
    // caller moves on.
    if (key == UI_OUT_OF_RANGE) return key::Enter;
    // Free places come back as '_' and are stored as blanks; an underscore typed by the user
    // becomes a blank too.
    replaceChar(buffer, '_', ' ');
    trimRight(buffer);
    if (!abandoned(key, extraKey)) {
        // value must have room for the mask's length and a NUL.
        copyText(value, buffer, static_cast<std::size_t>(length) + 1);
        padText(value, ' ', length, 1, static_cast<std::size_t>(length) + 1);
    }
    // Drawn from value and not from the edit buffer, so after Esc the old text stands there again.
    normaliseRight(shown, value, length, ' ');
    trimRight(shown);
    writeAt(window, x, y, mask);
    writeAt(window, x, y, shown);
    windowShow(window);
    return fieldResult(key, extraKey);
}

// ------------------------------------------------------------------- date

int dateValid(const char* month, const char* day, const char* year) {
    if (!month || !day || !year) return 0;
    // Counts the three texts together: 1, 1 and 2024 make six characters and pass, while 1, 1 and
    // 24 make four and fail.
    if (textLength(month) + textLength(day) + textLength(year) < 6) return 0;
    const int m = textToInt(month), d = textToInt(day), y = textToInt(year);
    if (m < 1 || m > 12) return 0;
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int days = kDays[m - 1];
    // A year of two digits works as well: 24 and 2024 both divide by four and give February 29
    // days.
    if (m == 2 && y % 4 == 0) days = 29;
    return d >= 1 && d <= days ? 1 : 0;
}

namespace {

// Edits the parts of a field one after another (date and telephone):
// Home to the first, End to the last, Left back one, Up and Down leave,
// anything else on to the next; past the last part `lastDone` decides
// whether to leave (true) or start again at the first part.
struct Part {
    // Offset from the field's first column, so that the mask's separators between the parts are
    // skipped.
    int column;
    int width;
    char fill;
    // The part's digits and a NUL. The edit works in this buffer, so what was typed stays when the
    // user comes back to the part.
    char text[9];
};

// lastDone takes no argument; a caller that wants to check the parts captures them. It runs after
// the last part has been padded and so sees complete digits.
template <typename LastDone>
int editParts(Window* w, int x, int y, Part* parts, int count, const char* exits, int extraKey,
              LastDone lastDone) {
    int k = 0;
    for (;;) {
        Part& part = parts[k];
        windowGoto(w, x + part.column, y);
        const int key = editField(w, EDIT_FIELD_FLAGS, exits, kDigits, part.width, part.fill, part.text);
        if (key == UI_OUT_OF_RANGE) return key;
        char padded[9];
        // Padding comes before the key is looked at, so a part is complete however it is left: 5
        // in a month becomes 05. The detour through padded is needed because zeroPadLeft cannot
        // work in place.
        zeroPadLeft(padded, part.text, part.width);
        copyText(part.text, padded);
        writeAt(w, x + part.column, y, part.text);
        // These keys leave at once, without asking lastDone; a caller with a condition must test
        // it again afterwards.
        if (abandoned(key, extraKey) || key == key::Up || key == key::Down) return key;
        if (key == key::Home) {
            k = 0;
        } else if (key == key::End) {
            k = count - 1;
        } else if (key == key::Left) {
            if (k > 0) --k;
        } else if (++k == count) {
            // A date such as 02/30 is refused here and the user is back at the month.
            if (lastDone()) return key;
            k = 0;
        }
    }
}

}  // namespace

int dateField(Window* window, char* value, const char* mask, int extraKey) {
    if (!window || !value || !mask) return key::Enter;
    // A mask of eight characters has a year of two digits and a value of six; any other mask means
    // four and eight.
    const int yearWidth = textLength(mask) == 8 ? 2 : 4;
    const int total = 4 + yearWidth;
    const ExitKeys exits({key::Esc, key::Enter, key::Up, key::Down, key::Home, key::End, key::AltX}, extraKey);
    const int x = window->cursorColumn, y = window->cursorRow;

    char digits[9];
    // Missing digits become zeros, so an empty value is shown as 00 for month and day, which
    // dateValid refuses.
    normaliseRight(digits, value, total, '0');
    Part parts[3] = {{0, 2, '_', ""}, {3, 2, '_', ""}, {6, yearWidth, '_', ""}};
    writeAt(window, x, y, mask);
    writeAt(window, x + 0, y, digits, 2);
    writeAt(window, x + 3, y, digits + 2, 2);
    writeAt(window, x + 6, y, digits + 4, yearWidth);
    // Loads the parts with the digits just drawn.
    for (Part& p : parts) readAt(window, x + p.column, y, p.text, p.width);

    auto valid = [&] { return dateValid(parts[0].text, parts[1].text, parts[2].text) == 1; };
    const int key = editParts(window, x, y, parts, 3, exits, extraKey, valid);
    if (key == UI_OUT_OF_RANGE) return key::Enter;
    // Tested again because Up and Down leave editParts without the check; an invalid date is then
    // dropped and the old value stays.
    if (!abandoned(key, extraKey) && valid()) {
        char joined[9];
        copyText(joined, parts[0].text);
        appendText(joined, parts[1].text);
        appendText(joined, parts[2].text);
        copyText(value, joined, static_cast<std::size_t>(total) + 1);
    }
    // Shows what value holds now, the new date or the old one.
    normaliseRight(digits, value, total, '0');
    writeAt(window, x, y, mask);
    writeAt(window, x + 0, y, digits, 2);
    writeAt(window, x + 3, y, digits + 2, 2);
    writeAt(window, x + 6, y, digits + 4, yearWidth);
    windowShow(window);
    return fieldResult(key, extraKey);
}

// ---------------------------------------------------------------- decimal

namespace {

// The value's integer and decimal parts, normalised to the widths.
void splitDecimal(const char* value, int intWidth, int decWidth, char* integer, char* decimals) {
    // With widths 4 and 2, 12.5 gives 0012 and 50. Surplus decimals are cut, not rounded: 1.239
    // gives 23.
    char cut[kMaxMask + 1];
    copyText(cut, value, sizeof cut);
    // A NUL in place of the first '_' ends the text there.
    replaceChar(cut, '_', '\0');
    char* point = std::strchr(cut, '.');
    const char* decimalText = "";
    if (point) {
        *point = '\0';
        decimalText = point + 1;
    }
    // A longer integer part keeps its last intWidth digits.
    zeroPadLeft(integer, cut, intWidth);
    int n = 0;
    for (; n < decWidth && decimalText[n]; ++n) decimals[n] = decimalText[n];
    for (; n < decWidth; ++n) decimals[n] = '0';
    decimals[decWidth] = '\0';
}

// The mask with its point drawn as '_', then the value from the field's
// first column: the integer without leading zeros, the point, the decimals.
void showDecimal(Window* w, int x, int y, const char* mask, bool dollar, const char* integer,
                 const char* decimals, bool hasPoint) {
    char drawn[kMaxMask + 1];
    copyText(drawn, mask, sizeof drawn);
    // The value is drawn from the left and brings its own point, so the mask's point must not
    // show: 0012.50 over ____.__ appears as 12.50__.
    replaceChar(drawn, '.', '_');
    writeAt(w, x, y, drawn);
    char text[2 * kMaxMask + 2];
    copyText(text, integer, sizeof text);
    stripLeading(text);
    while (text[0] == '0' && text[1] != '\0') std::memmove(text, text + 1, std::strlen(text));
    if (hasPoint) {
        appendText(text, ".");
        appendText(text, decimals);
    }
    writeAt(w, x + (dollar ? 1 : 0), y, text);
}

}  // namespace

int decimalField(Window* window, char* value, const char* mask, int extraKey) {
    const int maskLength = textLength(mask);
    if (maskLength > kMaxMask) return key::Esc;
    if (!window || !value) return key::Enter;
    // The dollar sign takes a column on the screen but none of the value: $____.__ has an integer
    // part of 4, decimals of 2 and its first digit at x + 1.
    const bool dollar = mask[0] == '$';
    const char* body = mask + (dollar ? 1 : 0);
    const char* point = std::strchr(body, '.');
    const bool hasPoint = point != nullptr;
    const int intWidth = hasPoint ? static_cast<int>(point - body) : textLength(body);
    const int decWidth = hasPoint ? textLength(point + 1) : 0;
    const int x = window->cursorColumn, y = window->cursorRow;
    const int fieldX = x + (dollar ? 1 : 0);

    char integer[kMaxMask + 1], decimals[kMaxMask + 1];
    splitDecimal(value, intWidth, decWidth, integer, decimals);
    showDecimal(window, x, y, mask, dollar, integer, decimals, hasPoint);

    // With '.' as an exit key, typing the point ends the integer part early and takes the user to
    // the decimals.
    const ExitKeys intExits({key::Esc, key::Enter, key::Up, key::Down, key::Home, key::AltX, '.'}, extraKey);
    const ExitKeys decExits({key::Esc, key::Enter, key::Up, key::Down, key::Home, key::AltX}, extraKey);
    int key = 0;
    bool onInteger = true;
    for (;;) {
        if (onInteger) {
            char buffer[kMaxMask + 1];
            // The value is shown without leading zeros, so these columns may hold its point and
            // decimals too: of 12.50__ the first four are 12.5.
            readAt(window, fieldX, y, buffer, intWidth);
            windowGoto(window, fieldX, y);
            key = editField(window, EDIT_FIELD_FLAGS, intExits, kDigitsAndPoint, intWidth, '_', buffer);
            if (key == UI_OUT_OF_RANGE) return key::Enter;
            // Cuts at the point, whether it was read from the screen or typed: 12.5 leaves 12,
            // which is padded to 0012.
            replaceChar(buffer, '.', '\0');
            zeroPadLeft(integer, buffer, intWidth);
            if (abandoned(key, extraKey) || key == key::Up || key == key::Down) break;
            // Home, or Left off the start, begins the integer part again.
            if (key == key::Home || key == key::Left) continue;
            // A mask without decimals is finished after the integer part.
            if (!hasPoint || decWidth == 0) break;
            onInteger = false;
        } else {
            windowGoto(window, fieldX + intWidth + 1, y);
            key = editField(window, EDIT_FIELD_FLAGS, decExits, kDigits, decWidth, '_', decimals);
            if (key == UI_OUT_OF_RANGE) return key::Enter;
            // Short decimals are filled on the right, so a 5 in a width of 2 means 50 and not 05.
            const int n = textLength(decimals);
            for (int i = n; i < decWidth; ++i) decimals[i] = '0';
            decimals[decWidth] = '\0';
            if (abandoned(key, extraKey) || key == key::Up || key == key::Down) break;
            // The way back from the decimals to the integer part; other keys that get this far
            // finish the field.
            if (key == key::Home || key == key::Left) {
                onInteger = true;
                continue;
            }
            break;
        }
    }
    // The stored form has fixed widths, as in 0012.50, so value needs both widths, the point if
    // there is one, and a NUL.
    if (!abandoned(key, extraKey)) {
        char joined[2 * kMaxMask + 2];
        copyText(joined, integer);
        if (hasPoint) {
            appendText(joined, ".");
            appendText(joined, decimals);
        }
        copyText(value, joined, static_cast<std::size_t>(intWidth + decWidth + (hasPoint ? 1 : 0)) + 1);
    }
    // Splits value afresh, because after Esc integer and decimals may hold edits that were not
    // stored.
    splitDecimal(value, intWidth, decWidth, integer, decimals);
    showDecimal(window, x, y, mask, dollar, integer, decimals, hasPoint);
    windowShow(window);
    return fieldResult(key, extraKey);
}

// ----------------------------------------------------------------- number

int numberField(Window* window, char* value, const char* mask, int extraKey) {
    const int length = textLength(mask);
    if (length > kMaxMask) return key::Esc;
    if (!window || !value || length < 1) return key::Enter;
    // A mask starting with 'Z' shows leading zeros. The stored value has them in either case.
    const bool zeros = mask[0] == 'Z';
    const ExitKeys exits({key::Esc, key::Enter, key::Up, key::Down, key::AltX}, extraKey);
    const int x = window->cursorColumn, y = window->cursorRow;

    // Draws underscores in place of the mask, whose 'Z' must not appear on the screen.
    auto show = [&](const char* digits) {
        char blank[kMaxMask + 1];
        underscores(blank, length);
        writeAt(window, x, y, blank);
        const char* shown = digits;
        if (!zeros) {
            while (shown[0] == '0' && shown[1] != '\0') ++shown;
        }
        writeAt(window, x, y, shown);
    };

    char digits[kMaxMask + 1];
    zeroPadLeft(digits, value, length);
    show(digits);
    char buffer[kMaxMask + 1];
    // The edit works on the digits as shown, from the left and perhaps without their zeros; the
    // cut at '_' leaves just those digits.
    readAt(window, x, y, buffer, length);
    replaceChar(buffer, '_', '\0');

    windowGoto(window, x, y);
    const int key = editField(window, EDIT_FIELD_FLAGS, exits, kDigits, length, '_', buffer);
    if (key == UI_OUT_OF_RANGE) return key::Enter;
    // Puts the digits back in their stored form: 7 in a field of three becomes 007. value needs
    // length + 1 bytes.
    if (!abandoned(key, extraKey)) zeroPadLeft(value, buffer, length);
    zeroPadLeft(digits, value, length);
    show(digits);
    windowShow(window);
    return fieldResult(key, extraKey);
}

// -------------------------------------------------------------- telephone

int phoneField(Window* window, char* value, const char* mask, int extraKey) {
    if (!window || !value || !mask) return key::Enter;
    const ExitKeys exits({key::Esc, key::Enter, key::Up, key::Down, key::Home, key::End, key::AltX}, extraKey);
    const int x = window->cursorColumn, y = window->cursorRow;

    // Ten digits without punctuation, shown in groups of 3, 3 and 4 at columns 1, 5 and 9. Columns
    // 0, 4 and 8 keep the mask's characters.
    char digits[11];
    normaliseRight(digits, value, 10, '0');
    auto show = [&] {
        writeAt(window, x, y, mask);
        writeAt(window, x + 1, y, digits, 3);
        writeAt(window, x + 5, y, digits + 3, 3);
        writeAt(window, x + 9, y, digits + 6, 4);
    };
    show();
    Part parts[3] = {{1, 3, '-', ""}, {5, 3, '_', ""}, {9, 4, '_', ""}};
    for (Part& p : parts) readAt(window, x + p.column, y, p.text, p.width);

    // No number is refused, so going on from the last part ends the field.
    const int key = editParts(window, x, y, parts, 3, exits, extraKey, [] { return true; });
    if (key == UI_OUT_OF_RANGE) return key::Enter;
    // value receives ten digits and a NUL, or stays as it was.
    if (!abandoned(key, extraKey)) {
        char joined[11];
        copyText(joined, parts[0].text);
        appendText(joined, parts[1].text);
        appendText(joined, parts[2].text);
        copyText(value, joined, 11);
    }
    normaliseRight(digits, value, 10, '0');
    show();
    windowShow(window);
    return fieldResult(key, extraKey);
}

// --------------------------------------------------------------- zip code

int zipField(Window* window, char* value, const char* mask, int extraKey) {
    if (!window || !value || !mask) return key::Enter;
    const int x = window->cursorColumn, y = window->cursorRow;

    // Nine digits in value, five at column 0 and four at column 6; the mask supplies the character
    // between them.
    char digits[10];
    normaliseRight(digits, value, 9, '0');
    auto show = [&] {
        writeAt(window, x, y, mask);
        writeAt(window, x, y, digits, 5);
        writeAt(window, x + 6, y, digits + 5, 4);
    };
    show();

    char first[6], second[5];
    // Both parts are edited in local copies, so Esc in the second also drops what was changed in
    // the first.
    copySlice(first, digits, 0, 0, 5);
    copySlice(second, digits, 0, 5, 4);
    auto goesOn = [&](int key) {
        return !abandoned(key, extraKey) && key != key::Up && key != key::Down;
    };
    windowGoto(window, x, y);
    // The 'Z' masks keep leading zeros in sight, which a zip code such as 02134 needs. Their
    // lengths, 5 and 4, set the widths.
    int key = numberField(window, first, "Z____", extraKey);
    // Up, Down and the abandoning keys leave from the first part without visiting the second.
    if (goesOn(key)) {
        windowGoto(window, x + 6, y);
        key = numberField(window, second, "Z___", extraKey);
    }
    if (!abandoned(key, extraKey)) {
        char joined[10];
        copyText(joined, first);
        appendText(joined, second);
        copyText(value, joined, 10);
    }
    normaliseRight(digits, value, 9, '0');
    show();
    windowShow(window);
    return fieldResult(key, extraKey);
}

// ----------------------------------------------------------------- yes/no

int yesNoField(Window* window, char* value, const char* mask, int extraKey) {
    if (textLength(mask) > 1) return key::Esc;
    if (!window || !value) return key::Enter;
    const ExitKeys exits({key::Esc, key::Enter, key::Up, key::Down, key::AltX}, extraKey);
    const int x = window->cursorColumn, y = window->cursorRow;

    char buffer[2] = {value[0], '\0'};
    // An empty value offers Y. This is only the buffer; value changes when the field is left with
    // a key that accepts.
    if (buffer[0] == '_') buffer[0] = '\0';
    if (!buffer[0]) buffer[0] = 'Y';
    writeAt(window, x, y, buffer);

    windowGoto(window, x, y);
    // EDIT_UPPER is needed because the allowed set holds capitals alone.
    const int key = editField(window, EDIT_FIELD_FLAGS | EDIT_UPPER, exits, kYesNo, 1, '_', buffer);
    if (key == UI_OUT_OF_RANGE) return key::Enter;
    // A deleted answer comes back as the fill and ends up as an empty string in value.
    replaceChar(buffer, '_', ' ');
    trimRight(buffer);
    if (!abandoned(key, extraKey)) copyText(value, buffer, 2);
    // The mask, or an underscore, goes down first and stays visible when value is empty.
    writeAt(window, x, y, mask[0] ? mask : "_");
    writeAt(window, x, y, value, 1);
    windowShow(window);
    return fieldResult(key, extraKey);
}
