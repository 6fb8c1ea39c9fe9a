#pragma once
// Hatch performance measures.
//
// Every percentage is worked out exactly, in tenths of a percent, with
// integer arithmetic: pct(n, d) is n / d * 100 rounded to one decimal, halves
// away from zero, on the decimal value a person would write down (23 of 80 is
// 28.75 % and gives 28.8, although the binary double of 23 / 80 * 100 lies a
// hair below 28.75). Derived measures (hatch of fertile, Açılma) are exact
// fractions of tenths and are rounded only when turned into text.
//
// Contradicting counts: a measure whose base is 0 while its numerator is not
// (chicks hatched with every egg infertile, say) has no value. It is kept as
// "undefined", every measure built from it is undefined too, and its text is
// "  ---". A value too wide for its 5 characters (1000.0 and above, -100.0
// and below, possible only with contradicting counts) prints as "*****".
// The rest of the report is written as usual in both cases.

#include <array>
#include <cstdint>
#include <string>

namespace brodex {

// Wide enough for the products of two exact tenths values.
__extension__ using Int128 = __int128;

// An exact value in tenths of a percent: num / den tenths (den > 0).
class Measure {
public:
    Measure() = default;  // 0.0
    static Measure tenths(int64_t t) { return Measure(t, 1); }
    static Measure fraction(Int128 num, Int128 den);
    static Measure undefined() {
        Measure m;
        m.m_defined = false;
        return m;
    }

    bool defined() const { return m_defined; }
    bool isZero() const { return m_defined && m_num == 0; }
    // Rounded to whole tenths, halves away from zero (only for defined values).
    int64_t roundedTenths() const;
    double toDouble() const;  // for display in other places; undefined -> NaN

    friend Measure operator+(const Measure& a, const Measure& b);
    friend Measure operator-(const Measure& a, const Measure& b);
    friend bool operator==(const Measure& a, const Measure& b);

    // The 5-character value text: one decimal, "." as the point, right-aligned.
    std::string text() const;
    void writeText(char out[5]) const;

private:
    Measure(Int128 num, Int128 den) : m_num(num), m_den(den) {}
    Int128 m_num = 0;
    Int128 m_den = 1;
    bool m_defined = true;
};

// pct(n, d): 0.0 when n is 0, otherwise n / d * 100 rounded to one decimal.
Measure pct(int64_t n, int64_t d);

// --- general data file
struct GeneralCounts {
    int64_t eggset = 0, infert = 0, unhatch = 0, deadot = 0, chickh = 0;
    GeneralCounts& operator+=(const GeneralCounts& o) {
        eggset += o.eggset;
        infert += o.infert;
        unhatch += o.unhatch;
        deadot += o.deadot;
        chickh += o.chickh;
        return *this;
    }
};

struct GeneralMeasures {
    Measure fertility, hatchOfFertile, deadInShell, deadOnTray, hatchability;
};

GeneralMeasures generalMeasures(const GeneralCounts& c);

// --- analysis data file
enum AnalCategory {
    CatINFERT,
    CatDEADEM1,
    CatDEADEM2,
    CatDEADEM3,
    CatPIPEDUH,
    CatCULCHICK,
    CatCRACKS1,
    CatCRACKS2,
    CatCONTAMI,
    CatCULEGGS,
    CatSMENDUP,
    AnalCategoryCount
};

struct AnalCounts {
    int64_t eggset = 0;
    std::array<int64_t, AnalCategoryCount> cat{};
    int64_t chickh = 0;
    AnalCounts& operator+=(const AnalCounts& o) {
        eggset += o.eggset;
        for (size_t i = 0; i < cat.size(); ++i) cat[i] += o.cat[i];
        chickh += o.chickh;
        return *this;
    }
};

struct AnalFailure {  // the failure table's eight columns
    Measure infertile, embryonic, pipped, culledChicks, cracked, contaminated, culledEggs, smallEndUp;
};

struct AnalEfficiency {  // the efficiency table's six columns
    Measure fertility, hatchability, hatchOfFertile, acilma, expected, residual;
};

AnalFailure analFailure(const AnalCounts& c);
AnalEfficiency analEfficiency(const AnalCounts& c);

}  // namespace brodex
