// The critical-error handler: its messages, the answers in fatalCode, and
// the guards that keep it from re-entering itself or the database.
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/video.h"
#include "tests/support/standard_screen_test.h"
#include "ui/alert.h"
#include "ui/critical_error.h"

namespace {

using namespace platform::key;

class CriticalErrorTest : public StandardScreenTest {};

// Drives count from 0, so 0 reads as 'A:' and 2 as 'C:' in the message; the code picks the lines
// that follow.
platform::CriticalError diskError(int drive, int code) {
    platform::CriticalError e;
    e.diskError = true;
    e.drive = drive;
    e.code = code;
    return e;
}

// Each expected text is in the form alert takes: message lines in the first brackets, buttons in
// the second. The button order matters, because index 0, 1 or 2 becomes abort, retry or fail.
TEST_F(CriticalErrorTest, MessagesNameTheDriveAndTheError) {
    struct Case {
        platform::CriticalError error;
        const char* message;
    };
    // Only the disk flag is set, since the message for other devices names neither a drive nor an
    // error.
    platform::CriticalError printer;
    printer.diskError = false;
    const Case cases[] = {
        {diskError(0, 2),
         "[Disk error on Drive 'A:'|Drive or device not ready.]"
         "[Abort application|Retry operation|Fail operation]"},
        {diskError(2, 0),
         "[Disk error on Drive 'C:'|Attempt to write to a|write-protected disk.]"
         "[Abort application|Retry operation|Fail operation]"},
        {diskError(2, 10),
         "[Disk error on Drive 'C:'|Write fault.|Check disk space.]"
         "[Abort application|Retry operation|Fail operation]"},
        {diskError(2, 11),
         "[Disk error on Drive 'C:'|Read fault.|Back up disk IMMEDIATELY.]"
         "[Abort application|Retry operation|Fail operation]"},
        // Codes beyond the table read as a general failure.
        {diskError(3, 15),
         "[Disk error on Drive 'D:'|General failure.|Format disk for DOS.]"
         "[Abort application|Retry operation|Fail operation]"},
        {printer,
         "[Error on current hardware device.][Abort application|Retry operation|Fail operation]"},
    };
    for (const Case& c : cases) {
        // The longest text here has 120 characters, which with its terminator fits in 160.
        char message[160];
        criticalErrorMessage(c.error, message, sizeof message);
        EXPECT_STREQ(message, c.message);
    }
}

TEST_F(CriticalErrorTest, TheAnswerGoesIntoFatalCode) {
    struct Case {
        std::vector<int> keys;
        int16_t fatal;
    };
    const Case cases[] = {
        {{Enter}, kFatalAbort},
        {{Esc, Enter}, kFatalAbort},  // Esc only beeps: the question must be answered
        {{Down, Enter}, kFatalRetry},
        {{Up, Enter}, kFatalNone},
    };
    for (const Case& c : cases) {
        std::string line1, line2;
        headless::call([&] {
            line1 = headless::rowText(9);
            line2 = headless::rowText(10);
        });
        for (int k : c.keys) headless::key(k);
        // Starting from retry shows that the abort and fail answers are really written.
        setFatalCode(kFatalRetry);
        // A chosen Abort outlasts the handler call. Without this reset the second case would be
        // answered at once, with its keys and callback left unread.
        forgetAbandonedRun();
        criticalErrorHandler(diskError(0, 2));
        EXPECT_EQ(fatalCode(), c.fatal);
        // Two lines and three buttons: a box of 10 rows from row 7.
        EXPECT_NE(line1.find("Disk error on Drive 'A:'"), std::string::npos);
        EXPECT_NE(line2.find("Drive or device not ready."), std::string::npos);
    }
}

// Once Abort is chosen nothing more is asked: a later failure (the flush
// of every dirty page at shutdown) is Abort at once, without an alert.
TEST_F(CriticalErrorTest, AfterAnAbortNoFurtherAlertIsShown) {
    headless::key(Enter);  // Abort application
    criticalErrorHandler(diskError(2, 10));
    ASSERT_EQ(fatalCode(), kFatalAbort);
    EXPECT_TRUE(runAbandoned());
    bool asked = false;
    for (int i = 0; i < 400; ++i) {
        // Clearing fatalCode shows that Abort comes from the separate abandoned-run state, not
        // from a code left over. The callback queued in each round could run only if a box waited
        // for input, so all 400 must still be pending at the end.
        setFatalCode(kFatalNone);
        headless::call([&] { asked = asked || headless::screenContains("Abort application"); });
        criticalErrorHandler(diskError(2, 10));
        EXPECT_EQ(fatalCode(), kFatalAbort);
    }
    EXPECT_FALSE(asked);
    EXPECT_EQ(headless::pending(), 400u) << "no alert waited for a key";
    forgetAbandonedRun();
    EXPECT_FALSE(runAbandoned());
}

int notepadCalls = 0;
void countNotepad() { ++notepadCalls; }
int calendarCalls = 0;
void countCalendar() { ++calendarCalls; }

// Each of the first four keys beeps and leaves the box up. F9 is refused in an ordinary alert as
// well, while F3 is refused only inside the handler. Up then wraps to Fail operation and Enter
// closes the box.
TEST_F(CriticalErrorTest, InsideItsAlertTheDatabaseKeysAreRefused) {
    globalKeyHooks().openNotepad = &countNotepad;
    globalKeyHooks().showCalendar = &countCalendar;
    notepadCalls = calendarCalls = 0;
    headless::key(F3);
    headless::key(AltN);
    headless::key(F2);
    headless::key(F9);
    headless::key(Up);
    headless::key(Enter);
    criticalErrorHandler(diskError(2, 10));
    EXPECT_EQ(notepadCalls, 0);
    EXPECT_EQ(calendarCalls, 0);
    EXPECT_EQ(headless::beepCount(), 4);
    EXPECT_FALSE(databaseKeysRefused());

    // Outside the handler the keys work again.
    headless::key(F3);
    headless::key(Enter);
    alert(-2, "[Note][Ok]");
    EXPECT_EQ(notepadCalls, 1);
}

// The nested call must leave Down and Enter for the outer box, or the outer answer would not be
// Retry. The outer answer is stored last, so it is the one left in fatalCode.
TEST_F(CriticalErrorTest, ANestedFailureIsAnsweredFailWithoutASecondAlert) {
    bool secondShown = true;
    headless::call([&] {
        criticalErrorHandler(diskError(2, 11));
        secondShown = (standardWindow(alertWindow2)->flags & WIN_SHOWN) != 0;
    });
    headless::key(Down);
    headless::key(Enter);
    criticalErrorHandler(diskError(2, 10));
    EXPECT_FALSE(secondShown);
    EXPECT_EQ(fatalCode(), kFatalRetry);
}

// An alert returns 0 when both windows are taken, and 0 is also the index of Abort, so the handler
// has to tell the two apart and answer Fail. Retry is set beforehand to make the change to
// kFatalNone visible.
TEST_F(CriticalErrorTest, WithoutWindowsOrWithBothAlertWindowsUpItAnswersFail) {
    // The handler raised from inside a second alert finds no free window.
    headless::call([&] { alert(-2, "[Second][Ok]"); });
    headless::call([&] {
        setFatalCode(kFatalRetry);
        criticalErrorHandler(diskError(2, 2));
    });
    headless::key(Enter);  // Second
    headless::key(Enter);  // First
    alert(-2, "[First][Ok]");
    EXPECT_EQ(fatalCode(), kFatalNone);

    // No key is queued from here on: with the windows freed, the handler has to answer without
    // waiting.
    freeStandardWindows();
    setFatalCode(kFatalRetry);
    criticalErrorHandler(diskError(2, 2));
    EXPECT_EQ(fatalCode(), kFatalNone);
}

}  // namespace
