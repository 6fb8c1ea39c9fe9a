// Grouped results: keys, sums, measures of the summed counts, Wilson intervals.
#include "analysis/grouping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "analysis/groupindex.h"
#include "analysis/rowgroups.h"
#include "analysis/summary.h"
#include "rows.h"

using namespace brodex;
using namespace brodex::analysis;
using testrows::add;

namespace {

// Parses a key list for a test and records a failed parse as a test failure that carries the
// parser's problem text; k is returned as parseKeys left it, so the calling test keeps running
// either way.
std::vector<Key> keys(const char* text) {
    std::vector<Key> k;
    QString problem;
    EXPECT_TRUE(parseKeys(QString::fromUtf8(text), k, &problem)) << problem.toStdString();
    return k;
}

// Turns each rate into its formatted text, so a whole row of measures can be compared as one
// vector of strings, leading spaces included (" 93.3" fills five places, as "  0.0" does).
std::vector<std::string> texts(const std::vector<Rate>& rates) {
    std::vector<std::string> out;
    for (const Rate& r : rates) out.push_back(r.value.text());
    return out;
}

// Five rows in the general layout. Two ÇİFTLİK rows are summed into one group. The farm names use
// Turkish letters that sort apart from their Latin look-alikes. One row has no date and only zero
// counts, and the date 1 January 2005 falls in an ISO week of 2004.
RecordArray generalFile() {
    RecordArray a = testrows::make(COMDATAFILESTRUCT());
    add(a, {{"FARM", "ÇİFTLİK"},
            {"HDATE", "20040315"},
            {"EGGSET", "1000"},
            {"INFERT", "100"},
            {"UNHATCH", "45"},
            {"DEADOT", "15"},
            {"CHICKH", "840"},
            {"CHICKSQ", "10"},
            {"CHICKSEL", "800"}});
    // IŞIK gives the second measured group: 57 fertile of 80 set (71.3), 45 chicks of 57 fertile
    // (78.9), and 45 of 80 set (56.25, shown as 56.3).
    add(a, {{"FARM", "IŞIK"},
            {"HDATE", "20040320"},
            {"EGGSET", "80"},
            {"INFERT", "23"},
            {"UNHATCH", "5"},
            {"DEADOT", "2"},
            {"CHICKH", "45"}});
    // Dated 2005, so by month or week this row forms a group apart from the first ÇİFTLİK row,
    // while by farm its 500 eggs and 300 chicks add to that row's sums.
    add(a, {{"FARM", "ÇİFTLİK"}, {"HDATE", "20050101"}, {"EGGSET", "500"}, {"CHICKH", "300"}});
    // A blank date and a zero count: by date this row becomes the group with the empty key, and by
    // farm it becomes the all-zero group.
    add(a, {{"FARM", "CAN"}, {"EGGSET", "0"}});
    // Dated 1 January 2004, a Thursday, so it falls in week 1 of 2004 and in the month 2004-01.
    add(a, {{"FARM", "İNCE"}, {"HDATE", "20040101"}, {"EGGSET", "10"}, {"CHICKH", "5"}});
    return a;
}

}  // namespace

// Key names are matched regardless of case and surrounding spaces, as " Flock , week" shows.
TEST(Grouping, KeysAreParsedAndCheckedAgainstTheKindOfFile) {
    EXPECT_EQ(keys("farm"), std::vector<Key>{Key::Farm});
    EXPECT_EQ(keys(" Flock , week"), (std::vector<Key>{Key::Flock, Key::Week}));
    std::vector<Key> k;
    QString problem;
    // Each of these must be refused: an empty list, a key given twice, an unknown name and the
    // five-name list. k and problem are reused in every pass, so only the verdict is checked.
    for (const char* bad : {"", "farm,farm", "colour", "farm,flock,setter,hatcher,week"})
        EXPECT_FALSE(parseKeys(QString::fromUtf8(bad), k, &problem)) << bad;
    // A key can parse and still have no field in a kind of file: a general file has no flock age,
    // and the problem names the missing field in upper case.
    EXPECT_FALSE(keysFitKind(keys("farm,flockage"), Kind::General, &problem));
    EXPECT_TRUE(problem.contains(QStringLiteral("FLOCKAGE")));
    // A null problem pointer is accepted, and the answer is still false.
    EXPECT_FALSE(keysFitKind(keys("eggage"), Kind::General, nullptr));
    EXPECT_TRUE(keysFitKind(keys("hybrid,flockage,eggage,month"), Kind::Analysis, nullptr));
    // One key can read different fields by kind of file: the hybrid key reads HYBCODE in a general
    // file and FMBREED in an analysis file.
    EXPECT_STREQ(keyField(Key::Hybrid, Kind::General), "HYBCODE");
    EXPECT_STREQ(keyField(Key::Hybrid, Kind::Analysis), "FMBREED");
}

