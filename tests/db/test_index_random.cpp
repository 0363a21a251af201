// Long random runs of inserts, removes, replaces, finds and walks against an
// ordered model, with several cursors on the file and the checker after each
// change; and damaged files, which must give errors and never crash or hang.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "db/index_check.h"
#include "db/index_file.h"
#include "index_test_util.h"

using namespace db;
using dbtest::ScratchDir;

namespace {

// Key and reference together identify an entry: two entries may share a key as long as their
// references differ.
struct Entry {
    std::string key;
    int32_t ref;
};
// Sorts the model by defaultKeyCompare first and by reference second. Equality of entries is
// tested elsewhere as "neither is less", so this one order decides both position and identity.
struct EntryLess {
    bool operator()(const Entry& a, const Entry& b) const {
        int c = defaultKeyCompare(reinterpret_cast<const uint8_t*>(a.key.data()), int(a.key.size()),
                                  reinterpret_cast<const uint8_t*>(b.key.data()), int(b.key.size()),
                                  nullptr);
        // The reference only breaks ties and compares as a signed number, so under one key -4
        // comes before 0 and INT32_MIN before everything. The find step relies on that.
        if (c != 0) return c < 0;
        return a.ref < b.ref;
    }
};
using Model = std::set<Entry, EntryLess>;

// Needs equal length as well as an equal comparison, so keys of different length never count as
// the same here.
bool sameKey(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           defaultKeyCompare(reinterpret_cast<const uint8_t*>(a.data()), int(a.size()),
                             reinterpret_cast<const uint8_t*>(b.data()), int(b.size()), nullptr) == 0;
}

// What one cursor is expected to report. State 1 means it stands on an entry, -2 before the first
// and -3 past the last; `on` holds a value exactly while the state is 1.
struct Tracked {
    IndexCursor* cursor;
    std::optional<Entry> on;  // the entry it stands on
    int state = -2;
};

// Applies each random operation to the index and to the model and compares the results. All
// choices come from rng by plain remainder, not a library distribution, so a seed gives the same
// run everywhere.
struct RandomRun {
    std::mt19937 rng;
    int maxKey;
    Model model;
    std::vector<Tracked> cursors;

    // The longest key is P - 28 bytes, capped at 12: page size 38 gives 10, while 64 and 512 both
    // give 12. P must be at least 28, since randomKey divides by maxKey + 1.
    RandomRun(unsigned seed, int P) : rng(seed), maxKey(P - 28 < 12 ? P - 28 : 12) {}

    // Gives 0 to n - 1. n must be positive, because zero would divide by zero; callers test for an
    // empty model before they call existing().
    int pick(int n) { return int(rng() % unsigned(n)); }
    std::string randomKey() {
        static const char alphabet[] = "abcABC";
        int len = pick(maxKey + 1);
        // Empty keys are made more frequent than the length draw alone would give: with maxKey 12
        // the chance rises from 1 in 13 to about 19 percent.
        if (pick(8) == 0) len = 0;
        std::string k;
        // Three letters in four are drawn from just 'a' and 'b', the rest from all six, so
        // repeated keys and long shared prefixes turn up often.
        for (int i = 0; i < len; ++i) k += alphabet[pick(pick(4) == 0 ? 6 : 2)];
        return k;
    }
    // The narrow range, 0 to 39 with one draw in ten from 0 down to -4, makes the same pair come
    // up again and also tests signed order.
    int32_t randomRef() { return pick(10) == 0 ? -pick(5) : pick(40); }
    // Needs a model that is not empty. Returns a copy, so the entry stays usable after the caller
    // erases it from the model.
    Entry existing() {
        auto it = model.begin();
        std::advance(it, pick(int(model.size())));
        return *it;
    }

    // After a removal of `gone`, cursors on it move to its successor.
    void moveOff(const Entry& gone) {
        for (Tracked& t : cursors) {
            if (t.state != 1 || !t.on) continue;
            if (EntryLess{}(*t.on, gone) || EntryLess{}(gone, *t.on)) continue;
            // upper_bound looks strictly past `gone`, so the answer is the same whether or not the
            // entry has been erased already. With nothing after it, the cursor ends in state -3.
            auto next = model.upper_bound(gone);
            if (next == model.end()) {
                t.state = -3;
                t.on.reset();
            } else {
                t.on = *next;
            }
        }
    }

