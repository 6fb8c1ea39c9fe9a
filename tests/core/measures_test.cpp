/*
 * Checks the report measures: pct turns a count over a base into a Measure, Measure::text prints
 * it five characters wide with one decimal, and generalMeasures, analEfficiency and analFailure
 * build whole rows of measures from count records. The cases pin down rounding, sign, zero bases,
 * overflow and how an undefined value spreads through sums.
 */
#include "reports/measures.h"

#include <gtest/gtest.h>

using namespace brodex;

// Ties are taken on the exact ratio: 23 of 80 is 28.75, printed 28.8, and 9995 of 10000 is 99.95,
// printed 100.0. 0 over 0 prints 0.0, unlike a non-zero count over 0.
TEST(Measures, PercentagesRoundHalvesAwayFromZeroOnTheDecimalValue) {
    struct Case {
        int64_t n, d;
        const char* text;
    };
    // Several of these ties have a binary double just below the half
    // (23 / 80 * 100 == 28.749999...), which a naive round() gets wrong.
    const Case cases[] = {
        {23, 80, " 28.8"},  {29, 80, " 36.3"},      {1, 160, "  0.6"},      {3, 400, "  0.8"}, {7, 40, " 17.5"},
        {1, 3, " 33.3"},    {2, 3, " 66.7"},        {57, 80, " 71.3"},      {45, 80, " 56.3"}, {1, 1, "100.0"},
        {-23, 80, "-28.8"}, {23, -80, "-28.8"},     {0, 0, "  0.0"},        {0, 5, "  0.0"},   {1, 2000, "  0.1"},
        {1, 2001, "  0.0"}, {9994, 10000, " 99.9"}, {9995, 10000, "100.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pct(c.n, c.d).text(), c.text) << c.n << "/" << c.d;
    }
}

// Each text is exactly five characters. 100.0 and -99.9 fit, while 1000.0 and -100.0 do not and
// print as asterisks.
TEST(Measures, ValueTextWidthUndefinedAndOverflow) {
    EXPECT_EQ(Measure::tenths(925).text(), " 92.5");
    EXPECT_EQ(Measure::tenths(1000).text(), "100.0");
    EXPECT_EQ(Measure::tenths(0).text(), "  0.0");
    EXPECT_EQ(Measure::tenths(-32).text(), " -3.2");
    EXPECT_EQ(Measure::tenths(-999).text(), "-99.9");
    // Wider than five characters: only contradicting counts get there.
    EXPECT_EQ(Measure::tenths(10000).text(), "*****");
    EXPECT_EQ(Measure::tenths(-1000).text(), "*****");
    EXPECT_EQ(pct(5, 1).text(), "500.0");
    EXPECT_EQ(pct(20, 1).text(), "*****");
    // A non-zero count over a zero base has no value.
    EXPECT_EQ(pct(5, 0).text(), "  ---");
    // An undefined measure stays undefined when added to a defined one.
    EXPECT_EQ((pct(5, 0) + pct(1, 2)).text(), "  ---");
}

// The sample comes to 840 hatched of 1000 set, with 900 fertile, so 840 of 900 prints 93.3 and 45
// of 900 prints 5.0.
TEST(Measures, GeneralRecordAndOverallAreRatiosOfSums) {
    const GeneralMeasures m = generalMeasures({1000, 100, 45, 15, 840});
    EXPECT_EQ(m.fertility.text(), " 90.0");
    EXPECT_EQ(m.hatchOfFertile.text(), " 93.3");
    EXPECT_EQ(m.deadInShell.text(), "  5.0");
    EXPECT_EQ(m.deadOnTray.text(), "  1.7");
    EXPECT_EQ(m.hatchability.text(), " 84.0");

    GeneralCounts sum{1000, 100, 0, 0, 840};
    sum += GeneralCounts{500, 0, 0, 0, 300};
    const GeneralMeasures all = generalMeasures(sum);
    EXPECT_EQ(all.hatchability.text(), " 76.0");  // 1140 of 1500, not the mean 72.0
    EXPECT_EQ(all.fertility.text(), " 93.3");     // 1400 of 1500
}

// An all-zero record has zero bases everywhere, and every measure prints 0.0 rather than the
// undefined marker.
TEST(Measures, AllZeroRecordGivesZeroEverywhere) {
    const GeneralMeasures g = generalMeasures({});
    for (const Measure* m : {&g.fertility, &g.hatchOfFertile, &g.deadInShell, &g.deadOnTray, &g.hatchability}) {
        EXPECT_EQ(m->text(), "  0.0");
    }
    const AnalEfficiency e = analEfficiency({});
    for (const Measure* m : {&e.fertility, &e.hatchability, &e.hatchOfFertile, &e.acilma, &e.expected, &e.residual}) {
        EXPECT_EQ(m->text(), "  0.0");
    }
    const AnalFailure f = analFailure({});
    EXPECT_EQ(f.embryonic.text(), "  0.0");
    EXPECT_EQ(f.cracked.text(), "  0.0");
}

// Each category is taken over the 150 eggs set. For example, 12 infertile is 8.0 percent, leaving
// 138 fertile, which is 92.0 percent.
TEST(Measures, AnalysisTrayOfOneHundredFiftyEggs) {
    AnalCounts c;
    c.eggset = 150;
    c.cat = {12, 3, 1, 4, 2, 1, 1, 0, 1, 0, 0};
    c.chickh = 125;
    const char* expected[] = {" 8.0", " 2.0", " 0.7", " 2.7", " 1.3", " 0.7", " 0.7", " 0.0", " 0.7", " 0.0", " 0.0"};
    for (int k = 0; k < AnalCategoryCount; ++k) {
        EXPECT_EQ(pct(c.cat[size_t(k)], 150).text(), std::string(" ") + expected[k]) << k;
    }
    const AnalFailure f = analFailure(c);
    EXPECT_EQ(f.embryonic.text(), "  5.4");  // 2.0 + 0.7 + 2.7, each rounded first
    const AnalEfficiency e = analEfficiency(c);
    EXPECT_EQ(e.hatchability.text(), " 83.3");
    EXPECT_EQ(e.fertility.text(), " 92.0");
    // The expected 90.543 equals 83.3 over 92.0, the two printed percentages, and not 125 over
    // 138, which is 90.58.
    EXPECT_EQ(e.hatchOfFertile.text(), " 90.5");  // 90.543..., kept exact until printed
    EXPECT_NEAR(e.hatchOfFertile.toDouble(), 90.5, 1e-9);
    EXPECT_EQ(e.acilma.text(), "  1.5");  // 92.0 - 90.543... = 1.456...
    EXPECT_EQ(e.expected.text(), " 83.2");
    EXPECT_EQ(e.residual.text(), " -0.1");
}

// Both cases below give a zero base with a non-zero count, so the measure prints the undefined
// marker. That marker then carries into acilma.
TEST(Measures, ContradictingCountsStayContained) {
    // Chicks hatched although every egg was infertile: fertility 0, hatch of fertile undefined.
    AnalCounts c;
    c.eggset = 10;
    c.cat[CatINFERT] = 10;
    c.chickh = 3;
    const AnalEfficiency e = analEfficiency(c);
    EXPECT_EQ(e.fertility.text(), "  0.0");
    EXPECT_EQ(e.hatchability.text(), " 30.0");
    EXPECT_EQ(e.hatchOfFertile.text(), "  ---");
    EXPECT_EQ(e.acilma.text(), "  ---");
    EXPECT_EQ(e.expected.text(), "  0.0");

    const GeneralMeasures g = generalMeasures({0, 0, 0, 0, 7});
    EXPECT_EQ(g.hatchability.text(), "  ---");
    EXPECT_EQ(g.fertility.text(), "  0.0");
}
