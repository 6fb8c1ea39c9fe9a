// Data-quality checks: each rule on a record that breaks it and on one that
// just passes.
#include "analysis/quality.h"

#include <gtest/gtest.h>

#include "rows.h"

using namespace brodex;
using namespace brodex::analysis;
using testrows::Value;

namespace {

// One scenario: changes applied to the sound record of one kind of file, and the findings
// checkRecords must return, in that order, each as a rule and a field.
struct Case {
    const char* name;
    bool analysis;
    std::initializer_list<Value> record;
    std::vector<std::pair<Rule, const char*>> expected;  // rule, field
};

// A sound tray and a sound hatch, changed field by field below.
std::vector<Value> soundTray() {
    // Every egg in the tray is accounted for: 12 infertile, 8 dead, 2 pipped, 1 cull, 1 cracked, 1
    // contaminated and 125 chicks make 150. Setting, candling and hatch fall on 1, 10 and 22
    // March.
    return {{"SETDATE", "20050301"}, {"CANDATE", "20050310"}, {"HDATE", "20050322"}, {"EGGSET", "150"},
            {"INFERT", "12"},        {"DEADEM1", "3"},        {"DEADEM2", "1"},      {"DEADEM3", "4"},
            {"PIPEDUH", "2"},        {"CULCHICK", "1"},       {"CRACKS1", "1"},      {"CONTAMI", "1"},
            {"CHICKH", "125"}};
}
std::vector<Value> soundHatch() {
    // Sitting exactly on the limits: 900 fertile equals 45+15+840, and 840 chicks equal 40+800.
    // One more dead or one more cull therefore breaks a rule. Incubation is 21 days.
    return {{"SETDATE", "20050301"}, {"HDATE", "20050322"}, {"EGGSET", "1000"}, {"INFERT", "100"},  {"UNHATCH", "45"},
            {"DEADOT", "15"},        {"CHICKH", "840"},     {"CHICKSQ", "40"},  {"CHICKSEL", "800"}};
}

// Builds a one-row array from the sound record, then writes the changes over it, so a later value
// for a field replaces the earlier one. Numeric fields go through setNumber; any other field,
// including dates and the eight blanks of an empty date, is written raw.
std::vector<Finding> check(bool analysis, std::initializer_list<Value> changes) {
    RecordArray a = testrows::make(analysis ? ANALDATAFILESTRUCT() : COMDATAFILESTRUCT());
    const uint32_t r = a.appendBlank();
    auto put = [&](const Value& v) {
        const int f = a.layout().fieldIndex(v.first);
        if (a.layout().type(f) == 'N')
            a.setNumber(r, f, std::stoll(v.second));
        else
            a.setRaw(r, f, v.second);
    };
    for (const Value& v : analysis ? soundTray() : soundHatch()) put(v);
    for (const Value& v : changes) put(v);
    return checkRecords(a);
}

}  // namespace

