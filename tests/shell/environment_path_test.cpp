// The update-path screen through the text field: a path on a mapped drive
// is created and stored, one on an unmapped drive is refused with the "NOT
// LEGAL" alert and the old path kept.
#include <gtest/gtest.h>

#include <cstring>

#include "env_fixture.h"
#include "platform/dosfs.h"
#include "platform/keyboard.h"
#include "shell/environment_screens.h"
#include "ui/standard_windows.h"

namespace {

namespace key = platform::key;
namespace headless = platform::headless;

using UpdatePathTest = ShellDirectoryTest;

TEST_F(UpdatePathTest, APathOnAMappedDriveIsCreatedAndStored) {
    std::filesystem::create_directory(home_ / "d");
    setenv("QUILLOR_DRIVE_D", (home_ / "d").c_str(), 1);
    applyColours();
    std::strcpy(environment().updateDirectory, "C:\\OLD\\");
    answer(false);
    answer(true);
    atThisPoint([&] {
        EXPECT_NE(screenRow(8).find(" '.UPD' Files Path "), std::string::npos);
        EXPECT_EQ(screenRow(10).substr(15, 8), "C:\\OLD\\_");
    });
    typePath("d:/upd");
    headless::key(key::Esc);  // colour screen
    EXPECT_EQ(changeEnvironment(), 0);
    EXPECT_STREQ(environment().updateDirectory, "D:\\UPD\\");
    EXPECT_EQ(environment().settingsChanged, 1);
    EXPECT_TRUE(std::filesystem::is_directory(home_ / "d" / "upd"));
    EXPECT_EQ(platform::dosCurrentDirectory(platform::dosCurrentDrive()), dosPath(home_))
        << "the current directory is put back";
}

TEST_F(UpdatePathTest, APathOnAnUnmappedDriveIsRefused) {
    applyColours();
    std::strcpy(environment().updateDirectory, "C:\\OLD\\");
    answer(false);
    answer(true);
    typePath("q:\\upd");
    bool refused = false;
    atThisPoint([&] { refused = screenHas("Drive 'Q:' is NOT LEGAL!"); });
    headless::key(key::Enter);  // Ok
    headless::key(key::Esc);    // colour screen
    changeEnvironment();
    EXPECT_TRUE(refused);
    EXPECT_STREQ(environment().updateDirectory, "C:\\OLD\\");
    EXPECT_EQ(environment().settingsChanged, 0);
}

}  // namespace
