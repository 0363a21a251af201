// The verbs' options and home-directory runs.
#include "shell/verb_session.h"

#include <cstring>
#include <filesystem>

#include "platform/critical.h"
#include "platform/dosfs.h"
#include "shell/start_up.h"
#include "ui/alert.h"
#include "ui/environment_settings.h"
#include "ui/standard_windows.h"

namespace {

// printAlert is handed only the message text, so the stream it writes to is kept here;
// VerbSession::open points it at the caller's stream.
std::FILE* alertTarget = stderr;

// A question whose first button is Stop: the answer ends the run, so it is
// told, with the way to the other answer.
constexpr const char* kStopQuestion = "][Stop|";
constexpr const char* kStoppedHere =
    "nothing was changed; to choose Repair, start QUILLOR in this home directory";

// A message as one line: its text lines joined by blanks, the button left
// out. A question (more than one button) is answered with its first button,
// without a word unless that answer stops the run: the verbs ask their
// other questions beforehand.
void printAlert(const char* text) {
    // A bar before the first ']' breaks a text line and one after it separates buttons. So
    // "[A|B][Sorry]" is a plain message and gets printed, while a text ending in "][Yes|No]" is a
    // question and is passed over.
    const char* buttons = std::strchr(text, ']');
    const bool stops = std::strstr(text, kStopQuestion) != nullptr;
    if (!stops && buttons != nullptr && std::strchr(buttons, '|') != nullptr) return;
    std::string line;
    // Ends at the first ']', which drops the buttons: "[A|B][Sorry]" becomes "A B".
    for (const char* p = text; *p != 0 && *p != ']'; ++p) {
        if (*p == '[') continue;
        line += *p == '|' ? ' ' : *p;
    }
    std::fprintf(alertTarget, "quillor: %s\n", line.c_str());
    if (stops) std::fprintf(alertTarget, "quillor: %s\n", kStoppedHere);
}

constexpr const char* kWriteFailed = "quillor: a write to the disk failed; the run stopped";


}  // namespace

std::string VerbArguments::value(const std::string& name, const std::string& fallback) const {
    const auto found = options.find(name);
    // The last value wins for an option that repeats. "--home=" stores an empty value, which is
    // returned as it is and not replaced by the fallback.
    return found == options.end() || found->second.empty() ? fallback : found->second.back();
}

bool parseVerbArguments(const std::vector<std::string>& arguments, const VerbOption* options,
                        std::size_t optionCount, VerbArguments& parsed, std::string& error) {
    parsed = VerbArguments{};
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" or "-x" is an operand, but "--" by itself goes on to the option lookup; it
        // does not end the options.
        if (argument.size() < 2 || argument.compare(0, 2, "--") != 0) {
            parsed.operands.push_back(argument);
            continue;
        }
        std::string name = argument;
        std::string value;
        bool inline_value = false;
        // Only the first '=' splits, so a value may contain more of them: "--home=a=b" gives the
        // value "a=b".
        if (const auto equals = argument.find('='); equals != std::string::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
            inline_value = true;
        }
        const VerbOption* option = nullptr;
        for (std::size_t k = 0; k < optionCount; ++k)
            if (name == options[k].name) option = &options[k];
        if (option == nullptr) {
            error = "unknown option " + name;
            return false;
        }
        if (option->takesValue && !inline_value) {
            if (i + 1 >= arguments.size()) {
                error = name + " needs a value";
                return false;
            }
            // Takes the next argument whatever it looks like, and moves i past it so that it is
            // not parsed again.
            value = arguments[++i];
        } else if (!option->takesValue && inline_value) {
            error = name + " takes no value";
            return false;
        }
        // An option without a value stores an empty string, which is what makes has() true and
        // lets a second use be noticed.
        auto& values = parsed.options[name];
        if (!values.empty() && !option->repeats) {
            error = name + " is given twice";
            return false;
        }
        values.push_back(value);
    }
    return true;
}

std::string hostAbsolute(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

VerbSession::~VerbSession() { close(); }

bool VerbSession::open(const std::string& home, std::FILE* err) {
    close();
    if (!home.empty() && platform::enterHostDirectory(home) != 0) {
        std::fprintf(err, "quillor: cannot enter the home directory %s\n", home.c_str());
        return false;
    }
    alertTarget = err;
    err_ = err;
    // The count is compared, not reset, so it must be noted before start-up for writes that fail
    // during start-up to belong to this run.
    failedWritesBefore_ = platform::failedWrites();
    setAlertSink(printAlert);
    // Cleared because writesFailed also looks for kFatalAbort, and a code left by an earlier run
    // would fail this one.
    setFatalCode(kFatalNone);
    const bool started = startUpWithoutScreen() == 0;
    // Set even when start-up failed, because close() does nothing on a session that is not open
    // and the partial start must still be shut down.
    open_ = true;
    if (started && !writesFailed()) return true;
    const bool failedWrite = writesFailed();
    close();
    // Told only when start-up itself succeeded.
    if (started && failedWrite) std::fprintf(err, "%s\n", kWriteFailed);
    return false;
}

bool VerbSession::writesFailed() const {
    return platform::failedWrites() != failedWritesBefore_ || fatalCode() == kFatalAbort;
}

int VerbSession::finish(int status) {
    // Closing comes before the check so that a write failing during shutdown still turns the
    // status into kVerbStopped. A status already kVerbStopped passes through without a second
    // message.
    close();
    if (!writesFailed() || status == kVerbStopped) return status;
    std::fprintf(err_, "%s\n", kWriteFailed);
    return kVerbStopped;
}

void VerbSession::keepSettingsFile() { environment().settingsChanged = 0; }

void VerbSession::close() {
    // Makes repeated calls harmless: finish closes, and the destructor closes again.
    if (!open_) return;
    shutDownWithoutScreen();
    // Removed after the shutdown, so alerts raised while closing still reach printAlert.
    setAlertSink(nullptr);
    open_ = false;
}