TEST(Quality, EachRuleOnARecordThatBreaksItAndOneThatDoesNot) {
    // Cases come in pairs on either side of a limit. 49 eggs is a small tray and 50 is not.
    // Counted from setting on 1 March, 19 and 24 days are flagged and 20 and 23 are not. Candling
    // on the hatch day still passes.
    const Case cases[] = {
        {"sound tray", true, {}, {}},
        {"sound hatch", false, {}, {}},
        {"tray one egg short", true, {{"CHICKH", "124"}}, {{Rule::TrayNotAccounted, "EGGSET"}}},
        {"tray one egg over", true, {{"SMENDUP", "1"}}, {{Rule::TrayNotAccounted, "EGGSET"}}},
        {"tray of 49 eggs", true, {{"EGGSET", "49"}, {"INFERT", "0"}, {"CHICKH", "36"}}, {{Rule::SmallTray, "EGGSET"}}},
        {"tray of 50 eggs", true, {{"EGGSET", "50"}, {"INFERT", "0"}, {"CHICKH", "37"}}, {}},
        {"infertile over set",
         false,
         {{"INFERT", "1001"}, {"UNHATCH", "0"}, {"DEADOT", "0"}, {"CHICKH", "0"}, {"CHICKSQ", "0"}, {"CHICKSEL", "0"}},
         {{Rule::InfertOverSet, "INFERT"}}},
        {"infertile equal to set",
         false,
         {{"INFERT", "1000"}, {"UNHATCH", "0"}, {"DEADOT", "0"}, {"CHICKH", "0"}, {"CHICKSQ", "0"}, {"CHICKSEL", "0"}},
         {}},
        {"dead and chicks over fertile", false, {{"DEADOT", "16"}}, {{Rule::PartsOverFertile, "CHICKH"}}},
        {"saleable and culls over chicks", false, {{"CHICKSQ", "41"}}, {{Rule::ChicksOverHatched, "CHICKSEL"}}},
        {"negative count", false, {{"DEADOT", "-1"}}, {{Rule::NegativeCount, "DEADOT"}}},
        {"hatch before setting", false, {{"HDATE", "20050228"}}, {{Rule::HatchBeforeSet, "HDATE"}}},
        {"19 days", false, {{"HDATE", "20050320"}}, {{Rule::UnusualIncubation, "HDATE"}}},
        {"20 days", false, {{"HDATE", "20050321"}}, {}},
        {"23 days", false, {{"HDATE", "20050324"}}, {}},
        {"24 days", true, {{"HDATE", "20050325"}}, {{Rule::UnusualIncubation, "HDATE"}}},
        {"no setting date", false, {{"SETDATE", "        "}, {"HDATE", "20040101"}}, {}},
        {"candling before setting", true, {{"CANDATE", "20050228"}}, {{Rule::CandlingOutside, "CANDATE"}}},
        {"candling after hatch", true, {{"CANDATE", "20050323"}}, {{Rule::CandlingOutside, "CANDATE"}}},
        {"candling on the hatch day", true, {{"CANDATE", "20050322"}}, {}},
        {"two rules at once",
         true,
         {{"CHICKH", "0"}, {"HDATE", "20050201"}},
         {{Rule::TrayNotAccounted, "EGGSET"}, {Rule::HatchBeforeSet, "HDATE"}}},
    };
    // A size mismatch stops that case, so the indexed comparisons below never read past either
    // vector.
    for (const Case& c : cases) {
        const std::vector<Finding> found = check(c.analysis, c.record);
        ASSERT_EQ(found.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].rule, c.expected[i].first) << c.name;
            EXPECT_EQ(found[i].field, QLatin1String(c.expected[i].second)) << c.name;
            // The lone blank-appended row is reported as record 1, its place in the array counted
            // from one.
            EXPECT_EQ(found[i].record, 1u) << c.name;
        }
    }
}

TEST(Quality, FindingsNameTheRecordNumberTheTableGaveTheRow) {
    RecordArray a = testrows::make(COMDATAFILESTRUCT());
    std::string rec(size_t(a.layout().recordLength()), ' ');
    // A row read from a table keeps the record number it came with (7), not its array position.
    a.appendRaw(rec.data(), 7);  // row 0 was record 7 of its table
    // CHICKH 5 with no eggs gives 5 chicks against 0 fertile: the first finding.
    a.setNumber(0, a.layout().fieldIndex("CHICKH"), 5);
    a.appendBlank();  // a row added since: its place in the array
    // Three infertile of zero set makes fertile -3. Together with the negative FLOCK, row 1 gives
    // the second and third findings.
    a.setNumber(1, a.layout().fieldIndex("INFERT"), 3);
    a.setNumber(1, a.layout().fieldIndex("FLOCK"), -2);
    const auto found = checkRecords(a);
    // One finding for row 0 and two for row 1, listed row by row.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(findingLine(found[0]),
              QString::fromUtf8("Kayıt 7, CHICKH: ölüler ile çıkan civciv toplamı (5) döllü yumurtadan (0) fazla"));
    // Row 1 breaks one rule only: dead and chicks are not weighed against a
    // fertile count that is already below zero.
    EXPECT_EQ(found[1].record, 2u);
    EXPECT_EQ(found[1].rule, Rule::InfertOverSet);
    EXPECT_EQ(found[2].record, 2u);
    EXPECT_EQ(found[2].rule, Rule::NegativeCount);
}
