// Breed standards (reading, interpolation, egg-age correction), the shipped
// files, and the comparison of trays and groups with their flags.
#include "analysis/standards.h"

#include <gtest/gtest.h>

#include <QFile>

#include "analysis/comparison.h"
#include "analysis/rowgroups.h"
#include "rows.h"

using namespace brodex;
using namespace brodex::analysis;
using testrows::add;

namespace {

const QByteArray kHeader =
    "# test table\n"
    "HYBRID,WEEK,FERTILITY,HATCH_OF_FERTILE,HATCHABILITY,EARLY_DEAD,MIDDLE_DEAD,LATE_DEAD,PIPPED,CONTAMINATED,"
    "CRACKED,CULLS,STORAGE_DAYS,LOSS_PER_DAY\n";

// Two KOBİ weeks, 30 and 40, so a week between them is interpolated. Loss per day is 0.5 at week
// 30 and 0.6 at week 40, and 7 storage days carry no loss.
const QByteArray kTable = kHeader +
                          "KOBİ,30,96.0,93.8,90.0,2.6,0.4,2.0,0.5,0.2,0.2,0.1,7,0.5\n"
                          "KOBİ,40,95.5,93.7,89.5,2.6,0.4,1.9,0.5,0.2,0.2,0.2,7,0.6\n";

// Fails the test on a parse error but still returns an empty Standards, so the checks that follow
// fail instead of dereferencing nothing.
Standards table(const QByteArray& text = kTable) {
    QString problem;
    auto s = Standards::parse(text, QStringLiteral("test.csv"), &problem);
    EXPECT_TRUE(s) << problem.toStdString();
    return s ? *s : Standards();
}

}  // namespace

