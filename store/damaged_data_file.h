// A season table whose data file is damaged is never run on silently. As
// the table opens, its data file is measured against itself and its index
// file (db::Table::inspectDataFile); a damaged one is told by name with
// what is wrong, and the user chooses (Stop first, so Enter changes nothing):
//   Repair  the damaged file is kept whole as <name>.bad, the data file
//           becomes its header and every whole record before the damage,
//           and the indexes are rebuilt from those records;
//   Stop    nothing is written, the start fails ("Problems opening
//           Databases!"), and the file can be restored from a backup.
#pragma once
#include "db/table.h"
#include "store/table_schema.h"

// A data file that is there but cannot be opened as this table: told by
// name with `why` ("its header cannot be read"); nothing is written, and
// the start fails.
void tellUnreadableDataFile(const TableSchema& schema, const char* why);

// `t` is the table just opened from `path`. 0 when its data file is sound,
// or was repaired: `t` is then the table opened again and `rebuildIndexes`
// is set. -1 when the user chose Stop or the repair failed: `t` is closed
// and null.
int checkOpenedDataFile(const TableSchema& schema, const char* path, db::Table*& t,
                        bool& rebuildIndexes);
