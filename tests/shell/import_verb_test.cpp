// The import verb: the program's own layout and Retrosheet's daily files
// turned into the period's update file, record by record, with the refused
// rows told by row and nothing written on a dry run.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>

#include "shell/import_verb.h"
#include "store/league_files.h"
#include "store/league_records.h"
#include "ui/text.h"
#include "tests/shell/verb_fixture.h"
#include "update/update_record.h"

namespace {

using test_support::runVerbFunction;
using test_support::VerbRun;

// The tests write CSV and roster files into a temporary home, run the import verb there and
// compare its exit status, its messages and the records of the update file. Bytes read back by
// number are copied into an UpdateRecord and compared field by field. Bytes of any other size,
// such as the empty string for a record that does not exist, give a zeroed record, so the
// comparison fails on empty fields. Runs within one test share the home, so Ids and update files
// left by one run affect the next.
UpdateRecord record(const std::string& bytes) {
    UpdateRecord r{};
    if (bytes.size() == sizeof r) std::memcpy(&r, bytes.data(), sizeof r);
    return r;
}

// Fields are held as stored, with padding and leading zeros. In elig the flag at the index given
// by pos is set, counted from 0: pos "03" goes with "00010001010". After "-1", stats has five
// characters for at bats or innings, then two digits for each of the other nine counts in header
// order.
struct Expected {
    const char* name;
    const char* id;
    const char* league;
    const char* team;
    const char* pos;
    const char* elig;
    const char* stats;
};

// The checks do not stop at the first difference, so one run shows every field that is wrong.
void expectRecord(const UpdateRecord& r, const Expected& e) {
    EXPECT_STREQ(r.Name, e.name);
    EXPECT_STREQ(r.Id, e.id);
    EXPECT_STREQ(r.Ml_league, e.league);
    EXPECT_STREQ(r.Ml_team, e.team);
    EXPECT_STREQ(r.Ml_pos, e.pos);
    EXPECT_STREQ(r.Elig_pos, e.elig);
    EXPECT_STREQ(r.Stats, e.stats);
}

// One column serves hitters and pitchers alike, and the row's position decides how it is read: the
// first count is at bats for SS but innings for P.
const char* const kOwnHeader =
    "Id,Name,League,Team,Position,AB/IP,H/HA,2B/ER,3B/W,HR/L,RBI/SV,R/RA,SB/SHO,BB/BBA,SO/K\n";

// Here batting and pitching have columns of their own, ten each after the four that identify the
// row. P_OUT counts outs, not innings.
const char* const kDailyHeader =
    "\"GAME_ID\",\"GAME_DT\",\"TEAM_ID\",\"PLAYER_ID\",\"B_AB\",\"B_H\",\"B_2B\",\"B_3B\",\"B_HR\","
    "\"B_RBI\",\"B_R\",\"B_SB\",\"B_BB\",\"B_SO\",\"P_OUT\",\"P_H\",\"P_ER\",\"P_W\",\"P_L\","
    "\"P_SV\",\"P_R\",\"P_SHO\",\"P_BB\",\"P_SO\"\n";

class ImportVerbTest : public ::testing::Test {
protected:
    // The arguments come by value, so the home can be appended without changing the caller's list.
    VerbRun import(std::vector<std::string> arguments) {
        arguments.push_back("--home");
        arguments.push_back(home.home());
        return runVerbFunction(runImportVerb, arguments);
    }
    // Record numbers start at 1. A number past the last record gives an empty string, which the
    // tests use to prove that a file ends there.
    std::string upd(const char* name, int number) const {
        return test_support::updateRecordBytes((home.path() / "update" / name).string(), number);
    }
    test_support::VerbHome home;
};

TEST_F(ImportVerbTest, TheProgramsOwnLayoutBecomesOneRecordPerPlayer) {
    home.write("week.csv", std::string(kOwnHeader) +
                               "100001,\"Ripken, Cal\",AL,BAL,SS,25,8,2,0,1,5,4,0,3,2\n"
                               "100002,smith john,1,00,P,6.2,5,2,1,0,0,2,0,1,7\n"
                               // A second row of the same player adds up.
                               "100001,\"Ripken, Cal\",AL,BAL,SS,4,1,0,0,0,0,0,0,0,1\n");
    // The date is MMDDYY and also names the output file, u040493.upd.
    const VerbRun run = import({"week.csv", "--date", "040493"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("u040493.upd: 2 players from 3 rows"), std::string::npos) << run.out;
    // The two rows add up to 25 + 4 = 29 at bats, 8 + 1 = 9 hits and 2 + 1 = 3 strikeouts. AL and
    // BAL are stored as "1" and "00", the same values the second player's row gives directly.
    expectRecord(record(upd("u040493.upd", 1)),
                 {"RIPKEN, CAL       ", "100001", "1", "00", "03", "00010001010",
                  "-102900090200010504000303"});
    // The name is put in capitals and filled with blanks to 18 characters. Innings keep their
    // point: 6.2 becomes "006.2".
    expectRecord(record(upd("u040493.upd", 2)),
                 {"SMITH JOHN        ", "100002", "1", "00", "06", "00000010001",
                  "-1006.2050201000002000107"});
    // No third record exists, so the repeated row was merged and not written separately.
    EXPECT_EQ(upd("u040493.upd", 3), "");
}

TEST_F(ImportVerbTest, RetrosheetDailyRowsOfTheWeekAreSummedWithRosterNamesAndKeptIds) {
    home.write("CAL1993.ROS", "salmt001,Salmon,Tim,R,R,CAL,OF\nlangm001,Langston,Mark,L,L,CAL,P\n");
    home.write("daily.csv",
               std::string(kDailyHeader) +
                   "\"CAL199304040\",\"19930404\",\"CAL\",\"salmt001\",4,2,1,0,1,2,1,0,0,1,0,0,0,0,0,0,0,0,0,0\n"
                   "\"CAL199304100\",\"19930410\",\"CAL\",\"salmt001\",3,1,0,0,0,0,0,1,1,0,0,0,0,0,0,0,0,0,0,0\n"
                   "\"CAL199304050\",\"19930405\",\"CAL\",\"langm001\",1,0,0,0,0,0,0,0,0,1,20,5,2,1,0,0,2,0,1,6\n"
                   // The next week and the one before are passed over.
                   "\"CAL199304110\",\"19930411\",\"CAL\",\"langm001\",0,0,0,0,0,0,0,0,0,0,27,5,2,1,0,0,2,0,1,6\n"
                   "\"CAL199304030\",\"19930403\",\"CAL\",\"langm001\",0,0,0,0,0,0,0,0,0,0,27,5,2,1,0,0,2,0,1,6\n");
    // The period runs from April 4 to April 10, both included. Salmon's two rows lie on those two
    // days, while the rows of April 3 and April 11 lie just outside.
    VerbRun run = import({"daily.csv", "--roster", "CAL1993.ROS", "--date", "040493"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("2 rows of other days passed over"), std::string::npos) << run.out;
    // CAL is the Angels' franchise, LAA (07) in the shipped mlteams.db.
    expectRecord(record(upd("u040493.upd", 1)),
                 {"LANGSTON, MARK    ", "100000", "1", "07", "06", "00000010001",
                  "-1006.2050201000002000106"});
    // At bats are 4 + 3 = 7 and hits 2 + 1 = 3. Langston comes before Salmon, although his row
    // follows Salmon's in the input; his 20 outs become 6.2 innings, and his own at bat is left
    // out because he is stored as a pitcher.
    expectRecord(record(upd("u040493.upd", 2)),
                 {"SALMON, TIM       ", "100001", "1", "07", "04", "00001000010",
                  "-100700030100010201010101"});
    // This file carries the numbering from one run to the next; without it a player's Id could
    // change from week to week.
    EXPECT_EQ(home.read("retroids.csv").find("langm001,100000\nsalmt001,100001\n") != std::string::npos,
              true) << home.read("retroids.csv");

    // The next week: known players keep their Ids, a new one gets the next.
    home.write("CAL1993.ROS", home.read("CAL1993.ROS") + "finlc001,Finley,Chuck,L,L,CAL,P\n");
    home.write("daily2.csv",
               std::string(kDailyHeader) +
                   "\"CAL199304110\",\"19930411\",\"CAL\",\"salmt001\",4,2,1,0,1,2,1,0,0,1,0,0,0,0,0,0,0,0,0,0\n"
                   "\"CAL199304120\",\"19930412\",\"CAL\",\"finlc001\",0,0,0,0,0,0,0,0,0,0,9,1,0,1,0,0,0,0,0,3\n");
    run = import({"daily2.csv", "--roster", "CAL1993.ROS", "--date", "041193"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Salmon is now the first record but keeps 100001. The records stand in order of Id, not of
    // name, so Finley follows him.
    EXPECT_STREQ(record(upd("u041193.upd", 1)).Id, "100001");
    // Nine outs make 3.0 innings. The new player's Id is one above the highest already given out.
    expectRecord(record(upd("u041193.upd", 2)),
                 {"FINLEY, CHUCK     ", "100002", "1", "07", "06", "00000010001",
                  "-1003.0010001000000000003"});
}

TEST_F(ImportVerbTest, RetrosheetClubsOfEveryEraFindTheirFranchisesProfessionalTeam) {
    struct Club {
        const char* code;
        const char* today;  // team number in the shipped mlteams.db
        const char* then;   // in a home whose Angels are CAL and Nationals MON
    };
    // Codes that look alike can belong to different franchises: WS1, WS2 and WAS lead to 08, 13
    // and 29. Others share one number, as CAL and ANA do.
    const Club clubs[] = {
        {"CAL", "07", "07"}, {"ANA", "07", "07"}, {"FLO", "21", "21"}, {"MON", "29", "29"},
        {"WAS", "29", "29"}, {"ML4", "22", "22"}, {"WS2", "13", "13"}, {"WS1", "08", "08"},
        {"KCA", "06", "06"}, {"TBA", "12", "12"}, {"OAK", "10", "10"}, {"BRO", "20", "20"},
        {"NY1", "27", "27"}, {"SLN", "28", "28"}, {"CHA", "02", "02"}, {"NYA", "09", "09"},
    };
    // Each club gets one invented player whose last name is the club code, so the record found
    // later tells which club it came from.
    std::string roster, daily = kDailyHeader;
    for (const Club& c : clubs) {
        std::string id = std::string("x") + c.code + "01";
        // The cast is needed because tolower is undefined for negative char values.
        for (char& ch : id) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        roster += id + "," + c.code + ",Club,R,R," + c.code + ",OF\n";
        // A single at bat and 19 zeros fill the 20 count columns.
        daily += std::string("\"X\",\"19930405\",\"") + c.code + "\",\"" + id +
                 "\",1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n";
    }
    home.write("ALL.ROS", roster);
    home.write("daily.csv", daily);
    // Every club's player, by name, from an update file.
    auto teams = [&](const char* name) {
        std::map<std::string, std::string> found;
        // The loop needs no count of records, since the first empty result marks the end of the
        // file.
        for (int n = 1; !upd(name, n).empty(); ++n) {
            const UpdateRecord r = record(upd(name, n));
            // The first three characters of the name are the club code, which makes it the key for
            // looking up the stored team.
            found[std::string(r.Name).substr(0, 3)] = r.Ml_team;
        }
        return found;
    };
    VerbRun run = import({"daily.csv", "--roster", "ALL.ROS", "--date", "040493"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::map<std::string, std::string> found = teams("u040493.upd");
    for (const Club& c : clubs) EXPECT_EQ(found[c.code], c.today) << c.code;

    // A home with the clubs of 1993: the exact names are taken first, and
    // the franchise's other eras reach them too.
    for (const auto& [number, abbreviation] : {std::pair{"07", "CAL"}, std::pair{"29", "MON"}}) {
        ProTeam pro;
        // The number is set before the load because it selects the team. The team is then saved
        // whole with only its abbreviation changed.
        copyText(pro.number, number);
        ASSERT_EQ(loadProTeam(pro), 0);
        copyText(pro.abbreviation, abbreviation);
        ASSERT_EQ(saveProTeam(pro), 0);
    }
    // A second date is needed because the first run has already written u040493.upd, and an
    // existing update file is refused.
    run = import({"daily.csv", "--roster", "ALL.ROS", "--date", "041193"});
    ASSERT_EQ(run.status, 1) << run.err;  // the rows are of the week before
    // The rows move to April 11, the first day of the new period. The search ends because the
    // replacement does not contain the old date.
    home.write("daily.csv", [&] {
        std::string text = daily;
        for (std::size_t at; (at = text.find("19930405")) != std::string::npos;)
            text.replace(at, 8, "19930411");
        return text;
    }());
    run = import({"daily.csv", "--roster", "ALL.ROS", "--date", "041193"});
    ASSERT_EQ(run.status, 0) << run.err;
    found = teams("u041193.upd");
    // The expected numbers are the same as before: changing a team's abbreviation must not send
    // any era's code to another team.
    for (const Club& c : clubs) EXPECT_EQ(found[c.code], c.then) << c.code;
}

TEST_F(ImportVerbTest, RefusedRowsAreToldByRowAndTheOthersWritten) {
    // Rows are counted with the header as row 1. Row 3 is valid by itself, but with row 4 the at
    // bats reach 60 + 40 = 100, so the message names row 4. In 6.3 the digit after the point
    // counts thirds and may not exceed 2.
    home.write("week.csv", std::string(kOwnHeader) +
                               "100001,\"GOOD, ONE\",0,00,1B,1,1,0,0,0,0,0,0,0,0\n"  // row 2
                               "100002,\"BIG, HITTER\",0,00,OF,60,0,0,0,0,0,0,0,0,0\n"
                               "100002,\"BIG, HITTER\",0,00,OF,40,0,0,0,0,0,0,0,0,0\n"  // row 4
                               "100003,\"NO, CLUB\",0,ZZZ,OF,1,0,0,0,0,0,0,0,0,0\n"
                               "100004,\"BAD, THIRDS\",0,00,P,6.3,0,0,0,0,0,0,0,0,0\n"
                               "12345,\"SHORT, ID\",0,00,OF,1,0,0,0,0,0,0,0,0,0\n"
                               "100005,\"NO, POSITION\",0,00,XX,1,0,0,0,0,0,0,0,0,0\n");
    // The roster holds only known001, so each daily row fails for one reason: an unknown club, an
    // unlisted player or a date of seven digits.
    home.write("ROS", "known001,Known,Guy,R,R,CAL,OF\n");
    home.write("daily.csv",
               std::string(kDailyHeader) +
                   "\"X\",\"19930405\",\"XYZ\",\"known001\",1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"
                   "\"X\",\"19930405\",\"CAL\",\"nobod001\",1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"
                   "\"X\",\"1993045\",\"CAL\",\"known001\",1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n");
    // Both layouts go into one run, and the errors of both files must be reported together.
    const VerbRun run = import({"week.csv", "daily.csv", "--roster", "ROS", "--date", "040493"});
    // Refused rows give status 1 even though the update file is written with what remains.
    EXPECT_EQ(run.status, 1);
    const struct {
        const char* where;
        const char* what;
    } cases[] = {
        {"week.csv:4:", "Id 100002: at bats come to 100 for the week; counts above 99 are refused"},
        {"week.csv:5:", "Id 100003: team 'ZZZ' is no professional team of mlteams.db"},
        {"week.csv:6:", "Id 100004: innings '6.3' is not a count"},
        {"week.csv:7:", "Id '12345' is not 6 digits"},
        {"week.csv:8:", "Id 100005: position 'XX' is not a position"},
        {"daily.csv:2:", "club XYZ is not in the Retrosheet club table"},
        {"daily.csv:3:", "player nobod001 is in no roster file"},
        {"daily.csv:4:", "GAME_DT '1993045' is not a date YYYYMMDD"},
    };
    // The place and the text are searched as one string, so a right message under a wrong row
    // number fails.
    for (const auto& c : cases)
        EXPECT_NE(run.err.find(std::string(c.where) + " " + c.what), std::string::npos)
            << c.where << "\n" << run.err;
    // The first player is written although refused rows follow. The hitter is dropped as a whole,
    // including row 3, so no partial week is stored.
    EXPECT_STREQ(record(upd("u040493.upd", 1)).Id, "100001");
    EXPECT_EQ(upd("u040493.upd", 2), "");  // the refused hitter is not written
}

TEST_F(ImportVerbTest, ADryRunWritesNothingAndAnExistingFileIsNeverReplaced) {
    home.write("CAL1993.ROS", "salmt001,Salmon,Tim,R,R,CAL,OF\n");
    home.write("daily.csv", std::string(kDailyHeader) +
                                "\"X\",\"19930405\",\"CAL\",\"salmt001\",1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n");
    // The report still counts the new player, but neither the update file nor the Id list may
    // appear on disk.
    VerbRun run = import({"daily.csv", "--roster", "CAL1993.ROS", "--date", "040493", "--dry-run"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("1 new Retrosheet player numbered"), std::string::npos) << run.out;
    EXPECT_FALSE(home.exists("update/u040493.upd"));
    EXPECT_FALSE(home.exists("retroids.csv"));

    home.write("update/u040493.upd", "kept");
    run = import({"daily.csv", "--roster", "CAL1993.ROS", "--date", "040493"});
    // Status 2 stands for a run that is refused as a whole, here because the output exists; status
    // 1 is used for faults in the input files.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(home.read("update/u040493.upd"), "kept");
    // The refused run must not record a new Id either, or the list would name a player whose
    // record was never written.
    EXPECT_FALSE(home.exists("retroids.csv"));

    // The existing update file is still in place, yet the missing roster is what gets reported, so
    // that check comes first.
    run = import({"daily.csv", "--date", "040493"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("daily.csv: Retrosheet files need their roster files (--roster)"),
              std::string::npos) << run.err;
    // The month would be 13.
    EXPECT_EQ(import({"daily.csv", "--date", "133093"}).status, 2) << "no such date";
    EXPECT_EQ(import({"daily.csv"}).status, 2) << "no date";

    // A period starts on a Sunday; a Tuesday would never meet a transaction.
    run = import({"daily.csv", "--roster", "CAL1993.ROS", "--date", "040693"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("is not a Sunday"), std::string::npos) << run.err;
    // The message also offers the Sunday that starts the week of the given day: April 4 for
    // Tuesday, April 6.
    EXPECT_NE(run.err.find("040493"), std::string::npos) << run.err;
    EXPECT_FALSE(home.exists("update/u040693.upd"));
}

}  // namespace