// Intervals are given in percent. Each case has k successes of n: 5 of 10 lies symmetric about 50,
// 0 of 10 starts exactly at 0 and 10 of 10 ends exactly at 100. 1140 of 1500 is the interval that
// the summary CSV shows as 73.8 to 78.1.
TEST(Grouping, WilsonIntervalsOfKnownCases) {
    struct Case {
        int64_t k, n;
        double lower, upper;
    };
    // Textbook values and the hand-worked ones of the file below.
    const Case cases[] = {
        {0, 10, 0.0, 27.753280},        {5, 10, 23.659309, 76.340691},
        {10, 10, 72.246720, 100.0},     {1140, 1500, 73.774026, 78.093143},
        {45, 57, 66.713879, 87.525452},
    };
    for (const Case& c : cases) {
        const auto ci = wilson(c.k, c.n);
        ASSERT_TRUE(ci) << c.k << "/" << c.n;
        EXPECT_NEAR(ci->lower, c.lower, 1e-5) << c.k << "/" << c.n;
        EXPECT_NEAR(ci->upper, c.upper, 1e-5) << c.k << "/" << c.n;
    }
    // When no proportion exists (n is zero, k exceeds n, or k is negative), wilson returns an
    // empty result rather than an interval.
    EXPECT_FALSE(wilson(0, 0));
    EXPECT_FALSE(wilson(11, 10));  // contradicting counts: no interval
    EXPECT_FALSE(wilson(-1, 10));
}

// Each measure is a ratio of the group's summed counts, not a mean of the rows' ratios.
TEST(Grouping, GeneralFileByFarmSumsCountsAndMeasuresTheSums) {
    const Grouping g = groupRecords(generalFile(), keys("farm"));
    // Five rows give four groups, because the two ÇİFTLİK rows merge.
    ASSERT_EQ(g.groups.size(), 4u);
    // Turkish order: C, Ç, I, İ.
    const char* order[] = {"CAN", "ÇİFTLİK", "IŞIK", "İNCE"};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(g.groups[i].key[0].display(), QString::fromUtf8(order[i]));

    // Index 1 is ÇİFTLİK, following the order checked above.
    const Group& ciftlik = g.groups[1];
    EXPECT_EQ(ciftlik.records, 2u);
    // The sums follow the field order EGGSET, INFERT, UNHATCH, DEADOT, CHICKH, CHICKSQ, CHICKSEL.
    // Fields a row leaves blank add zero: 1000+500 eggs and 840+300 chicks. The measures then
    // divide by 1500 set or by 1400 fertile (93.3, 81.4, 3.2, 1.1, 76.0).
    EXPECT_EQ(ciftlik.sums, (std::vector<int64_t>{1500, 100, 45, 15, 1140, 10, 800}));
    // Ratios of the sums: hatchability 1140 of 1500 is 76.0, not the mean 72.0 of 84.0 and 60.0.
    EXPECT_EQ(texts(measuresOf(g.kind, ciftlik.sums)),
              (std::vector<std::string>{" 93.3", " 81.4", "  3.2", "  1.1", " 76.0"}));
    // IŞIK is index 2: 57 fertile of 80 set, and 5 and 2 of those 57 give 8.8 and 3.5.
    EXPECT_EQ(texts(measuresOf(g.kind, g.groups[2].sums)),
              (std::vector<std::string>{" 71.3", " 78.9", "  8.8", "  3.5", " 56.3"}));
    // A group of nothing but zeros measures 0.0 and has no interval.
    EXPECT_EQ(texts(measuresOf(g.kind, g.groups[0].sums)), (std::vector<std::string>(5, "  0.0")));
}

