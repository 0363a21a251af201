// Report output: the Printer, Screen and Disk routes and the .rpt copy.
#include "reports/report_output.h"

#include <cstdio>
#include <string>

#include "platform/dosfs.h"
#include "platform/printer.h"
#include "reports/report_heading.h"
#include "ui/alert.h"
#include "ui/file_viewer.h"
#include "ui/global_keys.h"
#include "ui/standard_windows.h"
#include "ui/window.h"

namespace {

struct ReportsState {
    bool cancelled = false;
    std::string capturePath;            // set: finishReport writes here
    CapturedReport* outcome = nullptr;  // and says so here
};
ReportsState state;

constexpr int kNameSize = 16;
const char* const kNoPrinterCopy = "[Can't make up the report|for the printer!][Sorry]";
constexpr char kFormFeed = 12;
constexpr char kEndOfText = 0x1A;  // Ctrl-Z ends a DOS text file
constexpr std::size_t kFlushSize = 4096;

bool flush(int handle, std::string& pending) {
    if (pending.empty()) return true;
    const long n = platform::dosWrite(handle, pending.data(), long(pending.size()));
    const bool ok = n == long(pending.size());
    pending.clear();
    return ok;
}

// Copy the text file open on `in` to the new file open on `out`, both raw
// handles, turning page marks at the start of a line into a blank (the
// first) or a form feed (the later ones) and adding the closing form-feed
// line. The text is read as the C library reads "rt" (CR LF to LF, Ctrl-Z
// ends it) and written with CR LF. Both handles are closed. 0, or -5 when a
// read, a write or the close of the output failed.
int copyReport(int in, int out) {
    bool ok = true;
    bool lineStart = true, firstMark = true, pendingCR = false, ended = false;
    std::string pending;
    char buffer[4096];
    auto put = [&](char c) {
        if (lineStart && c == kPageMark) {
            c = firstMark ? ' ' : kFormFeed;
            firstMark = false;
        }
        if (c == '\n') pending += '\r';
        pending += c;
        lineStart = c == '\n';
        if (pending.size() >= kFlushSize) ok = flush(out, pending) && ok;
    };
    while (ok && !ended) {
        const long n = platform::dosRead(in, buffer, sizeof buffer);
        if (n < 0) ok = false;
        if (n <= 0) break;
        for (long i = 0; i < n && !ended; ++i) {
            const char c = buffer[i];
            if (c == kEndOfText) {
                ended = true;
                break;
            }
            if (pendingCR) {
                pendingCR = false;
                if (c != '\n') put('\r');
            }
            if (c == '\r')
                pendingCR = true;
            else
                put(c);
        }
    }
    if (pendingCR) put('\r');
    if (!lineStart) put('\n');  // a last line without its newline gets one
    pending += kFormFeed;
    pending.append(kReportLineLength - 1, ' ');
    pending += "\r\n";
    ok = flush(out, pending) && ok;
    platform::dosClose(in);
    ok = platform::dosClose(out) == 0 && ok;
    return ok ? 0 : -5;
}

}  // namespace

bool reportCancelled() { return state.cancelled; }
void setReportCancelled(bool cancelled) { state.cancelled = cancelled; }

void reportFileName(char* name, const char* shortName, const char* extension) {
    std::snprintf(name, kNameSize, "%s%s", shortName, extension);
}

bool openReportFile(platform::TextFile& file, const char* shortName) {
    char tmp[kNameSize];
    reportFileName(tmp, shortName, ".tmp");
    if (file.open(tmp, "w")) return true;
    char text[64];
    std::snprintf(text, sizeof text, "[Can't create file '%s'!][Sorry]", tmp);
    alert(kReportsHelpTopic, text);
    return false;
}

