// Fuzz target: arbitrary bytes as envir.dat, read the way start-up reads it.
// A file that is refused must leave the settings as they were; one that is
// taken must give directory texts that end inside their fields, colours the
// screens can apply, and a record that encodes back to what was decoded.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/environment_screens.h"
#include "tests/fuzz/fuzz_program.h"
#include "tests/fuzz/fuzz_scratch.h"

namespace {

// The directories compare as texts: what follows a NUL in a field is not
// part of the settings (a save writes zeros there).
bool sameText(const char (&a)[kPathFieldSize], const char (&b)[kPathFieldSize]) {
    return std::strncmp(a, b, kPathFieldSize) == 0;
}

bool sameSettings(const EnvironmentSettings& a, const EnvironmentSettings& b) {
    return a.colourMonitor == b.colourMonitor && a.notIbmCompatible == b.notIbmCompatible &&
           a.snowWait == b.snowWait && a.whiteBackground == b.whiteBackground &&
           a.windowColours == b.windowColours && a.shadowAttribute == b.shadowAttribute &&
           a.shadowChar == b.shadowChar &&
           sameText(a.homeDirectory, b.homeDirectory) &&
           sameText(a.yearlyDirectory, b.yearlyDirectory) &&
           sameText(a.updateDirectory, b.updateDirectory);
}

bool endsInField(const char (&path)[kPathFieldSize]) {
    return std::memchr(path, 0, kPathFieldSize) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const EnvironmentSettings defaults = [] {
        fuzzing::startProgramScreen();
        return environment();
    }();
    fuzzing::freshConsole();
    fuzzing::writeFile(fuzzing::scratchDirectory() + "/envir.dat", data, size);
    environment() = defaults;

    const int result = readEnvironmentFile();
    EnvironmentSettings& loaded = environment();
    if (result != 0) {
        if (result != 2 || !sameSettings(loaded, defaults)) std::abort();
        return 0;
    }
    if (!endsInField(loaded.homeDirectory) || !endsInField(loaded.yearlyDirectory) ||
        !endsInField(loaded.updateDirectory) || loaded.settingsChanged != 0)
        std::abort();
    applyColours();

    std::uint8_t record[kEnvironmentRecordLength];
    encodeEnvironment(loaded, record);
    EnvironmentSettings again;
    decodeEnvironment(record, again);
    if (!sameSettings(again, loaded)) std::abort();
    return 0;
}
