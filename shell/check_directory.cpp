// checkDirectory: a directory text typed by the user, made into the DOS form
// the program keeps ("D:\UPD\") and checked on the disk, creating the
// directory when it is missing. The current drive and directories are put
// back afterwards.
#include <string>

#include "platform/dosfs.h"
#include "shell/environment_screens.h"
#include "ui/alert.h"
#include "ui/alert_text.h"
#include "ui/standard_windows.h"
#include "ui/text.h"

namespace {

constexpr int kHelpTopic = 0;
constexpr const char* kTooLong = "[This path is too long!][Sorry]";

// One directory call, tried once more when a critical error was answered
// "Retry operation".
template <typename Call>
bool withRetry(Call call) {
    if (call()) return true;
    if (fatalCode() != kFatalRetry) return false;
    setFatalCode(kFatalNone);
    return call();
}

void showDirectoryAlert(const char* first, const char* text, const char* last, int columns) {
    char shown[64];
    alertSafeText(text, columns, shown, sizeof shown);
    char message[192];
    copyText(message, first);
    appendText(message, shown);
    appendText(message, last);
    alert(kHelpTopic, message);
}

}  // namespace

int checkDirectory(char* path, std::size_t capacity) {
    setFatalCode(kFatalNone);
    const int homeDrive = platform::dosCurrentDrive();
    const std::string homeDirectory = platform::dosCurrentDirectory(homeDrive);

    // ASCII only: a locale's case mapping would change bytes above 127.
    for (char* c = path; *c != '\0'; ++c) {
        if (*c == '/') *c = '\\';
        else if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
    }
    std::size_t length = std::char_traits<char>::length(path);
    if (length < 2) return 1;
    if (path[length - 1] != '\\') {
        if (length + 2 > capacity || length + 1 > kPathFieldSize - 1) {
            alert(kHelpTopic, kTooLong);
            return 1;
        }
        path[length++] = '\\';
        path[length] = '\0';
    }

    // Drive and directory; the text ends in "\", so there is no file name.
    std::string drive;
    std::string directory = path;
    if (length >= 2 && path[1] == ':') {
        drive.assign(path, 2);
        directory.erase(0, 2);
    }
    if (!directory.empty()) directory.pop_back();
    const int driveNumber = drive.empty() ? homeDrive : drive[0] - 'A';

    if (drive.empty() ? false : (drive[0] < 'A' || drive[0] > 'Z')) {
        showDirectoryAlert("[Drive '", drive.c_str(), "' is NOT LEGAL!][Ok]", 8);
        return 1;
    }
    const std::string targetDirectory =
        driveNumber == homeDrive ? homeDirectory : platform::dosCurrentDirectory(driveNumber);
    if (platform::dosSetDrive(driveNumber) != 0) {
        showDirectoryAlert("[Drive '", drive.c_str(), "' is NOT LEGAL!][Ok]", 8);
        return 1;
    }

    bool refused = false;
    if (!directory.empty()) {
        if (driveNumber == 0 || driveNumber == 1) {
            showDirectoryAlert("[Please place disk to be used|into Drive '", drive.c_str(), "'][Ready]",
                               8);
        }
        const char* target = directory.c_str();
        bool ready = withRetry([&] { return platform::dosChangeDirectory(target) == 0; });
        if (!ready && fatalCode() == kFatalNone) {
            ready = withRetry([&] { return platform::dosMakeDirectory(target) == 0; });
        }
        if (!ready) {
            showDirectoryAlert("[Can't make directory|'", path, "'.][Sorry]", 48);
            refused = true;
        } else {
            setFatalCode(kFatalNone);
        }
    }

    // Back to where the program was, on the drive used and on its own.
    if (driveNumber != homeDrive && !targetDirectory.empty()) {
        platform::dosChangeDirectory(targetDirectory.c_str());
    }
    platform::dosSetDrive(homeDrive);
    platform::dosChangeDirectory(homeDirectory.c_str());
    if (refused || fatalCode() != kFatalNone) return 1;
    return 0;
}
