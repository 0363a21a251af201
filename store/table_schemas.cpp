// The field lists, slot widths and index definitions of the season's
// tables (the layouts are drawn in store/table_records.h).
#include "store/tables.h"

namespace {

// Names, widths and the slots of FarmRecord correspond by position, so a field has to be added at
// the same place in all three. The closing null has no width: seven pointers here, six widths.
const char* const kFarmFields[] = {"Id", "Lname", "Fname", "Ml_team", "Ml_pos", "Fl_team", nullptr};
constexpr int kFarmWidths[] = {7, 19, 19, 3, 3, 3};
// Key fields are listed from the most to the least significant. An IndexDefinition has four key
// places including the null, so an index can have at most three fields.
const IndexDefinition kFarmIndexes[] = {
    {"Id,U", {"Id", nullptr}},
    {"Ml_team", {"Ml_team", "Ml_pos", "Lname", nullptr}},
    {"Fl_team", {"Fl_team", nullptr}},
};

// The period names must stay in number order, because Period01 to Period35 map by position to
// Period[0] to Period[34].
const char* const kPlayerFields[] = {
    "Name", "Id", "Ml_league", "Ml_team", "Ml_pos", "Elig_pos", "Fl_team", "Fl_pos", "Status",
    "Salary", "Fa_year", "Lt_contract",
    "Period01",
    "Period02",
    "Period03",
    "Period04",
    "Period05",
    "Period06",
    "Period07",
    "Period08",
    "Period09",
    "Period10",
    "Period11",
    "Period12",
    "Period13",
    "Period14",
    "Period15",
    "Period16",
    "Period17",
    "Period18",
    "Period19",
    "Period20",
    "Period21",
    "Period22",
    "Period23",
    "Period24",
    "Period25",
    "Period26",
    "Period27",
    "Period28",
    "Period29",
    "Period30",
    "Period31",
    "Period32",
    "Period33",
    "Period34",
    "Period35",
    nullptr};
// The first twelve widths add up to 66, the offset of Period[0]; 35 slots of 26 add 910, giving
// the record's 976 bytes.
constexpr int kPlayerWidths[] = {19, 7, 2, 3, 3, 12, 3, 3, 2, 7, 3, 2,
    26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26,
    26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26};
// The index called Name sorts by Ml_team and Ml_pos before Name, so a search by name needs the
// other two values as well.
const IndexDefinition kPlayerIndexes[] = {
    {"Id,U", {"Id", nullptr}},
    {"Ml_team", {"Ml_team", nullptr}},
    {"Fl_team", {"Fl_team", nullptr}},
    {"Name", {"Ml_team", "Ml_pos", "Name", nullptr}},
    {"Status", {"Status", "Ml_pos", nullptr}},
};

const char* const kStatsFields[] = {"Period", "Fl_team", "Pos", "v", "Points", "Cat", "Date", nullptr};
constexpr int kStatsWidths[] = {3, 3, 3, 11, 11, 3, 7};
// Index names do not tell their keys: Date sorts by Fl_team, Period and Cat, and Cat begins with
// Period. Check the key list before choosing keys for statsBlock.
const IndexDefinition kStatsIndexes[] = {
    {"Period", {"Period", nullptr}},
    {"Cat", {"Period", "Pos", "Cat", nullptr}},
    {"Fl_team", {"Fl_team", "Period", nullptr}},
    {"Date", {"Fl_team", "Period", "Cat", nullptr}},
};

const char* const kTransFields[] = {"Date", "Fl_team", "Player_id", "Fl_pos", "Cost", "Paid", "Type",
                                    "Trade_team", nullptr};
constexpr int kTransWidths[] = {7, 3, 7, 3, 6, 6, 2, 3};
const IndexDefinition kTransIndexes[] = {
    {"Date", {"Date", nullptr}},
    {"Type", {"Type", nullptr}},
    {"Fl_team", {"Fl_team", nullptr}},
    {"Print", {"Fl_team", "Player_id", "Date", nullptr}},
};

const char* const kNotesFields[] = {"date", "flag", "text01", "text02", "text03", "text04", "text05", "text06", "text07", "text08", "text09", "text10", "text11", "text12", "text13", "text14", "text15", "text16", "text17", "text18", nullptr};
const IndexDefinition kNotesIndexes[] = {
    {"Reminder", {"flag", nullptr}},
};

// The array length is deduced at compile time. It is applied to the widths rather than the field
// names, whose closing null would make the count one too high.
template <typename T, int N> constexpr int countOf(const T (&)[N]) { return N; }

}  // namespace

const TableSchema kFarmSchema = {"farm", "Farm", kFarmFields, kFarmWidths, countOf(kFarmWidths),
                                 kFarmIndexes, countOf(kFarmIndexes), 512};
const TableSchema kPlayerSchema = {"player", "Player", kPlayerFields, kPlayerWidths,
                                   countOf(kPlayerWidths), kPlayerIndexes,
                                   countOf(kPlayerIndexes), 512};
const TableSchema kStatsSchema = {"stats", "Stats", kStatsFields, kStatsWidths, countOf(kStatsWidths),
                                  kStatsIndexes, countOf(kStatsIndexes), 512};
const TableSchema kTransSchema = {"trans", "Trans", kTransFields, kTransWidths, countOf(kTransWidths),
                                  kTransIndexes, countOf(kTransIndexes), 512};
// With no widths to count, the 20 is written out: date, flag and text01 to text18. It must change
// together with kNotesFields.
const TableSchema kNotesSchema = {"notes", nullptr, kNotesFields, nullptr, 20, kNotesIndexes,
                                  countOf(kNotesIndexes), 0};

static_assert(sizeof(kPlayerWidths) / sizeof(int) == 47 && sizeof(kPlayerFields) / sizeof(char*) == 48);
// Twenty names and the null, matching the count given in kNotesSchema.
static_assert(sizeof(kNotesFields) / sizeof(char*) == 21);

namespace {
// The records hold only char arrays and so have no padding, which lets the widths add up exactly
// to sizeof. A width changed on one side alone stops the build, but two swapped widths keep the
// sum and pass.
constexpr int widthSum(const int* widths, int count) {
    int sum = 0;
    for (int i = 0; i < count; ++i) sum += widths[i];
    return sum;
}
static_assert(widthSum(kPlayerWidths, 47) == sizeof(PlayerRecord));
static_assert(widthSum(kStatsWidths, 7) == sizeof(StatsRecord));
static_assert(widthSum(kTransWidths, 8) == sizeof(TransRecord));
static_assert(widthSum(kFarmWidths, 6) == sizeof(FarmRecord));
}  // namespace
