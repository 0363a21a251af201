#include "tests/crash/crash_home.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/dosfs.h"
#include "shell/start_up.h"

bool openHome(const std::string& home) {
    const std::filesystem::path absolute = std::filesystem::absolute(home);
    std::string dos = "C:" + absolute.string();
    for (char& c : dos)
        if (c == '/') c = '\\';
    if (::chdir(absolute.c_str()) != 0 || platform::dosSetDrive(2) != 0 ||
        platform::dosChangeDirectory(dos.c_str()) != 0 || startUpWithoutScreen() != 0) {
        std::fprintf(stderr, "cannot open the home %s\n", home.c_str());
        return false;
    }
    return true;
}
