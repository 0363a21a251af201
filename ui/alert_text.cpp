// Outside text made safe for an alert string.
#include "ui/alert_text.h"

#include <cstring>

void alertSafeText(const char* text, int columns, char* out, std::size_t size) {
    if (size == 0) return;
    out[0] = '\0';
    if (text == nullptr) return;
    std::size_t length = std::strlen(text);
    std::size_t at = 0;
    const std::size_t limit = columns > 0 ? static_cast<std::size_t>(columns) : 0;
    if (length > limit) {
        // Below three columns there is no room for the dots, so just the tail stays. With columns
        // 10, C:\DATA\FILE.DB (15 characters) becomes ...FILE.DB, three dots and the last seven
        // characters.
        const char* dots = limit >= 3 ? "..." : "";
        for (; *dots != '\0' && at + 1 < size; ++dots) out[at++] = *dots;
        const std::size_t keep = limit >= 3 ? limit - 3 : limit;
        text += length - keep;
        length = keep;
    }
    // The + 1 keeps a byte for the NUL, so a smaller out cuts the text on the right.
    for (std::size_t i = 0; i < length && at + 1 < size; ++i) {
        char c = text[i];
        if (c == '[') c = '(';
        else if (c == ']') c = ')';
        else if (c == '|') c = '!';
        out[at++] = c;
    }
    out[at] = '\0';
}
