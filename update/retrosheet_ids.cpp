// The Retrosheet id file.
#include "update/retrosheet_ids.h"

#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/dosfs.h"
#include "ui/environment_settings.h"
#include "ui/csv_rows.h"

const char* const kRetrosheetIdsFileName = "retroids.csv";

namespace {

const char* const kHeader = "retrosheet,id";
const char* const kComment = "# Retrosheet ids and the player numbers the import gave them";
const char* const kTemporaryName = "retroids.new";

std::string homeFile(const char* name) {
    return platform::hostPath((std::string(environment().homeDirectory) + name).c_str());
}

bool sixDigits(const std::string& text) {
    if (text.size() != 6) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

int loadRetrosheetIds(RetrosheetIds& ids, int* badLine) {
    ids.clear();
    if (!platform::dosIsFile((std::string(environment().homeDirectory) + kRetrosheetIdsFileName).c_str()))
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
        ids[fields[0]] = fields[1];
    }
    return 0;
}

int saveRetrosheetIds(const RetrosheetIds& ids) {
    const std::string temporary = homeFile(kTemporaryName);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return -1;
        out << kComment << '\n' << kHeader << '\n';
        for (const auto& [retrosheet, id] : ids) out << csvField(retrosheet) << ',' << id << '\n';
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            return -1;
        }
    }
    if (std::rename(temporary.c_str(), homeFile(kRetrosheetIdsFileName).c_str()) != 0) {
        std::remove(temporary.c_str());
        return -1;
    }
    return 0;
}
