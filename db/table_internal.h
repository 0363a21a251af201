// Shared by the table modules (the operations in table.cpp, the checker in
// table_check.cpp); not for other code.
#pragma once
#include <cstddef>
#include <cstdint>

#include "db/table.h"

namespace db::tbl {

// A key built in its own storage (an update needs the old and the new key
// at once).
struct Key {
    std::uint8_t bytes[kKeyBufferSize];
    std::size_t length = 0;
};

bool tableIsOpen(Table* table);
// The table key order.
int compareKeys(const Key& a, const Key& b, const Table* table);
// Reads the record at `position`: 1, or -1 (error 7) when it cannot be read
// or its fields do not fit its block.
int readRecordAt(Table* table, long position, TableRecord& record);
// The key `index` gives a record: 1, or -1 (error 11).
int recordKeyOf(Index* index, const TableRecord& record, Key& key);
// A new cursor on the table's index file with the table's key order.
IndexCursor* openIndexCursor(Table* table);

}  // namespace db::tbl
