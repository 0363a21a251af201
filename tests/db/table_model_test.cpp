// A randomised test of tables against an in-memory model: adds, growing and
// shrinking updates, deletes, seeks and matches over every index, with the
// table checker run along the way and the table reopened now and then.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "db/table.h"
#include "tests/db/table_test_support.h"

namespace dbtest {
namespace {

using db::Index;
using db::Table;

// The order here is shared by the members of Row, by values() and by read(); a new field has to be
// added at the same place in each.
const char* const kFields[] = {"Name", "Id", "Team", "Pos", "Note", nullptr};

struct Row {
    std::string name, id, team, pos, note;
};

// Folds ASCII letters alone, which is enough because the test's alphabets hold nothing beyond
// ASCII.
std::string folded(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// The key of each index as the model sees it (strings compare without case).
std::vector<std::string> modelKey(const std::string& index, const Row& r) {
    // Each branch mirrors one definition in defineAll, and the two must change together. "Part" is
    // Name:1,3, so the name "abcAB" gives "bca" and a one-letter name gives an empty key. Any name
    // not listed is treated as "Status", which is why compareAll doesn't ask for a key of the
    // physical index.
    if (index == "Id,U") return {r.id};
    if (index == "Team") return {folded(r.team), folded(r.name)};
    if (index == "Part") return {folded(r.name.size() > 1 ? r.name.substr(1, 3) : "")};
    return {folded(r.pos), folded(r.team)};  // "Status"
}

class TableModel : public TableFixture {
protected:
    // The fixed seed makes each run the same. One more or one fewer draw anywhere shifts all the
    // operations after it.
    std::mt19937 rng{20261222};
    // n must be above 0, since it is a divisor; the main loop sees to that by never picking from
    // an empty model.
    int pick(int n) { return int(rng() % unsigned(n)); }
    std::string text(int min, int max, const char* alphabet) {
        int n = min + pick(max - min + 1);
        std::string s;
        for (int i = 0; i < n; ++i) s += alphabet[pick(int(std::strlen(alphabet)))];
        return s;
    }
    // Six digits with leading zeros make the text order of the ids equal to their number order.
    // The braces evaluate from left to right, so the random draws also come in a fixed order.
    Row randomRow(int id) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "%06d", id);
        return {text(1, 10, "abcAB"), buffer, text(2, 2, "0123"), text(1, 2, "xyXY"), text(0, 300, "n")};
    }
    // Copies the record under the index into a Row, which stays valid after the index moves on.
    static Row read(Table* t, Index* i) {
        std::string f[5];
        std::vector<char> b[5];
        char* buffers[5];
        int sizes[5];
        for (int k = 0; k < 5; ++k) {
            b[k].assign(400, '\0');
            buffers[k] = b[k].data();
            sizes[k] = 400;
        }
        EXPECT_EQ(Table::readFields(t, i, buffers, sizes), 1) << Table::error();
        return {b[0].data(), b[1].data(), b[2].data(), b[3].data(), b[4].data()};
    }
    // The pointers lead into r, so the row must stay alive and unchanged until the table has used
    // them. The list has one entry for each field and no nullptr at its end, unlike the key lists
    // given to seek.
    static std::vector<const char*> values(const Row& r) {
        return {r.name.c_str(), r.id.c_str(), r.team.c_str(), r.pos.c_str(), r.note.c_str()};
    }
    // Field names are given in mixed case on purpose, as "team" and "NAME" must find Team and
    // Name. A failed ASSERT leaves just this helper, not the test that called it.
    void defineAll(Table* t) {
        const char* id[] = {"Id", nullptr};
        const char* team[] = {"team", "NAME", nullptr};
        const char* part[] = {"Name:1,3", nullptr};
        const char* status[] = {"Pos", "Team", nullptr};
        ASSERT_EQ(Table::defineIndex(t, "Id,U", id), 1);
        ASSERT_EQ(Table::defineIndex(t, "Team", team), 1);
        ASSERT_EQ(Table::defineIndex(t, "Part", part), 1);
        ASSERT_EQ(Table::defineIndex(t, "Status", status), 1);
    }