TEST(Standards, InterpolatesBetweenGivenWeeksAndNeverBeyond) {
    const Standards s = table();
    struct Case {
        const char* hybrid;
        int64_t week, eggAge;
        bool found;
        double fertility, hatchability, earlyDead, hatchOfFertile;
    };
    // Week 34 lies 0.4 of the way from 30 to 40: fertility 96.0−0.4×0.5=95.8 and hatch of fertile
    // 93.8−0.04=93.76. Egg ages up to 7 change nothing. Weeks outside 30–40 and unknown hybrids
    // give no standard.
    const Case cases[] = {
        {"KOBİ", 30, 7, true, 96.0, 90.0, 2.6, 93.8},
        {"kobi", 34, 0, true, 95.8, 89.8, 2.6, 93.76},  // Turkish upper case: kobi -> KOBİ
        {"KOBİ", 40, 3, true, 95.5, 89.5, 2.6, 93.7},
        // Five days beyond the seven free ones at 0.6 a day (week 40): 3.0 points
        // from hatchability to early dead; hatch of fertile follows.
        {"KOBİ", 40, 12, true, 95.5, 86.5, 5.6, 86.5 / 95.5 * 100},
        // Week 35: loss 0.55 a day, three days.
        {"KOBİ", 35, 10, true, 95.75, 89.75 - 1.65, 2.6 + 1.65, (89.75 - 1.65) / 95.75 * 100},
        {"KOBİ", 29, 0, false, 0, 0, 0, 0},
        {"KOBİ", 41, 0, false, 0, 0, 0, 0},
        {"ROSS", 30, 0, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto e = s.expected(QString::fromUtf8(c.hybrid), c.week, c.eggAge);
        ASSERT_EQ(bool(e), c.found) << c.hybrid << " " << c.week;
        // A case with no standard has nothing more to check.
        if (!e) continue;
        EXPECT_NEAR(e->pct[StdFertility], c.fertility, 1e-9) << c.week;
        EXPECT_NEAR(e->pct[StdHatchability], c.hatchability, 1e-9) << c.week;
        EXPECT_NEAR(e->pct[StdEarlyDead], c.earlyDead, 1e-9) << c.week;
        EXPECT_NEAR(e->pct[StdHatchOfFertile], c.hatchOfFertile, 1e-9) << c.week;
    }
    // "*" stands for every hybrid the table does not name.
    const Standards any = table(kTable + "*,30,90,90,81,4,0.5,2.5,0.8,0.3,0.6,0.3,7,0.5\n");
    // ROSS is not named, so it takes the "*" row, while KOBİ keeps its own row.
    ASSERT_TRUE(any.expected(QStringLiteral("ROSS"), 30, 0));
    EXPECT_EQ(any.expected(QStringLiteral("ROSS"), 30, 0)->pct[StdFertility], 90.0);
    EXPECT_EQ(any.expected(QStringLiteral("KOBİ"), 30, 0)->pct[StdFertility], 96.0);
}

TEST(Standards, SemicolonsAndDecimalCommasAndBadFiles) {
    QByteArray semi = kTable;
    // Every comma becomes a semicolon first, so the decimal comma put in next cannot be taken for
    // a separator.
    semi.replace(',', ';');
    semi.replace("96.0", "96,0");
    const auto s = Standards::parse(semi, QStringLiteral("x"), nullptr);
    ASSERT_TRUE(s);
    // The semicolon file still parses, and the decimal comma 96,0 reads as 96.0.
    EXPECT_EQ(s->expected(QStringLiteral("KOBİ"), 30, 0)->pct[StdFertility], 96.0);
    // Cells quoted as a spreadsheet writes them.
    const auto quoted =
        Standards::parse(kHeader + "\"Kaya, \"\"A\"\"\",30,\"96.0\",93.8,90.0,2.6,0.4,2.0,0.5,0.2,0.2,0.1,7,0.5\n",
                         QStringLiteral("x"), nullptr);
    // A quoted cell may hold the separator and doubled quotes. Lookup ignores case, so the lowered
    // name finds the hybrid.
    ASSERT_TRUE(quoted);
    ASSERT_TRUE(quoted->expected(QStringLiteral("kaya, \"a\""), 30, 0));
    EXPECT_EQ(quoted->expected(QStringLiteral("kaya, \"a\""), 30, 0)->pct[StdFertility], 96.0);

    struct Bad {
        QByteArray text;
        const char* says;
    };
    // Each bad file must be refused with a message that contains the given text. The cases are a
    // missing column, text where a number belongs, a fractional or oversized week, inf, a negative
    // loss, nan, and week 30 given twice once kobi is upper-cased as KOBİ. A file with no data
    // rows is refused too.
    const Bad bad[] = {
        {"HYBRID,WEEK,FERTILITY\nA,30,96\n", "satır 1: başlık satırında HATCH_OF_FERTILE sütunu yok"},
        {kHeader + "A,30,x,93.8,90.0,2.6,0.4,2.0,0.5,0.2,0.2,0.1,7,0.5\n", "satır 3: FERTILITY sütununda sayı"},
        {kHeader + "A,30.5,96,93.8,90.0,2.6,0.4,2.0,0.5,0.2,0.2,0.1,7,0.5\n", "WEEK sütununda"},
        {kHeader + "A,77777777777,96,93.8,90.0,2.6,0.4,2.0,0.5,0.2,0.2,0.1,7,0.5\n", "WEEK sütununda"},
        {kHeader + "A,30,96,93.8,inf,2.6,0.4,2.0,0.5,0.2,0.2,0.1,7,0.5\n", "HATCHABILITY sütununda"},
        {kHeader + "A,30,96,93.8,90,-2.6,0.4,2.0,0.5,0.2,0.2,0.1,7,0.5\n", "EARLY_DEAD sütununda"},
        {kHeader + "A,30,96,93.8,90,2.6,0.4,2.0,0.5,0.2,0.2,0.1,nan,0.5\n", "STORAGE_DAYS sütununda"},
        {kTable + "kobi,30,96,93.8,90.0,2.6,0.4,2.0,0.5,0.2,0.2,0.1,7,0.5\n", "30. haftası iki kez"},
        {kHeader, "hiç satır yok"},
    };
    for (const Bad& b : bad) {
        QString problem;
        EXPECT_FALSE(Standards::parse(b.text, QStringLiteral("t.csv"), &problem));
        EXPECT_TRUE(problem.contains(QString::fromUtf8(b.says))) << problem.toStdString();
        // Every message starts with the file name passed to parse and the line.
        EXPECT_TRUE(problem.startsWith(QStringLiteral("t.csv, satır"))) << problem.toStdString();
    }
}

TEST(Standards, ShippedStandardAccountsForEveryEggAndEveryMeasureHasCauses) {
    QString problem;
    const auto s = Standards::load(QStringLiteral(BRODEX_SOURCE_DIR "/resources/analysis/agir-damizlik.csv"), &problem);
    ASSERT_TRUE(s) << problem.toStdString();
    // For every week from 25 to 65, hatchability plus each loss measure from early dead to the end
    // of the enumeration must add up to fertility, so every fertile egg is accounted for. Hatch of
    // fertile must match hatchability/fertility within 0.1.
    for (int week = 25; week <= 65; ++week) {
        const auto e = s->expected(QStringLiteral("herhangi"), week, 0);
        ASSERT_TRUE(e) << week;
        double eggs = e->pct[StdHatchability];
        // This relies on the loss measures following StdEarlyDead up to StdMeasureCount in enum
        // order.
        for (int m = StdEarlyDead; m < StdMeasureCount; ++m) eggs += e->pct[size_t(m)];
        EXPECT_NEAR(eggs, e->pct[StdFertility], 1e-9) << week;
        EXPECT_NEAR(e->pct[StdHatchOfFertile], e->pct[StdHatchability] / e->pct[StdFertility] * 100, 0.1) << week;
    }
    // Week 24 lies outside the shipped table and gets no standard.
    EXPECT_FALSE(s->expected(QStringLiteral("herhangi"), 24, 0));
    const auto causes = Causes::load(QStringLiteral(BRODEX_SOURCE_DIR "/resources/analysis/nedenler.txt"), &problem);
    ASSERT_TRUE(causes) << problem.toStdString();
    // Every measure in the shipped causes file lists more than 40 causes.
    for (int m = 0; m < StdMeasureCount; ++m) EXPECT_GT(causes->of(StdMeasure(m)).size(), 40) << m;
    EXPECT_TRUE(causes->of(StdEarlyDead).contains(QString::fromUtf8("fümigasyon")));
    // A causes file that cannot be read is refused.
    EXPECT_FALSE(Causes::load(QStringLiteral("/yok/nedenler.txt"), &problem));
}

namespace {

// Two comparable trays, each with every egg accounted for: 6+15+1+3+1+124=150 and
// 20+100+40+1840=2000. They are followed by an unknown hybrid and a blank flock age, which cannot
// be compared.
RecordArray trays() {
    RecordArray a = testrows::make(ANALDATAFILESTRUCT());
    // A young tray with many early dead, and a large tray of stored eggs.
    add(a, {{"FARM", "A"},
            {"FMBREED", "KOBİ"},
            {"FLOCKAGE", "30"},
            {"EGGAGE", "5"},
            {"EGGSET", "150"},
            {"INFERT", "6"},
            {"DEADEM1", "15"},
            {"DEADEM2", "1"},
            {"DEADEM3", "3"},
            {"PIPEDUH", "1"},
            {"CHICKH", "124"}});
    add(a, {{"FARM", "A"},
            {"FMBREED", "KOBİ"},
            {"FLOCKAGE", "40"},
            {"EGGAGE", "12"},
            {"EGGSET", "2000"},
            {"INFERT", "20"},
            {"DEADEM1", "100"},
            {"DEADEM3", "40"},
            {"CHICKH", "1840"}});
    // No standard: an unknown hybrid, a blank flock age.
    add(a, {{"FARM", "A"}, {"FMBREED", "ROSS"}, {"FLOCKAGE", "30"}, {"EGGSET", "150"}, {"CHICKH", "150"}});
    add(a, {{"FARM", "B"}, {"FMBREED", "KOBİ"}, {"EGGSET", "150"}, {"CHICKH", "150"}});
    return a;
}

// One letter per measure, in measure order: W for worse, B for better, a dot otherwise.
std::string flags(const ComparisonRow& row) {
    std::string out;
    for (const Compared& c : row.measures) out += c.flag == Flag::Worse ? 'W' : c.flag == Flag::Better ? 'B' : '.';
    return out;
}

}  // namespace

TEST(Comparison, TraysAndGroupsAgainstTheStandardWithFlags) {
    const Standards s = table();
    ComparisonResult r;
    QString problem;
    ASSERT_TRUE(compareWithStandard(trays(), s, {}, r, &problem)) << problem.toStdString();
    // The ROSS tray and the tray with no flock age are counted as skipped, not compared.
    EXPECT_EQ(r.skipped, 2u);
    ASSERT_EQ(r.rows.size(), 2u);
    // Order: fertility, hatch of fertile, hatchability, early, middle, late,
    // pipped, contaminated, cracked, culls.
    const ComparisonRow& young = r.rows[0];
    EXPECT_EQ(young.record, 1u);
    // The young tray is worse on hatch of fertile, hatchability and early dead.
    EXPECT_EQ(flags(young), ".WWW......");
    EXPECT_EQ(young.measures[StdEarlyDead].actual.text(), " 10.0");       // 15 of 150, interval 6.2-15.8
    // 124 chicks of 144 fertile (150−6) gives 86.1.
    EXPECT_EQ(young.measures[StdHatchOfFertile].actual.text(), " 86.1");  // the report's G: 82.7 / 96.0
    EXPECT_EQ(young.measures[StdHatchOfFertile].k, 124);
    EXPECT_EQ(young.measures[StdHatchOfFertile].n, 144);
    // Stored eggs: 5.0 % early dead is within what 12-day-old eggs lead one to
    // expect (2.6 + 3.0); without the egg-age correction it would be flagged.
    const ComparisonRow& stored = r.rows[1];
    // None of 2000 eggs in a category expected at 0.2 % or more is better too:
    // the interval of 0 of 2000 ends at 0.19 %.
    EXPECT_EQ(flags(stored), "BBB.B.BBBB");
    // Early dead is expected at 2.6 + 5 days × 0.6 = 5.6, so the actual 100 of 2000 (5.0) is
    // better. Hatchability loses the same 3.0 points and is expected at 86.5.
    EXPECT_NEAR(stored.measures[StdEarlyDead].expected, 5.6, 1e-9);
    EXPECT_NEAR(stored.measures[StdHatchability].expected, 86.5, 1e-9);

    // Farm A as one group: expected values weighted by each tray's eggs.
    ASSERT_TRUE(compareWithStandard(trays(), s, {Key::Farm}, r, &problem));
    ASSERT_EQ(r.rows.size(), 2u);
    const ComparisonRow& a = r.rows[0];
    EXPECT_EQ(a.records, 3u);
    EXPECT_EQ(a.compared, 2u);
    EXPECT_EQ(flags(a), "BBB.B.BBBB");
    // Expected values are weighted by each tray's eggs set: 150 at week 30 and 2000 at week 40.
    EXPECT_NEAR(a.measures[StdFertility].expected, (150 * 96.0 + 2000 * 95.5) / 2150, 1e-9);
    EXPECT_NEAR(a.measures[StdEarlyDead].expected, (150 * 2.6 + 2000 * 5.6) / 2150, 1e-9);
    // Hatch of fertile is weighted by each tray's expected fertile eggs, not by the eggs set.
    EXPECT_NEAR(a.measures[StdHatchOfFertile].expected,
                (150 * 96.0 * 0.938 + 2000 * 86.5) / (150 * 96.0 + 2000 * 95.5) * 100, 1e-9);
    // 15+100 early dead of 150+2000 set is 5.35, which shows as 5.3.
    EXPECT_EQ(a.measures[StdEarlyDead].actual.text(), "  5.3");  // 115 of 2150
    EXPECT_EQ(r.rows[1].compared, 0u);                           // farm B: nothing to compare
    EXPECT_TRUE(r.rows[1].measures.empty());

    // Through the groupings a results window shares (its index coarsened from
    // farm and week, its counts read once): the same rows.
    {
        const RecordArray rows = trays();
        RowGroups shared(rows);
        // Asking for farm,week first makes the farm grouping below come from that finer index, not
        // from the rows.
        shared.index({Key::Farm, Key::Week});
        ComparisonResult viaShared;
        // Passing shared makes the comparison take its grouping from the RowGroups.
        ASSERT_TRUE(compareWithStandard(rows, s, {Key::Farm}, viaShared, &problem, {}, &shared));
        ASSERT_EQ(viaShared.rows.size(), r.rows.size());
        for (size_t i = 0; i < r.rows.size(); ++i) {
            EXPECT_EQ(viaShared.rows[i].compared, r.rows[i].compared);
            EXPECT_EQ(flags(viaShared.rows[i]), flags(r.rows[i]));
            for (size_t m = 0; m < r.rows[i].measures.size(); ++m) {
                EXPECT_EQ(viaShared.rows[i].measures[m].expected, r.rows[i].measures[m].expected);
                EXPECT_EQ(viaShared.rows[i].measures[m].actual.text(), r.rows[i].measures[m].actual.text());
            }
        }
    }

    // A general data file has no flock age: said so, nothing guessed.
    RecordArray general = testrows::make(COMDATAFILESTRUCT());
    add(general, {{"EGGSET", "100"}});
    // A general file has no FLOCKAGE, so the comparison refuses and names the missing field.
    EXPECT_FALSE(compareWithStandard(general, s, {}, r, &problem));
    EXPECT_TRUE(problem.contains(QStringLiteral("FLOCKAGE")));
}

TEST(Comparison, SheetShowsCausesOnlyForWorseFlags) {
    ComparisonResult r;
    ASSERT_TRUE(compareWithStandard(trays(), table(), {}, r, nullptr));
    // Two EARLY_DEAD lines join as "depo süresi". The FERTILITY cause never shows, because
    // fertility is flagged worse on neither tray.
    const Causes causes = Causes::parse("# x\nEARLY_DEAD: depo\nEARLY_DEAD: süresi\nFERTILITY: horoz\n");
    const Sheet sheet = comparisonSheet(r, &causes);
    EXPECT_EQ(sheet.headings.join(QLatin1Char(',')),
              QString::fromUtf8("KAYIT NO,FMBREED,FLOCKAGE,EGGAGE,ÖLÇÜ,GERÇEK,GERÇEK %95 alt,GERÇEK %95 üst,"
                                "BEKLENEN,FARK,İŞARET,OLASI NEDENLER"));
    // Two compared trays times ten measures: rows[3] is the young tray's early dead and rows[10]
    // the stored tray's fertility.
    ASSERT_EQ(sheet.rows.size(), 20u);
    QStringList early;
    for (const Cell& c : sheet.rows[3]) early << c.plain();
    EXPECT_EQ(early.join(QLatin1Char('|')),
              QString::fromUtf8("1|KOBİ|30|5|Erken ölü (1-7)|10.0|6.2|15.8|2.6|7.4|kötü|depo süresi"));
    QStringList fertility;
    for (const Cell& c : sheet.rows[10]) fertility << c.plain();
    // 1980 fertile of 2000 is 99.0, better than 95.5, so the causes cell stays empty.
    EXPECT_EQ(fertility.join(QLatin1Char('|')),
              QString::fromUtf8("2|KOBİ|40|12|Döllülük|99.0|98.5|99.4|95.5|3.5|iyi|"));
}
