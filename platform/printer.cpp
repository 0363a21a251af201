// The printer: a print command run on the report file.
#include "platform/printer.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/critical.h"
#include "platform/dosfs.h"
#include "platform/internal/child_process.h"
#include "platform/internal/dos_errors.h"
#include "platform/internal/fault.h"

namespace platform {

namespace {

// QUILLOR_PRINTER split on blanks: the program, then its arguments. Never
// interpreted as shell text.
std::vector<std::string> printCommand() {
    const char* setting = std::getenv("QUILLOR_PRINTER");
    std::string text = setting != nullptr && *setting ? setting : "lp";
    std::vector<std::string> words;
    std::string word;
    for (char c : text + " ") {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

std::string printProgram() {
    std::vector<std::string> words = printCommand();
    return words.empty() ? "" : detail::findExecutable(words[0]);
}

int printerFailed() {
    CriticalError e;
    e.diskError = false;  // a character device: "Error on current hardware device"
    e.code = 2;
    e.writing = true;
    detail::raiseCriticalError(e);
    return detail::failWith(doserr::NotReady);
}

}  // namespace

int printerCount() { return printProgram().empty() ? 0 : 1; }

bool printerReady() { return !printProgram().empty(); }

int printFile(const char* dosPath) {
    std::string file = hostPath(dosPath);
    if (file.empty()) return detail::failWith(doserr::InvalidDrive);
    if (detail::faultFor(FileCall::Print, file) != 0) return printerFailed();
    std::vector<std::string> words = printCommand();
    std::string program = words.empty() ? "" : detail::findExecutable(words[0]);
    if (program.empty()) return printerFailed();
    words.push_back(file);
    detail::ChildOptions options;
    options.quietStdio = true;  // the spooler's request id would scribble on the screen
    if (detail::runChild(program, words, options) != 0) return printerFailed();
    detail::succeed();
    return 0;
}

}  // namespace platform