TEST(Grouping, PairsOfKeysWithIsoWeeksAcrossTheYearEnd) {
    // With keys in the order week, farm, groups sort by week first and by farm within a week. Two
    // farms in 2004-W12 stay apart.
    const Grouping g = groupRecords(generalFile(), keys("week,farm"), nullptr, true);
    std::vector<std::string> seen;
    for (const Group& grp : g.groups)
        seen.push_back((grp.key[0].display() + QLatin1Char('|') + grp.key[1].display()).toStdString() + "|" +
                       std::to_string(grp.records));
    // The empty date first; 1 January 2005 belongs to week 53 of 2004.
    EXPECT_EQ(seen, (std::vector<std::string>{"|CAN|1", "2004-W01|İNCE|1", "2004-W12|ÇİFTLİK|1", "2004-W12|IŞIK|1",
                                              "2004-W53|ÇİFTLİK|1"}));
    // rows holds the array positions of a group's members. The 2004-W12 ÇİFTLİK group is only the
    // first row, position 0.
    EXPECT_EQ(g.groups[2].rows, std::vector<uint32_t>{0});

    // By month there are four groups: the empty date, 2004-01, 2004-03 (ÇİFTLİK on the 15th and
    // IŞIK on the 20th) and 2005-01.
    const Grouping m = groupRecords(generalFile(), keys("month"));
    ASSERT_EQ(m.groups.size(), 4u);
    EXPECT_EQ(m.groups[2].key[0].display(), QStringLiteral("2004-03"));
    EXPECT_EQ(m.groups[2].records, 2u);

    // A chosen set of records.
    const std::vector<uint32_t> subset{1, 2};
    // Only rows 1 and 2 are grouped. That leaves IŞIK and the 2005 ÇİFTLİK row, and ÇİFTLİK,
    // sorting first, sums 500 eggs rather than 1500.
    const Grouping s = groupRecords(generalFile(), keys("farm"), &subset);
    ASSERT_EQ(s.groups.size(), 2u);
    EXPECT_EQ(s.groups[0].sums[0], 500);
}

TEST(Grouping, AnalysisTraysSummedPerFlockAge) {
    RecordArray a = testrows::make(ANALDATAFILESTRUCT());
    const std::initializer_list<testrows::Value> tray = {
        {"FLOCKAGE", "30"}, {"EGGSET", "150"}, {"INFERT", "12"}, {"DEADEM1", "3"}, {"DEADEM2", "1"}, {"DEADEM3", "4"},
        {"PIPEDUH", "2"},   {"CULCHICK", "1"}, {"CRACKS1", "1"}, {"CONTAMI", "1"}, {"CHICKH", "125"}};
    add(a, tray);
    add(a, tray);
    add(a, {{"FLOCKAGE", "45"}, {"EGGSET", "40"}, {"INFERT", "4"}, {"CHICKH", "30"}});
    const Grouping g = groupRecords(a, keys("flockage"));
    ASSERT_EQ(g.groups.size(), 2u);
    EXPECT_EQ(g.groups[0].key[0].number, 30);
    EXPECT_EQ(g.groups[0].sums, (std::vector<int64_t>{300, 24, 6, 2, 8, 4, 2, 2, 0, 2, 0, 0, 250}));
    // Failure columns, then efficiency: the same as one such tray.
    EXPECT_EQ(texts(measuresOf(g.kind, g.groups[0].sums)),
              (std::vector<std::string>{"  8.0", "  5.4", "  1.3", "  0.7", "  0.7", "  0.7", "  0.0", "  0.0", " 92.0",
                                        " 83.3", " 90.5", "  1.5", " 83.2", " -0.1"}));
    const auto rates = measuresOf(g.kind, g.groups[1].sums);
    EXPECT_EQ(rates[9].k, 30);  // hatchability: 30 of 40
    EXPECT_EQ(rates[9].n, 40);
    EXPECT_FALSE(rates[11].share);  // Açılma is no share of counts
}

TEST(Grouping, SummarySheetColumnsAndCsv) {
    const Sheet s = summarySheet(groupRecords(generalFile(), keys("farm")));
    const QString headings = s.headings.join(QLatin1Char(','));
    EXPECT_EQ(headings, QString::fromUtf8("FARM,KAYIT,EGGSET,INFERT,UNHATCH,DEADOT,CHICKH,CHICKSQ,CHICKSEL,"
                                          "Döllülük,Döllülük %95 alt,Döllülük %95 üst,"
                                          "Çıkış Gücü,Çıkış Gücü %95 alt,Çıkış Gücü %95 üst,"
                                          "Kabukaltı,Kabukaltı %95 alt,Kabukaltı %95 üst,"
                                          "Tepside Ölü,Tepside Ölü %95 alt,Tepside Ölü %95 üst,"
                                          "K.Randımanı,K.Randımanı %95 alt,K.Randımanı %95 üst"));
    const QStringList lines = QString::fromUtf8(toCsv(s)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 6);  // heading, four groups, the empty rest after the last CR LF
    EXPECT_EQ(lines[1], QStringLiteral("CAN,1,0,0,0,0,0,0,0,0.0,,,0.0,,,0.0,,,0.0,,,0.0,,"));
    EXPECT_EQ(lines[2], QString::fromUtf8("ÇİFTLİK,2,1500,100,45,15,1140,10,800,93.3,92.0,94.5,81.4,79.3,83.4,"
                                          "3.2,2.4,4.3,1.1,0.7,1.8,76.0,73.8,78.1"));
    EXPECT_EQ(s.rows[2][9].type, Cell::Percent);
    EXPECT_EQ(s.rows[2][9].tenths, 713);
}

