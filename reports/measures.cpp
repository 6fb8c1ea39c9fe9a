#include "reports/measures.h"

#include <cmath>
#include <limits>

namespace brodex {

namespace {
Int128 abs128(Int128 v) { return v < 0 ? -v : v; }
}  // namespace

Measure Measure::fraction(Int128 num, Int128 den) {
    if (den == 0) return num == 0 ? Measure() : undefined();
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return Measure(num, den);
}

int64_t Measure::roundedTenths() const {
    if (!m_defined) return 0;
    const Int128 a = abs128(m_num);
    const Int128 q = (2 * a + m_den) / (2 * m_den);
    return int64_t(m_num < 0 ? -q : q);
}

double Measure::toDouble() const {
    if (!m_defined) return std::numeric_limits<double>::quiet_NaN();
    return double(roundedTenths()) / 10.0;
}

Measure operator+(const Measure& a, const Measure& b) {
    if (!a.m_defined || !b.m_defined) return Measure::undefined();
    if (a.m_den == b.m_den) return Measure(a.m_num + b.m_num, a.m_den);
    return Measure::fraction(a.m_num * b.m_den + b.m_num * a.m_den, a.m_den * b.m_den);
}

Measure operator-(const Measure& a, const Measure& b) {
    if (!a.m_defined || !b.m_defined) return Measure::undefined();
    if (a.m_den == b.m_den) return Measure(a.m_num - b.m_num, a.m_den);
    return Measure::fraction(a.m_num * b.m_den - b.m_num * a.m_den, a.m_den * b.m_den);
}

bool operator==(const Measure& a, const Measure& b) {
    if (a.m_defined != b.m_defined) return false;
    return !a.m_defined || a.m_num * b.m_den == b.m_num * a.m_den;
}

std::string Measure::text() const {
    if (!m_defined) return "  ---";
    const int64_t t = roundedTenths();
    const uint64_t a = t < 0 ? uint64_t(-(t + 1)) + 1 : uint64_t(t);
    std::string s = (t < 0 ? "-" : "") + std::to_string(a / 10) + "." + char('0' + a % 10);
    if (s.size() > 5) return "*****";
    return std::string(5 - s.size(), ' ') + s;
}

Measure pct(int64_t n, int64_t d) {
    if (n == 0) return Measure();
    if (d == 0) return Measure::undefined();
    // Exact n * 1000 / d tenths, rounded half away from zero.
    const Measure exact = Measure::fraction(Int128(n) * 1000, d);
    return Measure::tenths(exact.roundedTenths());
}

GeneralMeasures generalMeasures(const GeneralCounts& c) {
    const int64_t fertile = c.eggset - c.infert;
    return {pct(fertile, c.eggset), pct(c.chickh, fertile), pct(c.unhatch, fertile), pct(c.deadot, fertile),
            pct(c.chickh, c.eggset)};
}

AnalFailure analFailure(const AnalCounts& c) {
    auto p = [&](AnalCategory k) { return pct(c.cat[k], c.eggset); };
    return {p(CatINFERT),
            p(CatDEADEM1) + p(CatDEADEM2) + p(CatDEADEM3),
            p(CatPIPEDUH),
            p(CatCULCHICK),
            p(CatCRACKS1) + p(CatCRACKS2),
            p(CatCONTAMI),
            p(CatCULEGGS),
            p(CatSMENDUP)};
}

AnalEfficiency analEfficiency(const AnalCounts& c) {
    const Measure hundred = Measure::tenths(1000);
    const Measure H = pct(c.chickh, c.eggset);
    const Measure D = c.eggset == 0 ? Measure() : hundred - pct(c.cat[CatINFERT], c.eggset);
    Measure G;  // H / D * 100, kept exact
    if (!H.isZero()) {
        if (!H.defined() || !D.defined()) {
            G = Measure::undefined();
        } else {
            // H and D are whole tenths here: G = H * 1000 / D tenths.
            G = Measure::fraction(Int128(H.roundedTenths()) * 1000, D.roundedTenths());
        }
    }
    const Measure A = D - G;
    Measure X;
    if (c.eggset != 0) {
        Measure sum;
        for (int k = 0; k < AnalCategoryCount; ++k) sum = sum + pct(c.cat[size_t(k)], c.eggset);
        X = hundred - sum;
    }
    const Measure I = X - H;
    return {D, H, G, A, X, I};
}

}  // namespace brodex
