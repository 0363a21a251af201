// The form loop.
#include "ui/form.h"

#include "platform/video.h"
#include "ui/fields.h"
#include "ui/global_keys.h"
#include "ui/fatal_code.h"
#include "ui/text.h"

namespace {

// Room for the widest value any field kind holds (an 80-place mask).
constexpr std::size_t kValueSize = 96;

// Each editor gets F1 as its extra key, so F1 comes back with the value unchanged and runForm can
// open help. Pick has no line editor; editOne handles it before calling here.
int editKind(Window* w, FieldKind kind, char* value, const char* mask) {
    switch (kind) {
    case FieldKind::Text: return textField(w, value, mask, key::F1);
    case FieldKind::Date: return dateField(w, value, mask, key::F1);
    case FieldKind::Decimal: return decimalField(w, value, mask, key::F1);
    case FieldKind::Number: return numberField(w, value, mask, key::F1);
    case FieldKind::Phone: return phoneField(w, value, mask, key::F1);
    case FieldKind::Zip: return zipField(w, value, mask, key::F1);
    case FieldKind::YesNo: return yesNoField(w, value, mask, key::F1);
    case FieldKind::Pick: break;
    }
    return key::Enter;
}

// Without a hook the key does nothing, and runForm simply edits the same field again.
void showHelp(int topic) {
    if (globalKeyHooks().showHelp != nullptr) globalKeyHooks().showHelp(topic);
}

void showCalendar() {
    if (globalKeyHooks().showCalendar != nullptr) globalKeyHooks().showCalendar();
}

// editOne's result when the edit was refused and the field is edited again.
constexpr int kEditAgain = -1;

// Edit one field; returns the key it ended with, or kEditAgain.
int editOne(const Form& form, int index) {
    const FormField& f = form.fields[index];
    Window* w = form.window;
    // A pick field bypasses load, accept and store, so the pick hook itself must record the
    // choice. With no hook the result is Esc, which ends the form unless the ended hook replaces
    // it.
    if (f.kind == FieldKind::Pick) {
        const int width = textLength(f.mask);
        highlightField(w, form.valueColumn, f.row, width, true);
        windowShow(w);
        const int key = form.hooks.pick ? form.hooks.pick(index) : key::Esc;
        highlightField(w, form.valueColumn, f.row, width, false);
        showFormField(form, index);
        windowShow(w);
        return key;
    }
    // Zero-filled so that a field with neither a load hook nor a target starts as an empty string.
    char text[kValueSize] = {};
    if (form.hooks.load)
        form.hooks.load(index, text, sizeof text);
    else if (f.target != nullptr)
        copyText(text, f.target, f.size < sizeof text ? f.size : sizeof text);
    // The editors work at the window's output position, so it must be set first.
    windowGoto(w, form.valueColumn, f.row);
    const int key = editKind(w, f.kind, text, f.editMask != nullptr ? f.editMask : f.mask);
    // Leaving here skips accept and store, so the target keeps its old value.
    if (keyDiscardsEdit(key)) return key;
    // The refused text is not kept: the next pass loads the stored value afresh.
    if (form.hooks.accept && !form.hooks.accept(index, text)) {
        platform::beep();
        return kEditAgain;
    }
    if (form.hooks.store)
        form.hooks.store(index, text);
    else if (f.target != nullptr)
        copyText(f.target, text, f.size);
    return key;
}

}  // namespace

void highlightField(Window* window, int column, int row, int width, bool on) {
    const uint8_t normal = window->attribute;
    // The intensity bit is dropped before the swap, or it would land in the top bit of the
    // background half. For example, 0x1F becomes 0x17, then 0x71.
    const uint8_t plain = uint8_t(normal & ~0x08);
    const uint8_t reverse = uint8_t((plain << 4) | (plain >> 4));
    windowSetAttributes(window, column, row, column + width - 1, row, on ? reverse : normal);
}

void showFormField(const Form& form, int field) {
    if (form.hooks.show)
        form.hooks.show(field);
    else
        showPlainFormField(form, field);
}

void showPlainFormField(const Form& form, int field) {
    const FormField& f = form.fields[field];
    windowGoto(form.window, form.valueColumn, f.row);
    windowPrint(form.window, f.mask);
    if (f.target == nullptr) return;
    char shown[kValueSize];
    copyText(shown, f.target, f.size < sizeof shown ? f.size : sizeof shown);
    // Trailing blanks would overwrite the mask just printed; trimmed, the unused places stay
    // visible.
    trimRight(shown);
    windowGoto(form.window, form.valueColumn, f.row);
    windowPrint(form.window, shown);
}

void drawForm(const Form& form) {
    if (form.window == nullptr) return;
    for (int i = 0; i < form.count; ++i) {
        if (form.fields[i].label != nullptr) {
            windowGoto(form.window, form.labelColumn, form.fields[i].row);
            windowPrint(form.window, form.fields[i].label);
        }
        showFormField(form, i);
    }
}

int runForm(const Form& form, int first) {
    Window* w = form.window;
    if (w == nullptr || form.count <= 0) return key::Esc;
    const uint16_t cursor = w->flags & WIN_CURSOR_BITS;
    windowSetCursor(w, WIN_CURSOR_BLOCK);

    const int last = form.count - 1;
    // An out-of-range start is clamped: with 5 fields, 9 starts at field 4 and -1 at field 0.
    int field = first < 0 ? 0 : first > last ? last : first;
    int key = key::Enter;
    for (;;) {
        // Tested before every edit, retries included, and reported to the caller as Alt-X.
        if (form.stopOnAbort && fatalCode() == kFatalAbort) {
            key = key::AltX;
            break;
        }
        key = editOne(form, field);
        if (key == kEditAgain) continue;
        // Runs after any store, so the hook sees the new value; the key it returns decides
        // everything below. A refused edit never gets here.
        if (form.hooks.ended) key = form.hooks.ended(field, key);
        if (key == FORM_FIRST_FIELD) {
            field = form.upStop;
            continue;
        }
        if (key == key::Esc || key == key::AltX) break;
        if (key == key::F1) {
            showHelp(form.helpTopic);
        } else if (key == key::F2) {
            showCalendar();
        } else if (key == key::Up) {
            if (field == 0 && form.upLeaves) break;
            // Up stops at upStop: with upStop 2, field 3 goes to 2 and field 2 stays.
            field = field - 1 < form.upStop ? form.upStop : field - 1;
        } else if (field < last) {
            // Any other key, Down as well as Enter, advances.
            ++field;
        } else if (!form.lastNeedsEnter || key == key::Enter) {
            // With lastNeedsEnter set, other keys such as Down edit the last field again.
            break;
        }
    }
    windowSetCursor(w, cursor);
    windowShow(w);
    return key;
}
