// The form loop, driven by scripted keys.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "tests/ui/ui_fixture.h"
#include "ui/form.h"
#include "ui/global_keys.h"
#include "ui/standard_windows.h"
#include "ui/window.h"

namespace {

namespace hl = platform::headless;

// Kept at file scope because the help hook captures nothing; SetUp empties it for each test.
std::vector<int> helpTopics;

// A framed window at the top left with three text fields on interior rows
// 1-3 (screen rows 2-4): labels at column 1, values at column 8 (screen
// column 9).
class FormLoop : public UiTest {
protected:
    // The hooks and the fatal code are shared by the whole program, so they are reset here before
    // a test changes them. The texts are padded to the five places of the mask, the form in which
    // a text field stores its result.
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_EQ(windowCreate(window.get(), 0, 0, 39, 8, WIN_BORDER, "Form", 0x1F), UI_OK);
        windowShow(window.get());
        helpTopics.clear();
        globalKeyHooks() = {};
        globalKeyHooks().showHelp = [](int topic) { helpTopics.push_back(topic); };
        setFatalCode(kFatalNone);
        std::strcpy(values[0], "ONE  ");
        std::strcpy(values[1], "TWO  ");
        std::strcpy(values[2], "SIX  ");
        // Each field points straight at its values entry, so an edit shows up there unless a store
        // hook takes it. Field i stands on interior row i + 1, which is screen row i + 2.
        for (int i = 0; i < 3; ++i)
            fields[i] = {kLabels[i], i + 1, "_____", FieldKind::Text, values[i], sizeof values[i]};
        form.window = window.get();
        form.fields = fields;
        form.count = 3;
        form.labelColumn = 1;
        form.valueColumn = 8;
        form.helpTopic = 4;
    }
    void TearDown() override {
        globalKeyHooks() = {};
        UiTest::TearDown();
    }
    static void keys(std::initializer_list<int> codes) {
        for (int c : codes) hl::key(c);
    }
    std::string value(int field) { return row(field + 2).substr(9, 5); }

    static constexpr const char* kLabels[3] = {"One:", "Two:", "Six:"};
    ScopedWindow window;
    char values[3][6] = {};
    FormField fields[3];
    Form form;
};

// Blanks in the stored text appear as fillers, so ONE is drawn as ONE__. Each Enter or Down stores
// its field and moves on: A changes the first, Down passes the second, and Enter on the third ends
// the form.
TEST_F(FormLoop, DrawsLabelsAndValuesAndStoresEachFieldInTurn) {
    drawForm(form);
    windowShow(window.get());
    EXPECT_EQ(row(2).substr(2, 12), "One:   ONE__");
    EXPECT_EQ(row(4).substr(2, 12), "Six:   SIX__");
    keys({'A', key::Enter, key::Down, 'C', key::Enter});
    EXPECT_EQ(runForm(form), key::Enter);
    EXPECT_STREQ(values[0], "ANE  ");
    EXPECT_STREQ(values[1], "TWO  ");
    EXPECT_STREQ(values[2], "CIX  ");
    EXPECT_EQ(hl::pending(), 0u);
}

// Enter passes the first field, X changes the second on the screen only, and the leaving key is
// returned as the form's result.
TEST_F(FormLoop, EscAndAltXLeaveWithoutStoringTheField) {
    for (int leave : {int(key::Esc), int(key::AltX)}) {
        std::strcpy(values[1], "TWO  ");
        keys({key::Enter, 'X', leave});
        EXPECT_EQ(runForm(form), leave);
        EXPECT_STREQ(values[1], "TWO  ") << leave;
        EXPECT_EQ(hl::pending(), 0u);
    }
}

// upStop is the lowest field index that Up can go back to. With upStop 1 the first Up moves on
// from field 0, the second stays on field 1, and two Enters finish fields 1 and 2.
TEST_F(FormLoop, UpMovesBackAndStopsWhereTheFormSays) {
    struct Case { int upStop; bool upLeaves; std::initializer_list<int> keys; int result; const char* first; };
    const Case cases[] = {
        // Up on the first field stays there.
        {0, false, {key::Up, 'A', key::Enter, key::Enter, key::Enter}, key::Enter, "ANE  "},
        // Up from the second field edits the first again.
        {0, false, {key::Enter, key::Up, 'B', key::Enter, key::Enter, key::Enter}, key::Enter, "BNE  "},
        // upLeaves: Up on the first field ends the form.
        {0, true, {key::Up}, key::Up, "ONE  "},
        // upStop 1: Up on the first field goes on to the second, and never back.
        {1, false, {key::Up, key::Up, key::Enter, key::Enter}, key::Enter, "ONE  "},
    };
    for (const Case& c : cases) {
        std::strcpy(values[0], "ONE  ");
        form.upStop = c.upStop;
        form.upLeaves = c.upLeaves;
        keys(c.keys);
        EXPECT_EQ(runForm(form), c.result) << c.upStop << c.upLeaves;
        EXPECT_STREQ(values[0], c.first) << c.upStop << c.upLeaves;
        EXPECT_EQ(hl::pending(), 0u) << c.upStop << c.upLeaves;
    }
}

