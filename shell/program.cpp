// The process entry: the command line, start-up, the main menu, shutdown.
#include "shell/program.h"

#include "shell/command_line.h"
#include "shell/main_menu.h"
#include "shell/notepad.h"
#include "shell/start_up.h"
#include "store/environment.h"
#include "ui/environment_settings.h"
#include "ui/fatal_code.h"

namespace {

// The notepad's reminders are shown here after a good start.
void showRemindersAtStartUp() { notepad(true); }

}  // namespace

int runProgram(int argc, char** argv, bool ownsTerminal) {
    beginRun(ownsTerminal);
    setFatalCode(kFatalNone);
    environment() = EnvironmentSettings{};
    environment().colourMonitor = 0;

    CommandLine line = parseCommandLine(argc, argv);
    if (line.forceHardware) environment().colourMonitor = 2;

    int status = startUp(line.wipe);
    if (status == 0) {
        if (fatalCode() == kFatalNone) showRemindersAtStartUp();
        if (fatalCode() == kFatalNone) mainMenu();
        if (fatalCode() == kFatalNone && environment().settingsChanged) saveEnvironment();
    }
    return shutDown(status);
}
