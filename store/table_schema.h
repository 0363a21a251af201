// What the season's tables are made of: each table's name, fields, slot
// widths and indexes (the definitions are in store/tables.cpp).
#pragma once

struct IndexDefinition {
    const char* name;
    const char* keys[4];  // null-terminated
};
struct TableSchema {
    const char* name;               // "player": the path is yearlyDirectory + name
    const char* alertName;          // "Player" in the corrupted-index alert; null: no alert
    const char* const* fields;      // null-terminated
    const int* widths;              // slot widths (null for notes)
    int fieldCount;
    const IndexDefinition* indexes;
    int indexCount;
    int pageSize;                   // at creation and rebuild
};
