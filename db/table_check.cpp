// The table checker: every invariant of a table's two files, in one place.
#include <cstring>
#include <map>
#include <string>

#include "db/index_check.h"
#include "db/table.h"
#include "db/table_internal.h"

namespace db {

// Gathers one line of text per problem and goes on where it can; an empty result means that none
// was found. The live and free maps built from the data file are what the index file is then
// compared with.
std::string Table::check(Table* tableHandle) {
    if (!tbl::tableIsOpen(tableHandle)) return "not an open table\n";
    auto table = static_cast<TableState*>(tableHandle);
    std::string problems;
    auto problem = [&](const std::string& text) { problems += text + "\n"; };

    // The record area.
    std::map<long, int> live, free;
    long end = dataFileLength(table->handle);
    long position = table->header.areaStart;
    TableRecord record;
    while (position + 2 <= end) {
        int word = 0;
        // A zero word ends the record area, just as it does for nextLiveBlock.
        if (readLengthWord(table->handle, position, word) != 1 || word == 0) break;
        // The sign tells live from free: a word of -60 is a free block of 60 bytes, and the next
        // block starts 62 bytes further on.
        int size = word < 0 ? -word : word;
        if (position + 2 + size > end) {
            problem("block at " + std::to_string(position) + " runs past the end of the file");
            break;
        }
        if (word > 0) {
            if (tbl::readRecordAt(table, position, record) != 1)
                problem("record at " + std::to_string(position) + " is damaged");
            // A damaged record still counts as live, so an index entry pointing to it is not
            // reported as having no record.
            live[position] = word;
        } else {
            free[position] = size;
        }
        position += 2 + size;
    }
    if (!table->hasIndexFile) return problems;

    IndexCursor* cursor = tbl::openIndexCursor(table);
    if (cursor == nullptr) return problems + "index file does not open\n";
    IndexCheck tree = checkIndexFile(cursor);
    if (!tree.sound) problem("index file: " + tree.problem);
    // Visits the keys that start with one prefix byte, in index order, and stops at the first key
    // with another prefix. It uses the cursor opened for this check, so the positions of the
    // table's own indexes stay put.
    auto walk = [&](int prefix, auto&& visit) {
        std::uint8_t start = std::uint8_t(prefix);
        int32_t reference = 0;
        int result = IndexCursor::find(cursor, &start, 1, &reference);
        while (result == 1 || result == 2 || result == 3) {
            tbl::Key key;
            int length = 0;
            if (IndexCursor::currentKeyLength(cursor, &length) != 1 || length > kKeyBufferSize ||
                IndexCursor::currentKey(cursor, key.bytes, length) != 1 ||
                IndexCursor::currentRef(cursor, &reference) != 1) {
                problem("index file read failed");
                return;
            }
            if (length < 1 || key.bytes[0] != prefix) return;
            key.length = std::size_t(length);
            visit(key, reference);
            result = IndexCursor::next(cursor, &reference);
        }
        if (result == -1) problem("index file walk failed");
    };

    for (Index* index = table->indexes; index; index = index->nextIndex) {
        // The physical index has no keys of its own in the index file, just its catalogue entry.
        if (index->number == 0) continue;
        std::map<long, int> seen;
        tbl::Key previous;
        walk(index->number, [&](const tbl::Key& key, int32_t reference) {
            std::string where = "index \"" + index->name + "\" entry for " + std::to_string(reference);
            // Without a live record there is no key to compute, so the remaining tests are skipped
            // for this entry.
            if (!live.count(reference)) return problem(where + ": no such record");
            if (++seen[reference] > 1) problem(where + ": twice");
            tbl::Key expected;
            if (tbl::readRecordAt(table, reference, record) != 1 ||
                tbl::recordKeyOf(index, record, expected) != 1 ||
                // Equal keys share their stored bytes, so an entry may hold
                // another record's spelling of an equal key.
                tbl::compareKeys(expected, key, table) != 0)
                problem(where + ": wrong key");
            // Equal keys lie next to each other in index order, so comparing neighbours finds them
            // all. A previous key of length 0 means that there was none yet.
            if (index->unique && previous.length &&
                tbl::compareKeys(previous, key, table) == 0)
                problem(where + ": duplicate in a unique index");
            previous = key;
        });
        // The walk showed that entries have records; this shows the reverse, that each live record
        // has an entry.
        for (const auto& [at, word] : live)
            if (!seen.count(at)) problem("index \"" + index->name + "\" lacks record " + std::to_string(at));
    }

    std::map<long, int> byPosition, bySize;
    // Here the key holds the position and the reference the size. A key of the wrong length
    // becomes position -1, which matches no block.
    walk(kFreeByPositionPrefix, [&](const tbl::Key& key, int32_t reference) {
        long at = key.length == 5 ? positionFromKey(key.bytes) : -1;
        byPosition[at] = reference;
        auto it = free.find(at);
        if (it == free.end() || it->second != reference)
            problem("position key " + std::to_string(at) + "/" + std::to_string(reference) +
                    " is not a free block of that size");
    });
    // The roles are swapped: the key holds the size and the reference the position. A free block
    // of 60 bytes at 200 should put 200 -> 60 in both maps, so the maps can be compared directly.
    walk(kFreeBySizePrefix, [&](const tbl::Key& key, int32_t reference) {
        int size = key.length == 3 ? sizeFromKey(key.bytes) : -1;
        if (bySize.count(reference)) problem("two size keys for " + std::to_string(reference));
        bySize[reference] = size;
    });
    if (byPosition != bySize) problem("the size and position lists differ");
    tbl::closeOrDiscard(cursor);
    return problems;
}

}  // namespace db