int writeReportFile(const char* shortName, bool announce) {
    char tmp[kNameSize], rpt[kNameSize], bak[kNameSize];
    reportFileName(tmp, shortName, ".tmp");
    reportFileName(rpt, shortName, ".rpt");
    reportFileName(bak, shortName, ".bak");

    const int in = platform::dosOpen(tmp, platform::kOpenRead);
    if (in < 0) return -4;
    // The rename refuses to replace a .bak; then the new report simply
    // takes the place of the old .rpt.
    const bool renamed = platform::dosIsFile(rpt) && platform::dosRename(rpt, bak) == 0;
    const int out = platform::dosCreate(rpt);
    if (out < 0) {
        platform::dosClose(in);
        if (renamed) platform::dosRename(bak, rpt);
        return -5;
    }
    if (copyReport(in, out) != 0) {
        // Only what this call made goes; the previous report gets its name back.
        platform::dosDelete(rpt);
        if (renamed) platform::dosRename(bak, rpt);
        return -5;
    }
    if (announce) {
        char text[64];
        std::snprintf(text, sizeof text, "[Wrote report to '%s'][Ok]", rpt);
        alert(kReportsHelpTopic, text);
    }
    return 0;
}

void printReport(const char* shortName) {
    if (printerCount() == 0) {
        alert(HELP_NOTHING, "[No printer is connected!][Sorry]");
        return;
    }
    while (printerStatusOk() == 0) {
        if (alert(kReportsHelpTopic, "[Please turn on and set up your printer!][Ready|Exit]") != ALERT_FIRST)
            return;
    }
    char tmp[kNameSize], copy[kNameSize];
    reportFileName(tmp, shortName, ".tmp");
    const int in = platform::dosOpen(tmp, platform::kOpenRead);
    if (in < 0) return;
    // The printed copy has a name of its own, so that the report kept on
    // disk (.rpt) and its predecessor (.bak) stay as they are.
    int out = -1;
    for (int i = 0; i < 100 && out < 0; ++i) {
        std::snprintf(copy, sizeof copy, "%s.$%02d", shortName, i);
        out = platform::dosCreateNew(copy);
        if (out < 0 && platform::dosLastError() != platform::doserr::FileExists) break;
    }
    if (out < 0) {
        platform::dosClose(in);
        alert(kReportsHelpTopic, kNoPrinterCopy);
        return;
    }
    if (copyReport(in, out) == 0)
        platform::printFile(copy);  // a failing command raises its own alert
    else
        alert(kReportsHelpTopic, kNoPrinterCopy);
    platform::dosDelete(copy);
}

void discardReport(const char* shortName) {
    char tmp[kNameSize];
    reportFileName(tmp, shortName, ".tmp");
    platform::dosDelete(tmp);
}

void setReportCapture(const char* dosPath, CapturedReport* outcome) {
    state.capturePath = dosPath != nullptr ? dosPath : "";
    state.outcome = dosPath != nullptr ? outcome : nullptr;
}

namespace {

// finishReport for a captured report.
CapturedReport captureReport(const char* tmp, bool failed) {
    if (state.cancelled) {
        state.cancelled = false;
        return CapturedReport::Cancelled;
    }
    if (failed) return CapturedReport::Failed;
    const int in = platform::dosOpen(tmp, platform::kOpenRead);
    if (in < 0) return CapturedReport::WriteFailed;
    const int out = platform::dosCreate(state.capturePath.c_str());
    if (out < 0) {
        platform::dosClose(in);
        return CapturedReport::WriteFailed;
    }
    return copyReport(in, out) == 0 ? CapturedReport::Written : CapturedReport::WriteFailed;
}

}  // namespace

void finishReport(const char* shortName, bool failed) {
    char tmp[kNameSize];
    reportFileName(tmp, shortName, ".tmp");
    if (state.outcome != nullptr) {
        *state.outcome = captureReport(tmp, failed);
    } else if (state.cancelled) {
        state.cancelled = false;
    } else if (fatalCode() == kFatalAbort) {
        // Abort application: every box would answer its first button, and
        // the report must not go to the printer on its own.
    } else if (failed) {
        alert(kReportsHelpTopic, "[Error making up report!][Sorry]");
    } else {
        switch (alert(kReportsHelpTopic, "[Display to...][Printer|Screen|Disk]")) {
            case 0:
                printReport(shortName);
                break;
            case 1:
                viewFile(tmp, 0, 0, kReportLineLength, HELP_NOTHING, viewerWindow);
                break;
            case 2:
                if (writeReportFile(shortName, true) != 0) {
                    char rpt[kNameSize], text[64];
                    reportFileName(rpt, shortName, ".rpt");
                    std::snprintf(text, sizeof text, "[Can't write report to '%s'!][Sorry]", rpt);
                    alert(kReportsHelpTopic, text);
                }
                break;
            default:
                break;
        }
    }
    platform::dosDelete(tmp);
}
