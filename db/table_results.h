// The results of the table operations (db/table.h), by name. Callers test
// these; the engine's other codes stay behind its interface.
#pragma once

namespace db::result {
constexpr int Ok = 1;            // done; navigation: on a record
constexpr int Failed = -1;       // the table error says why
constexpr int Found = 2;         // seek: a record with the key
constexpr int NotFound = 3;      // seek: none; on the next record
constexpr int BeforeFirst = -2;  // navigation ran off the start
constexpr int AfterLast = -3;    // navigation ran off the end
}  // namespace db::result
