// Opens whatever is in a table's files and works through it: every index
// forwards and backwards, every record read, seeks, a change or two, then
// the index file rebuilt. Used by the damaged-file tests and the fuzz
// target; it must never crash or hang, whatever the bytes.
#pragma once
#include <cstdlib>
#include <string>
#include <vector>

#include "db/table.h"
#include "db/table_internal.h"

namespace dbtest {

struct ExerciseResult {
    bool opened = false;
    int openError = 0;
    int records = 0;     // live records the physical walk met
    bool rebuilt = false;
};

inline ExerciseResult exerciseTable(const std::string& dosPath, bool change = true) {
    using db::Index;
    using db::Table;
    ExerciseResult out;
    Table* t = Table::open(dosPath.c_str());
    out.openError = Table::error();
    if (t == nullptr) return out;
    out.opened = true;
    // What the application asks at every open: the data file measured
    // against itself and its index file. Whole blocks never run past the
    // file, whatever was found.
    const db::DataFileState state = Table::inspectDataFile(t);
    if (state.wholeLength > state.fileLength || state.records < 0) std::abort();
    int fields = 0;
    while (Table::fieldNames(t)[fields]) ++fields;
    std::vector<std::vector<char>> storage(std::size_t(fields), std::vector<char>(64));
    std::vector<char*> buffers;
    std::vector<int> sizes(std::size_t(fields), 64);
    for (auto& s : storage) buffers.push_back(s.data());
    std::vector<const char*> pointers(std::size_t(fields) + 1);
    char record[256];

    auto visit = [&](Index* i) {
        Table::readFields(t, i, buffers.data(), sizes.data());
        Table::readRecord(t, i, pointers.data(), record, sizeof record);
        int length = 0;
        Table::recordLength(t, i, length);
    };
    // Every walk is bounded: a damaged file must not make it endless.
    const int limit = 20000;
    std::vector<std::string> names;
    for (const char* const* n = Table::indexNames(t); n && *n; ++n) names.emplace_back(*n);
    for (const std::string& name : names) {
        Index* i = Table::index(t, name.c_str());
        if (i == nullptr) continue;
        int n = 0;
        for (int r = Table::first(t, i); r == 1 && n < limit; r = Table::next(t, i), ++n) {
            visit(i);
            if (i->number == 0) ++out.records;
        }
        n = 0;
        for (int r = Table::last(t, i); r == 1 && n < limit; r = Table::previous(t, i), ++n) visit(i);
        if (i->number != 0 && fields > 0) {
            std::vector<const char*> key(std::size_t(fields) + 1, nullptr);
            key[0] = "m";
            if (Table::seek(t, i, key.data()) == 2) Table::matches(t, i, key.data());
        }
    }
    if (change && fields > 0) {
        std::vector<const char*> values(std::size_t(fields), "");
        std::vector<std::string> texts(std::size_t(fields), std::string(40, 'v'));
        for (int f = 0; f < fields; ++f) values[std::size_t(f)] = texts[std::size_t(f)].c_str();
        Index* physical = Table::index(t, "Physical Index");
        if (Table::first(t, physical) == 1) {
            Table::updateRecord(t, physical, values.data());
            if (Table::first(t, physical) == 1) Table::deleteRecord(t, physical);
        }
        Table::addRecord(t, physical, values.data());
    }
    if (Table::rebuildIndexFile(t, 512, 1) == 1) {
        const char* first[] = {Table::fieldNames(t)[0], nullptr};
        out.rebuilt = Table::defineIndex(t, "Again", first) != -2;
        Table::check(t);
    }
    Table::close(t);
    return out;
}

}  // namespace dbtest