    // Checks every cursor, not just the one that acted, so a change made through one cursor that
    // disturbs another shows up at once. A failed ASSERT only leaves this function; the test looks
    // for it afterwards.
    void verifyCursors() {
        for (Tracked& t : cursors) {
            ASSERT_EQ(t.cursor->state(), t.state);
            if (t.state != 1) continue;
            int32_t ref;
            int len;
            ASSERT_EQ(IndexCursor::currentRef(t.cursor, &ref), 1);
            ASSERT_EQ(IndexCursor::currentKeyLength(t.cursor, &len), 1);
            std::string k(size_t(len), '\0');
            IndexCursor::currentKey(t.cursor, k.data(), len);
            ASSERT_EQ(ref, t.on->ref);
            ASSERT_TRUE(sameKey(k, t.on->key)) << k << " vs " << t.on->key;
        }
    }

    // Runs one operation through c: 40 percent inserts, 30 removes, and 10 each of replace, find
    // and walk. `self` must be the element of `cursors` that holds c, so that its expected
    // position is updated for verifyCursors.
    void step(IndexCursor* c, Tracked& self) {
        int op = pick(100);
        if (op < 40) {  // insert
            Entry e{randomKey(), randomRef()};
            bool dup = pick(3) != 0;
            bool present = model.count(e) > 0;
            bool keyTaken = false;
            // The set is ordered by key and reference together, so a key held under another
            // reference is found by scanning.
            for (const Entry& m : model)
                if (sameKey(m.key, e.key)) keyTaken = true;
            int r = IndexCursor::insert(c, e.key.data(), int(e.key.size()), e.ref, dup);
            // A pair already present is refused even when duplicates are allowed. With ab/3
            // stored, adding ab/3 fails either way, while ab/5 fails without dup and succeeds with
            // it.
            if (present || (!dup && keyTaken)) {
                ASSERT_EQ(r, -1);
                ASSERT_EQ(IndexFile::lastError().reason, idx::DuplicateInPage);
            } else {
                ASSERT_EQ(r, 1) << IndexFile::lastError().location << "/" << IndexFile::lastError().reason;
                // No tracked position changes here, so verifyCursors demands that an insert leaves
                // each cursor on its entry, the inserting one included.
                model.insert(e);
            }
        } else if (op < 70) {  // remove
            // Four times in five an existing entry is taken, since purely random pairs would often
            // miss.
            Entry e = !model.empty() && pick(5) ? existing() : Entry{randomKey(), randomRef()};
            bool present = model.count(e) > 0;
            int r = IndexCursor::remove(c, e.key.data(), int(e.key.size()), e.ref);
            if (!present) {
                ASSERT_EQ(r, -1);
            } else {
                ASSERT_EQ(r, 1) << IndexFile::lastError().location << "/" << IndexFile::lastError().reason;
                // Copied before the erase, because moveOff still needs the entry once its node in
                // the set is gone.
                Entry stored = *model.find(e);
                model.erase(e);
                moveOff(stored);
            }
        } else if (op < 80) {  // replace
            Entry old = !model.empty() && pick(5) ? existing() : Entry{randomKey(), randomRef()};
            // One time in four only the reference is redrawn, which covers a replacement under the
            // same key and sometimes yields the very same pair.
            Entry neu = pick(4) == 0 ? Entry{old.key, randomRef()} : Entry{randomKey(), randomRef()};
            bool dup = pick(3) != 0;
            int r = IndexCursor::replace(c, old.key.data(), int(old.key.size()), old.ref,
                                         neu.key.data(), int(neu.key.size()), neu.ref, dup);
            bool samePair = !EntryLess{}(old, neu) && !EntryLess{}(neu, old);
            bool keyTaken = false;
            // Keeping the old key is not a clash, even without dup, so other entries are searched
            // only when the key changes.
            if (!sameKey(old.key, neu.key))
                for (const Entry& m : model)
                    if (sameKey(m.key, neu.key)) keyTaken = true;
            // The order of these branches is the order in which outcomes take precedence. An
            // identical pair gives 1 whether or not it is stored; a missing old entry is reported
            // only if the new one causes no conflict first.
            if (samePair) {
                ASSERT_EQ(r, 1);
                // Replacing a pair by itself leaves the model alone, yet the cursor used for the
                // call is expected on the successor if it stood on that pair. Other cursors on the
                // same pair stay.
                if (self.state == 1 && !EntryLess{}(*self.on, old) && !EntryLess{}(old, *self.on)) {
                    auto next = model.upper_bound(old);
                    if (next == model.end()) {
                        self.state = -3;
                        self.on.reset();
                    } else {
                        self.on = *next;
                    }
                }
            } else if (model.count(neu)) {
                ASSERT_EQ(r, -1);
                ASSERT_EQ(IndexFile::lastError().reason, idx::AlreadyPresent);
            } else if (!dup && keyTaken) {
                ASSERT_EQ(r, -1);
                ASSERT_EQ(IndexFile::lastError().reason, idx::DuplicateInPage);
            } else if (!model.count(old)) {
                ASSERT_EQ(r, -1);
                ASSERT_EQ(IndexFile::lastError().reason, idx::NotPresent);
            } else {
                ASSERT_EQ(r, 1) << IndexFile::lastError().location << "/" << IndexFile::lastError().reason;
                Entry stored = *model.find(old);
                model.erase(old);
                // Cursors must move before the new entry goes in. Otherwise, if the new entry
                // sorted directly after the old one, they would be expected on it rather than on
                // the old successor.
                moveOff(stored);
                model.insert(neu);
            }
        } else if (op < 90) {  // find
            // INT32_MIN stands for a search by key alone: it sorts before other references, so
            // lower_bound reaches the first entry with that key.
            Entry e{randomKey(), pick(2) ? INT32_MIN : randomRef()};
            bool exact = e.ref != INT32_MIN;
            int32_t ref = e.ref;
            int r = exact ? IndexCursor::findExact(c, e.key.data(), int(e.key.size()), &ref)
                          : IndexCursor::find(c, e.key.data(), int(e.key.size()), &ref);
            auto it = model.lower_bound(e);
            if (it == model.end()) {
                ASSERT_EQ(r, -3);
                self.state = -3;
                self.on.reset();
            } else {
                bool same = sameKey(it->key, e.key) || (it->key.size() != e.key.size() && false);
                same = defaultKeyCompare(reinterpret_cast<const uint8_t*>(it->key.data()),
                                         int(it->key.size()),
                                         reinterpret_cast<const uint8_t*>(e.key.data()),
                                         int(e.key.size()), nullptr) == 0;
                if (exact) same = same && it->ref == e.ref;
                // 2 means the entry was found, 3 that the cursor landed on the next greater one.
                // With ab/3 and ab/7 stored, findExact for ab/4 gives 3 and reference 7, while
                // find for ab gives 2 and reference 3.
                ASSERT_EQ(r, same ? 2 : 3);
                ASSERT_EQ(ref, it->ref);
                self.state = 1;
                self.on = *it;
            }
        } else {  // walk a few steps
            bool forward = pick(2);
            // Counting down to zero inclusive makes one to six steps.
            for (int n = pick(6); n >= 0; --n) {
                int32_t ref;
                int r = forward ? IndexCursor::next(c, &ref) : IndexCursor::previous(c, &ref);
                std::optional<Entry> want;
                // The expected neighbour is worked out from the model before each comparison. From
                // outside the entries, only a step inwards reaches one: forward from -2 gives the
                // first, backward from -3 the last.
                if (self.state == 1) {
                    if (forward) {
                        auto it = model.upper_bound(*self.on);
                        if (it != model.end()) want = *it;
                    } else {
                        auto it = model.lower_bound(*self.on);
                        if (it != model.begin()) want = *std::prev(it);
                    }
                } else if (self.state == -2 && forward && !model.empty()) {
                    want = *model.begin();
                } else if (self.state == -3 && !forward && !model.empty()) {
                    want = *model.rbegin();
                }
                if (want) {
                    ASSERT_EQ(r, 1);
                    ASSERT_EQ(ref, want->ref);
                    self.state = 1;
                    self.on = want;
                } else {
                    // A step that finds no entry ends on the side it was heading for, so a further
                    // step the same way stays there. In an empty index, one step forward from -2
                    // gives -3.
                    int end = forward ? -3 : -2;
                    if (self.state == -2 && forward) end = -3;
                    if (self.state == -3 && !forward) end = -2;
                    ASSERT_EQ(r, end);
                    self.state = end;
                    self.on.reset();
                }
            }
        }
    }
};

struct RandomCase {
    int pageSize;
    int steps;
    unsigned seed;
};

class IndexRandom : public ::testing::TestWithParam<RandomCase> {};

TEST_P(IndexRandom, AgreesWithAnOrderedModelAndStaysSound) {
    const RandomCase& k = GetParam();
    ScratchDir dir;
    dbtest::Library library;
    std::string path = dir.path("random.idx");
    RandomRun run(k.seed, k.pageSize);
    IndexCursor* first = IndexFile::create(path.c_str(), nullptr, k.pageSize);
    ASSERT_NE(first, nullptr);
    run.cursors.push_back(Tracked{first, {}, -2});
    for (int i = 0; i < 3; ++i) run.cursors.push_back(Tracked{IndexFile::open(path.c_str()), {}, -2});
    for (int s = 0; s < k.steps; ++s) {
        // The reference stays valid through the step because the vector no longer grows once the
        // loop has begun.
        Tracked& t = run.cursors[size_t(run.pick(int(run.cursors.size())))];
        run.step(t.cursor, t);
        // An ASSERT inside step returns only from step, so the run has to be stopped here, before
        // a model that no longer matches causes misleading failures.
        if (HasFatalFailure()) FAIL() << "at step " << s;
        run.verifyCursors();
        if (HasFatalFailure()) FAIL() << "cursors at step " << s;
        // Below 30 entries the whole file is checked after every step, above that on every
        // seventh.
        if (s % 7 == 0 || run.model.size() < 30) {
            IndexCheck check = checkIndexFile(first);
            ASSERT_TRUE(check.sound) << "step " << s << ": " << check.problem;
            ASSERT_EQ(check.entries, long(run.model.size()));
        }
    }
    // Everything survives closing and opening again.
    for (Tracked& t : run.cursors) ASSERT_EQ(IndexCursor::close(t.cursor), 1);
    IndexCursor* c = IndexFile::open(path.c_str());
    ASSERT_NE(c, nullptr);
    IndexCheck check = checkIndexFile(c);
    ASSERT_TRUE(check.sound) << check.problem;
    int32_t ref;
    auto it = run.model.begin();
    while (IndexCursor::next(c, &ref) == 1) {
        // Tested before `it` is read, so surplus entries in the file fail cleanly instead of
        // running past the model's end.
        ASSERT_NE(it, run.model.end());
        ASSERT_EQ(ref, it->ref);
        ++it;
    }
    // Catches the opposite case, a walk that stops before all the model's entries were seen.
    EXPECT_EQ(it, run.model.end());
    IndexCursor::close(c);
}

INSTANTIATE_TEST_SUITE_P(PageSizes, IndexRandom,
                         ::testing::Values(RandomCase{38, 6000, 1}, RandomCase{38, 6000, 2},
                                           RandomCase{64, 8000, 3}, RandomCase{64, 8000, 4},
                                           RandomCase{512, 12000, 5}, RandomCase{512, 6000, 6}));

// Keys added in order land on the same page again and again, which then
// gives entries to its neighbour: ascending, descending, and in runs at
// several places at once (each team's rows of a new period). Cursors keep
// their entries through every shift, and the file stays sound.
struct OrderedCase {
    const char* name;
    int pageSize;
    int runs;         // places the keys are added at, in turn
    bool descending;
};

class IndexOrdered : public ::testing::TestWithParam<OrderedCase> {};

TEST_P(IndexOrdered, KeysAddedInOrderKeepCursorsAndSoundness) {
    const OrderedCase& k = GetParam();
    ScratchDir dir;
    dbtest::Library library;
    std::string path = dir.path("ordered.idx");
    IndexCursor* c = IndexFile::create(path.c_str(), nullptr, k.pageSize);
    ASSERT_NE(c, nullptr);
    // Three cursors share the work: c inserts, `early` is parked on entry 10 and never moved
    // again, and `latest` looks up each key just added.
    IndexCursor* early = IndexFile::open(path.c_str());
    IndexCursor* latest = IndexFile::open(path.c_str());
    const int count = 1500;
    auto keyOf = [&](int i) {
        int step = k.descending ? count - i : i;
        char b[16];
        // Two digits choose the place and five the position in it. With 15 runs ascending, i = 32
        // gives "0200002" and i = 33 gives "0300002"; descending, i = 0 and 1 give "0000100" and
        // "1400099". More than 100 runs would break the fixed width.
        std::snprintf(b, sizeof b, "%02d%05d", step % k.runs, step / k.runs);
        return std::string(b);
    };
    Model model;
    for (int i = 0; i < count; ++i) {
        std::string key = keyOf(i);
        ASSERT_EQ(IndexCursor::insert(c, key.data(), int(key.size()), i, true), 1) << i;
        model.insert(Entry{key, i});
        int32_t ref = -1;
        if (i == 10) {
            ref = 10;
            ASSERT_EQ(IndexCursor::findExact(early, key.data(), int(key.size()), &ref), 2);
        }
        if (i >= 10) {
            // Read without searching again, so it shows that the parked cursor followed its entry
            // through the inserts since.
            ASSERT_EQ(IndexCursor::currentRef(early, &ref), 1) << i;
            ASSERT_EQ(ref, 10) << "step " << i;
        }
        ref = i;
        ASSERT_EQ(IndexCursor::findExact(latest, key.data(), int(key.size()), &ref), 2) << i;
        if (i % 5 == 0) {
            IndexCheck check = checkIndexFile(c);
            ASSERT_TRUE(check.sound) << "step " << i << ": " << check.problem;
            ASSERT_EQ(check.entries, long(model.size()));
        }
    }
    int32_t ref;
    auto it = model.begin();
    // No empty key was stored, so the search gives 3 and lands on the smallest entry. That is why
    // the loop compares first and moves afterwards.
    ASSERT_EQ(IndexCursor::find(c, "", 0, &ref), 3);
    do {
        ASSERT_NE(it, model.end());
        ASSERT_EQ(ref, it->ref);
        ++it;
    } while (IndexCursor::next(c, &ref) == 1);
    EXPECT_EQ(it, model.end());
    for (IndexCursor* each : {c, early, latest}) ASSERT_EQ(IndexCursor::close(each), 1);
}

INSTANTIATE_TEST_SUITE_P(Orders, IndexOrdered,
                         ::testing::Values(OrderedCase{"Ascending38", 38, 1, false},
                                           OrderedCase{"Descending38", 38, 1, true},
                                           OrderedCase{"Ascending512", 512, 1, false},
                                           OrderedCase{"Descending512", 512, 1, true},
                                           OrderedCase{"RunsAt15Places64", 64, 15, false},
                                           OrderedCase{"RunsAt15Places512", 512, 15, true}),
                         [](const ::testing::TestParamInfo<OrderedCase>& i) { return std::string(i.param.name); });

// A file with a few levels, for damaging.
std::vector<uint8_t> sampleFile(const std::string& path, int P, int entries) {
    IndexCursor* c = IndexFile::create(path.c_str(), nullptr, P);
    char k[8];
    for (int i = 0; i < entries; ++i) {
        // 7919 shares no factor with 100000, so the keys stay distinct while being scattered: i =
        // 1 gives "07919" and i = 13 gives "02947".
        std::snprintf(k, sizeof k, "%05d", (i * 7919) % 100000);
        IndexCursor::insert(c, k, 5, i, true);
    }
    // Removes every third entry, so the sample also has removals behind it; 400 entries leave 266.
    // The key is computed again in the same way and i is its reference.
    for (int i = 0; i < entries; i += 3) {
        std::snprintf(k, sizeof k, "%05d", (i * 7919) % 100000);
        IndexCursor::remove(c, k, 5, i);
    }
    IndexCursor::close(c);
    return dbtest::readBytes(path);
}

// Opens, walks both ways, checks and changes a damaged file; returns false
// when a walk ran longer than the file could hold.
bool exercise(const std::string& path, size_t bytes) {
    IndexCursor* c = IndexFile::open(path.c_str());
    // Refusing to open a damaged file is an acceptable outcome, so it counts as success.
    if (!c) return true;
    // One step per byte plus ten is the allowance, so a walk that goes round in circles ends in
    // false instead of hanging.
    long limit = long(bytes) + 10;
    int32_t ref;
    long steps = 0;
    while (IndexCursor::next(c, &ref) == 1)
        if (++steps > limit) return false;
    steps = 0;
    while (IndexCursor::previous(c, &ref) == 1)
        if (++steps > limit) return false;
    // The result is dropped here and in the calls below: damage may make each of them succeed or
    // fail, and what matters is that they return.
    checkIndexFile(c);
    IndexCursor::find(c, "05000", 5, &ref);
    IndexCursor::insert(c, "00001", 5, 1, true);
    IndexCursor::insert(c, "99999", 5, 2, false);
    IndexCursor::remove(c, "05000", 5, 0);
    IndexCursor::replace(c, "00001", 5, 1, "50000", 5, 3, true);
    // Walks once more from the start, because the changes just made were worked out from damaged
    // pages and may have affected the links between entries.
    steps = 0;
    IndexCursor::find(c, "", 0, &ref);
    while (IndexCursor::next(c, &ref) == 1)
        if (++steps > limit) return false;
    IndexCursor::close(c);
    return true;
}

TEST(IndexDamage, TruncatedFilesGiveErrors) {
    ScratchDir dir;
    dbtest::Library library;
    std::string path = dir.path("damaged.idx");
    std::vector<uint8_t> good = sampleFile(path, 64, 400);
    for (size_t length : {size_t(0), size_t(1), size_t(25), size_t(64), good.size() / 2,
                          good.size() - 64, good.size() - 1}) {
        // Written afresh from the good bytes for each length, since exercise may have changed the
        // file.
        dbtest::writeBytes(path, std::vector<uint8_t>(good.begin(), good.begin() + long(length)));
        EXPECT_TRUE(exercise(path, length)) << length;
    }
    // Pages gone that the header counts: the file does not open at all, so
    // its table rebuilds it rather than meeting the gap half way through.
    for (size_t length : {good.size() / 2, good.size() - 64, good.size() - 1}) {
        dbtest::writeBytes(path, std::vector<uint8_t>(good.begin(), good.begin() + long(length)));
        EXPECT_EQ(IndexFile::open(path.c_str()), nullptr) << length;
        EXPECT_EQ(IndexFile::lastError().reason, idx::TreeDamaged) << length;
    }
}

TEST(IndexDamage, FlippedBitsNeverCrashOrHang) {
    ScratchDir dir;
    dbtest::Library library;
    std::string path = dir.path("damaged.idx");
    for (int P : {38, 64, 512}) {
        std::vector<uint8_t> good = sampleFile(path, P, 300);
        // Seeded with the page size, so a failing round can be repeated with the same flips.
        std::mt19937 rng(static_cast<unsigned>(P));
        for (int round = 0; round < 400; ++round) {
            // Each round starts from the good bytes, so damage does not pile up and a failure
            // belongs to its own one to three flips.
            std::vector<uint8_t> bad = good;
            int flips = 1 + int(rng() % 3);
            for (int i = 0; i < flips; ++i) bad[rng() % bad.size()] ^= uint8_t(1u << (rng() % 8));
            dbtest::writeBytes(path, bad);
            ASSERT_TRUE(exercise(path, bad.size())) << "P " << P << " round " << round;
        }
        // A flip in the header is caught by the check word.
        std::vector<uint8_t> bad = good;
        // The exclusive or always changes the byte, and it is the only damage in this copy, so the
        // refusal to open can be put down to it.
        bad[7] ^= 0x10;
        dbtest::writeBytes(path, bad);
        EXPECT_EQ(IndexFile::open(path.c_str()), nullptr);
        EXPECT_EQ(IndexFile::lastError().reason, idx::BadCheckWord);
    }
}

}  // namespace
