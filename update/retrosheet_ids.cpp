// The Retrosheet id file.
#include "update/retrosheet_ids.h"

#include <vector>

#include "platform/dosfs.h"
#include "ui/environment_settings.h"
#include "ui/csv_rows.h"

// Reads and rewrites the table of Retrosheet ids and player numbers in the home directory. Loading
// fills a map, and saving writes that map back in key order under the header that loading skips.
// Saving replaces the whole file, so numbers missing from the map passed in are lost: load first,
// then extend.
const char* const kRetrosheetIdsFileName = "retroids.csv";

namespace {

const char* const kHeader = "retrosheet,id";
const char* const kComment = "# Retrosheet ids and the player numbers the import gave them";
const char* const kTemporaryName = "retroids.new";

std::string homeDosPath(const char* name) { return std::string(environment().homeDirectory) + name; }

std::string homeFile(const char* name) { return platform::hostPath(homeDosPath(name).c_str()); }

// The number is checked and kept as text, so leading zeros survive: 000123 passes, 123 does not.
bool sixDigits(const std::string& text) {
    if (text.size() != 6) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

int loadRetrosheetIds(RetrosheetIds& ids, int* badLine) {
    ids.clear();
    if (!platform::dosIsFile(homeDosPath(kRetrosheetIdsFileName).c_str()))
        return 0;
    std::vector<std::string> rows;
    if (!readCsvRows(homeFile(kRetrosheetIdsFileName), rows)) return -1;
    std::vector<std::string> fields;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string& row = rows[i];
        if (row.empty() || row[0] == '#' || row == kHeader) continue;
        if (!splitCsvRow(row, fields) || fields.size() != 2 || fields[0].empty() ||
            !sixDigits(fields[1])) {
            if (badLine != nullptr) *badLine = int(i + 1);
            return -1;
        }
        // A repeated Retrosheet id takes the number of its later row. When a later row is bad, the
        // map still holds those read before it.
        ids[fields[0]] = fields[1];
    }
    return 0;
}

int saveRetrosheetIds(const RetrosheetIds& ids) {
    std::string text = std::string(kComment) + '\n' + kHeader + '\n';
    for (const auto& [retrosheet, id] : ids) text += csvField(retrosheet) + ',' + id + '\n';
    // Written whole and committed under a temporary name (a leftover of a
    // save cut short is made anew), then put in place of the old file in
    // one step, so the file is always the old one or the new one.
    const std::string temporary = homeDosPath(kTemporaryName);
    const int handle = platform::dosCreate(temporary.c_str());
    if (handle < 0) return -1;
    const long size = long(text.size());
    bool written = platform::dosWrite(handle, text.data(), size) == size &&
                   platform::dosCommit(handle) == 0;
    // The close stands first in the expression so that the handle is released even when the write
    // or commit failed.
    written = platform::dosClose(handle) == 0 && written;
    if (!written || platform::dosReplace(temporary.c_str(), homeDosPath(kRetrosheetIdsFileName).c_str()) != 0) {
        // A replace can fail after its rename, when the temporary name is already gone, hence the
        // check.
        if (platform::dosIsFile(temporary.c_str())) platform::dosDelete(temporary.c_str());
        return -1;
    }
    return 0;
}
