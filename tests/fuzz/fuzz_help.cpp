// Fuzz target: arbitrary bytes as help.dat, shown the way F1 shows it (a
// topic, scrolled down past its end and up again) and then whole, the way
// the report viewer shows a file. Nothing may crash, hang or read outside
// its buffers, whatever the lines hold (no CR LF, NULs, Ctrl-Z, lines
// longer than the stride, a file shorter than the topic table).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/headless.h"
#include "platform/keyboard.h"
#include "shell/help.h"
#include "tests/fuzz/fuzz_program.h"
#include "tests/fuzz/fuzz_scratch.h"
#include "ui/file_viewer.h"
#include "ui/standard_windows.h"

namespace {

namespace headless = platform::headless;

void scriptScrolling(int downs, int ups) {
    for (int i = 0; i < downs; ++i) headless::key(i % 4 == 3 ? key::PgDn : key::Down);
    for (int i = 0; i < ups; ++i) headless::key(i % 4 == 3 ? key::PgUp : key::Up);
    headless::key(key::Esc);
    // One more for an alert the viewer may show instead.
    headless::key(key::Esc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = (fuzzing::startProgramScreen(), true);
    (void)started;
    fuzzing::writeFile(fuzzing::scratchDirectory() + "/help.dat", data, size);

    // The topic: from the input's length, so that every topic is reached
    // without giving up a byte of the file.
    fuzzing::freshConsole();
    scriptScrolling(80, 80);
    showHelp(int(size % kHelpTopicCount));

    fuzzing::freshConsole();
    scriptScrolling(40, 12);
    viewFile("help.dat", 0, 0, kHelpLineLength, HELP_NOTHING, viewerWindow);
    return 0;
}