    // Every index holds exactly the model's rows, in key order.
    void compareAll(Table* t, const std::map<std::string, Row>& model) {
        for (const char* name : {"Id,U", "Team", "Part", "Status", "Physical Index"}) {
            Index* i = Table::index(t, name);
            ASSERT_NE(i, nullptr) << name;
            // A multiset counts a row that the walk reaches twice, where a set would swallow it.
            std::multiset<std::string> ids;
            std::vector<std::string> previous;
            for (int r = Table::first(t, i); r == 1; r = Table::next(t, i)) {
                Row row = read(t, i);
                auto it = model.find(row.id);
                ASSERT_NE(it, model.end()) << name << " has " << row.id;
                EXPECT_EQ(row.note, it->second.note);
                EXPECT_EQ(row.name, it->second.name);
                ids.insert(row.id);
                if (std::string(name) != "Physical Index") {
                    std::vector<std::string> key = modelKey(name, row);
                    // Equal keys may stand side by side, so the test is for less or equal. The
                    // empty vector at the start sorts before any key.
                    EXPECT_LE(previous, key) << name;
                    previous = key;
                }
            }
            EXPECT_EQ(ids.size(), model.size()) << name;
        }
    }
};

// Of 100 draws, 35 add, 35 update, 15 delete, 12 read one team and 3 check everything and reopen
// the table. The model changes after the table has accepted an operation, so a refused add must
// leave no trace in any index.
TEST_F(TableModel, RandomOperationsAgreeWithTheModel) {
    Table* t = Table::create(dos("model").c_str(), 512, kFields);
    ASSERT_NE(t, nullptr);
    defineAll(t);
    std::map<std::string, Row> model;
    int nextId = 1;
    for (int step = 0; step < 3000; ++step) {
        int op = pick(100);
        // Fetched anew at each step, because a reopen in the step before replaces t and with it
        // the indexes.
        Index* byId = Table::index(t, "Id,U");
        // Below 5 rows the step always adds, so the branches that pick a random row never face an
        // empty model.
        if (op < 35 || model.size() < 5) {
            bool duplicate = !model.empty() && pick(10) == 0;
            // A duplicate takes the smallest id in the model and does not use up nextId.
            Row row = randomRow(duplicate ? std::stoi(model.begin()->first) : nextId++);
            std::vector<const char*> v = values(row);
            // An add may go with an index or with none. When one is given, it must stand on the
            // new record afterwards, which the read below relies on.
            Index* where = pick(2) ? Table::index(t, "Team") : nullptr;
            int result = Table::addRecord(t, where, v.data());
            if (duplicate) {
                EXPECT_EQ(result, -1);
            } else {
                ASSERT_EQ(result, 1) << Table::error();
                model[row.id] = row;
                if (where) {
                    EXPECT_EQ(read(t, where).id, row.id);
                }
            }
        } else if (op < 70) {
            auto it = std::next(model.begin(), pick(int(model.size())));
            const char* key[] = {it->first.c_str(), nullptr};
            // The update acts on the record under byId, so the seek must come first; 2 is the
            // answer for a match.
            ASSERT_EQ(Table::seek(t, byId, key), 2);
            Row row = it->second;
            switch (pick(4)) {
            case 0: row.note = text(0, 400, "g"); break;           // grow or shrink a lot
            case 1: row.note.resize(row.note.size() / 2); break;
            // New team and name values move the record's entries in Team, Part and Status, while
            // its id stays.
            case 2: row.team = text(2, 2, "0123"); row.name = text(1, 10, "abAB"); break;
            default: row.note += "x"; break;                      // one byte longer
            }
            std::vector<const char*> v = values(row);
            ASSERT_EQ(Table::updateRecord(t, byId, v.data()), 1) << Table::error();
            it->second = row;
        } else if (op < 85) {
            auto it = std::next(model.begin(), pick(int(model.size())));
            const char* key[] = {it->first.c_str(), nullptr};
            ASSERT_EQ(Table::seek(t, byId, key), 2);
            ASSERT_EQ(Table::deleteRecord(t, byId), 1) << Table::error();
            // The erase comes last, since key points into the map node that it frees.
            model.erase(it);
        } else if (op < 97) {
            // All records of one team, through a partial key of "Team".
            std::string team = text(2, 2, "0123");
            Index* byTeam = Table::index(t, "Team");
            const char* key[] = {team.c_str(), nullptr};
            std::multiset<std::string> found, expected;
            // The seek already stands on the first record of the team, so the loop starts with r =
            // 1 and tests matches before it reads. It ends when the team changes or the index runs
            // out.
            if (Table::seek(t, byTeam, key) == 2)
                for (int r = 1; r == 1 && Table::matches(t, byTeam, key) == 1; r = Table::next(t, byTeam))
                    found.insert(read(t, byTeam).id);
            for (const auto& [id, row] : model)
                if (row.team == team) expected.insert(id);
            EXPECT_EQ(found, expected) << team;
        } else {
            EXPECT_EQ(Table::check(t), "") << "step " << step;
            compareAll(t, model);
            ASSERT_EQ(Table::close(t), 1);
            t = Table::open(dos("model").c_str());
            ASSERT_NE(t, nullptr);
            ASSERT_EQ(Table::error(), 0) << "step " << step;
        }
    }
    EXPECT_EQ(Table::check(t), "");
    compareAll(t, model);

    // The index file rebuilt from the records gives the same tables.
    ASSERT_EQ(Table::rebuildIndexFile(t, 512, 1), 1);
    // The four indexes are defined again here, before compareAll looks them up by name.
    defineAll(t);
    EXPECT_EQ(Table::check(t), "");
    compareAll(t, model);
}

}  // namespace
}  // namespace dbtest
