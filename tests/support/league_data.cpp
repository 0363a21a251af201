#include "tests/support/league_data.h"

#include <gtest/gtest.h>

#include "db/record_file.h"
#include "ui/text.h"

namespace test_support {

void writeRecordFile(const char* name, uint16_t length,
                     const std::vector<std::vector<uint8_t>>& records) {
    ASSERT_EQ(db::RecordFile::create(name, length), 0);
    db::RecordFile f;
    ASSERT_EQ(db::RecordFile::open(name, f), 0);
    for (const auto& r : records) {
        int32_t n = 0;
        ASSERT_EQ(db::RecordFile::addRecord(f, n, r.data()), 0);
    }
    ASSERT_EQ(db::RecordFile::close(f), 0);
}

PlayerRecord makePlayerRecord(const PlayerFields& fields) {
    PlayerRecord p{};
    copyText(p.Name, fields.name);
    copyText(p.Id, fields.id);
    copyText(p.Ml_league, fields.mlLeague);
    copyText(p.Ml_team, fields.mlTeam);
    copyText(p.Ml_pos, fields.mlPos);
    copyText(p.Elig_pos, fields.eligPos);
    copyText(p.Fl_team, fields.flTeam);
    copyText(p.Fl_pos, fields.flPos);
    copyText(p.Status, fields.status);
    copyText(p.Salary, fields.salary);
    copyText(p.Fa_year, fields.faYear);
    copyText(p.Lt_contract, fields.ltContract);
    for (auto& slot : p.Period) copyText(slot, fields.period);
    return p;
}

}  // namespace test_support