// The text field ends on F1 without storing, so the form starts the second field again from TWO. R
// then replaces the T, and two Enters finish the form.
TEST_F(FormLoop, F1ShowsTheHelpTopicAndEditsTheSameFieldAgain) {
    keys({key::Enter, 'Q', key::F1, 'R', key::Enter, key::Enter});
    EXPECT_EQ(runForm(form), key::Enter);
    EXPECT_EQ(helpTopics, std::vector<int>{4});
    EXPECT_STREQ(values[1], "RWO  ");  // Q was not stored
}

// The accept hook sees the text after Enter. A refused Z beeps once and keeps the form on field 0,
// where Y is then accepted.
TEST_F(FormLoop, RefusedEditBeepsAndTheFieldRunsAgain) {
    form.hooks.accept = [](int, const char* text) { return text[0] != 'Z'; };
    const int beeps = hl::beepCount();
    keys({'Z', key::Enter, 'Y', key::Enter, key::Enter, key::Enter});
    EXPECT_EQ(runForm(form), key::Enter);
    EXPECT_EQ(hl::beepCount(), beeps + 1);
    EXPECT_STREQ(values[0], "YNE  ");
    EXPECT_EQ(hl::pending(), 0u);
}

// The edit starts from the loaded HOOK, and X after one Right gives HXOK. The store hook receives
// it padded to five places with the field's index, counted from 0, and the field's own target
// stays as it was.
TEST_F(FormLoop, LoadAndStoreHooksReplaceTheTarget) {
    int stored = -1;
    std::string storedText;
    form.count = 1;
    form.hooks.load = [](int, char* text, std::size_t) { std::strcpy(text, "HOOK"); };
    form.hooks.store = [&](int field, const char* text) { stored = field; storedText = text; };
    keys({key::Right, 'X', key::Enter});
    EXPECT_EQ(runForm(form), key::Enter);
    EXPECT_EQ(stored, 0);
    EXPECT_EQ(storedText, "HXOK ");
    EXPECT_STREQ(values[0], "ONE  ");
}

// Two Downs reach the last field, where a further Down only runs it again. The D is kept by the
// Down after it, since the Enter that ends the form finds DIX.
TEST_F(FormLoop, LastNeedsEnterKeepsDownOnTheLastField) {
    form.lastNeedsEnter = true;
    keys({key::Down, key::Down, key::Down, 'D', key::Down, key::Enter});
    EXPECT_EQ(runForm(form), key::Enter);
    EXPECT_STREQ(values[2], "DIX  ");
    EXPECT_EQ(hl::pending(), 0u);
}

// The colour is read inside the hook, because the field is back to 0x1F once the form returns. The
// swap drops bit 3 first: 0x1F becomes 0x17, then 0x71. The hook writes the value itself and the
// form redraws it; its returned key is treated like one that ended an edit.
TEST_F(FormLoop, PickFieldIsShownInReverseWhileItsListRuns) {
    fields[1].kind = FieldKind::Pick;
    uint8_t during = 0;
    int picked = -1;
    form.hooks.pick = [&](int field) {
        during = attr(9, 3);
        picked = field;
        std::strcpy(values[1], "NEW");
        return int(key::Enter);
    };
    keys({key::Enter, key::Enter});
    EXPECT_EQ(runForm(form), key::Enter);
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(during, 0x71);  // white on blue swapped
    EXPECT_EQ(attr(9, 3), 0x1F);
    EXPECT_EQ(value(1), "NEW__");
    // A list left with Esc ends the form.
    form.hooks.pick = [](int) { return int(key::Esc); };
    keys({key::Enter});
    EXPECT_EQ(runForm(form), key::Esc);
    EXPECT_EQ(hl::pending(), 0u);
}

// The help hook stands for something that fails while the form is running. No Alt-X is typed: the
// form finds the abort code after the hook returns and reports Alt-X, so its caller leaves as for
// that key.
TEST_F(FormLoop, StopOnAbortEndsTheFormAsAltX) {
    form.stopOnAbort = true;
    globalKeyHooks().showHelp = [](int) { setFatalCode(kFatalAbort); };
    keys({'A', key::F1});
    EXPECT_EQ(runForm(form), key::AltX);
    EXPECT_EQ(hl::pending(), 0u);
    setFatalCode(kFatalNone);
}

// Starting at index 2 leaves the first two fields alone, so one Enter ends the form. The editors
// change the cursor shape while they run, and the window must have its hidden cursor back
// afterwards.
TEST_F(FormLoop, KeepsTheCursorShapeAndStartsWhereAsked) {
    windowSetCursor(window.get(), WIN_CURSOR_HIDDEN);
    keys({'S', key::Enter});
    EXPECT_EQ(runForm(form, 2), key::Enter);
    EXPECT_STREQ(values[0], "ONE  ");
    EXPECT_STREQ(values[2], "SIX  ");
    EXPECT_EQ(window->flags & WIN_CURSOR_BITS, WIN_CURSOR_HIDDEN);
}

}  // namespace
