// The critical-error handler.
#include "ui/critical_error.h"

#include "ui/alert.h"
#include "ui/global_keys.h"
#include "ui/standard_windows.h"
#include "ui/text.h"
#include "ui/window.h"

namespace {

// Indexed by the DOS critical-error code.
const char* const kCriticalTexts[13] = {
    "Attempt to write to a|write-protected disk.",
    "Unknown disk drive or device.",
    "Drive or device not ready.",
    "Unknown command.",
    "CRC data error.|Back up disk IMMEDIATELY.",
    "Bad request|structure length error.",
    "Seek error.|Back up disk IMMEDIATELY.",
    "Unknown medium.|Format disk for DOS.",
    "Sector not found.|Back up disk IMMEDIATELY.",
    "Printer is offline|or out of paper.",
    "Write fault.|Check disk space.",
    "Read fault.|Back up disk IMMEDIATELY.",
    "General failure.|Format disk for DOS.",
};
const char* const kCriticalButtons = "[Abort application|Retry operation|Fail operation]";

bool handling = false;
// "Abort application" was chosen: the run is over, and whatever fails while
// it winds down (the flush of every dirty page at shutdown, say) is
// answered Abort again without asking.
bool abandoned = false;

bool alertWindowFree() {
    Window* first = standardWindow(alertWindow);
    Window* second = standardWindow(alertWindow2);
    if (first == nullptr || second == nullptr) return false;
    return !(first->flags & WIN_SHOWN) || !(second->flags & WIN_SHOWN);
}

}  // namespace

void criticalErrorMessage(const platform::CriticalError& error, char* buffer, std::size_t size) {
    if (error.diskError) {
        char drive[2] = {char('A' + (error.drive >= 0 && error.drive < 26 ? error.drive : 2)), 0};
        // Codes DOS may report beyond the table get the general failure.
        int code = error.code >= 0 && error.code <= 12 ? error.code : 12;
        copyText(buffer, "[Disk error on Drive '", size);
        appendText(buffer, drive, size);
        appendText(buffer, ":'|", size);
        appendText(buffer, kCriticalTexts[code], size);
        appendText(buffer, "]", size);
    } else {
        copyText(buffer, "[Error on current hardware device.]", size);
    }
    appendText(buffer, kCriticalButtons, size);
}

void criticalErrorHandler(const platform::CriticalError& error) {
    if (abandoned) {
        setFatalCode(kFatalAbort);
        return;
    }
    setFatalCode(kFatalNone);
    if (handling || !alertWindowFree()) return;
    handling = true;
    // The message has a buffer of its own: the handler may run while
    // another message is being built.
    char message[160];
    criticalErrorMessage(error, message, sizeof message);
    const bool wasRefused = databaseKeysRefused();
    setDatabaseKeysRefused(true);
    int answer = alert(kNoHelpMessage, message);
    setDatabaseKeysRefused(wasRefused);
    handling = false;
    if (answer == ALERT_SECOND)
        setFatalCode(kFatalRetry);
    else if (answer == ALERT_THIRD)
        setFatalCode(kFatalNone);
    else {
        setFatalCode(kFatalAbort);
        abandoned = true;
    }
}

bool runAbandoned() { return abandoned; }
void forgetAbandonedRun() { abandoned = false; }

void installCriticalErrorHandler() {
    forgetAbandonedRun();
    platform::setCriticalErrorHandler(&criticalErrorHandler);
}
void removeCriticalErrorHandler() { platform::setCriticalErrorHandler(nullptr); }
