/*
 * Checks a table's data file right after it is opened and turns any damage into a question whose
 * answer decides between repair and a failed start. The table handle is passed by reference and is
 * closed before the question, so each failing return leaves the caller with null. A successful
 * repair opens the table again and leaves the index rebuilding to the caller through a flag.
 */
#include "store/damaged_data_file.h"

#include <cstdio>

#include "store/season_display.h"

namespace {

// Stop comes first: Enter, or a session without a screen (which answers
// every question with its first button), never changes a file.
constexpr int kRepairButton = 1;

const char* whatIsWrong(db::DataFileDamage damage) {
    switch (damage) {
    case db::DataFileDamage::TornRecord: return "its last record is cut short";
    case db::DataFileDamage::BytesPastEnd: return "it holds bytes past its last record";
    case db::DataFileDamage::RecordsMissing: return "records its index knows are missing";
    default: return "";
    }
}

}  // namespace

void tellUnreadableDataFile(const TableSchema& schema, const char* why) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "[The file '%s.db' is damaged:|%s.|QUILLOR leaves it as it is:|"
                  "restore it from a backup copy.][Sorry]",
                  schema.name, why);
    displayAlert(kNoHelpTopic, text);
}

int checkOpenedDataFile(const TableSchema& schema, const char* path, db::Table*& t,
                        bool& rebuildIndexes) {
    const db::DataFileState state = db::Table::inspectDataFile(t);
    if (state.damage == db::DataFileDamage::None) return 0;
    // Closed first so that salvageDataFile can work on the path without this handle open.
    db::Table::close(t);
    t = nullptr;

    char text[256];
    std::snprintf(text, sizeof text,
                  "[The file '%s.db' is damaged:|%s.|Repair keeps its %ld whole record%s,|"
                  "keeps the damaged file as %s.bad|and rebuilds the indexes.][Stop|Repair]",
                  schema.name, whatIsWrong(state.damage), state.records,
                  state.records == 1 ? "" : "s", schema.name);
    if (displayAlert(kNoHelpTopic, text) != kRepairButton) return -1;
    if (db::Table::salvageDataFile(path, state.wholeLength) != db::result::Ok) return -1;
    t = db::Table::open(path);
    if (t == nullptr) return -1;
    // Set only after a repair; a sound file leaves the flag untouched, so the caller must give it
    // a starting value.
    rebuildIndexes = true;
    return 0;
}