TEST(Grouping, DoublesRoundOnTheirDecimalValueLikeTheReports) {
    struct Case {
        double v;
        const char* text;
    };
    // 0.7 * 1.5 is held as 1.0499999999999998: the decimal 1.05 rounds up.
    const double product = 0.7 * 1.5;
    const Case cases[] = {
        {product, "1.1"}, {2.65, "2.7"},    {0.35, "0.4"},   {-0.05, "-0.1"}, {86.74418604651163, "86.7"},
        {0.04999, "0.0"}, {99.95, "100.0"}, {-2.65, "-2.7"}, {0.0, "0.0"}};
    for (const Case& c : cases) EXPECT_EQ(Cell::ofPercent(c.v).plain(), QLatin1String(c.text)) << c.v;
    EXPECT_EQ(Cell::ofPercent(std::nan("")).type, Cell::Empty);
}

TEST(Grouping, CsvQuotesTextsThatNeedIt) {
    Sheet s;
    s.headings << QStringLiteral("FARM") << QStringLiteral("KAYIT");
    s.rows.push_back({Cell::ofText(QStringLiteral("Kaya, \"Ali\"")), Cell::ofInteger(3)});
    EXPECT_EQ(toCsv(s), QByteArray("FARM,KAYIT\r\n\"Kaya, \"\"Ali\"\"\",3\r\n"));
}

namespace {

// Key labels, record counts and sums of every group, for comparing groupings.
std::vector<std::string> summary(const Grouping& g) {
    std::vector<std::string> out;
    for (const Group& grp : g.groups) {
        std::string line;
        for (const KeyValue& kv : grp.key) line += kv.display().toStdString() + "|";
        line += std::to_string(grp.records);
        for (int64_t s : grp.sums) line += "," + std::to_string(s);
        out.push_back(line);
    }
    return out;
}

}  // namespace

// The results window asks one RowGroups for the chart's groups, then the
// table's: a grouping by the first keys of one already made is summed from it,
// and counts come from the table read once. Both must give exactly what a
// grouping from scratch gives, whatever was asked before.
TEST(Grouping, SharedGroupingsEqualGroupingsFromScratch) {
    // A sixth row dated Friday 31 December 2004 shares ISO week 2004-W53 with the 2005 ÇİFTLİK row
    // but not its month or year. Its negative INFERT must be summed identically by both paths.
    RecordArray a = generalFile();
    add(a, {{"FARM", "IŞIK"}, {"HDATE", "20041231"}, {"EGGSET", "70"}, {"INFERT", "-3"}, {"CHICKH", "60"}});
    // Each sequence asks several key lists of one RowGroups. Some lists can be served from an
    // earlier finer grouping (farm after farm,week), some cannot (week after farm), and some use a
    // key not asked before (hybrid after month).
    const std::vector<std::vector<const char*>> asked = {
        {"farm,week", "farm", "week"},
        {"farm", "farm,week", "farm"},
        {"week,farm", "week", "farm,month", "farm"},
        {"month", "month,farm", "hybrid"},
    };
    for (const auto& sequence : asked) {
        // A new RowGroups for each sequence keeps one sequence's cached groupings out of the next.
        RowGroups shared(a);
        for (const char* k : sequence) {
            SCOPED_TRACE(std::string(sequence[0]) + " ... " + k);
            EXPECT_EQ(summary(*shared.grouping(keys(k))), summary(groupRecords(a, keys(k))));
            // Group numbers may differ between the shared and the fresh index. The check therefore
            // maps each row to the rank of its group in order, and equal ranks mean the same rows
            // are together in the same sorted place.
            const auto index = shared.index(keys(k));
            const GroupIndex fresh = indexGroups(a, keys(k), nullptr);
            ASSERT_EQ(index->order.size(), fresh.order.size());
            for (size_t r = 0; r < a.rowCount(); ++r)  // the same rows together, the same rank
                EXPECT_EQ(
                    std::find(index->order.begin(), index->order.end(), index->groupOfRow[r]) - index->order.begin(),
                    std::find(fresh.order.begin(), fresh.order.end(), fresh.groupOfRow[r]) - fresh.order.begin());
        }
    }
}
