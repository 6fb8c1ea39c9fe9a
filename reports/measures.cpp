#include "reports/measures.h"

#include <cmath>
#include <cstring>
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

void Measure::writeText(char out[5]) const {
    if (!m_defined) {
        std::memcpy(out, "  ---", 5);
        return;
    }
    const int64_t t = roundedTenths();
    uint64_t a = t < 0 ? uint64_t(-(t + 1)) + 1 : uint64_t(t);
    // Right to left: tenths, point, whole digits, sign.
    char buf[24];
    int i = 23;
    buf[i--] = char('0' + a % 10);
    buf[i--] = '.';
    a /= 10;
    do {
        buf[i--] = char('0' + a % 10);
        a /= 10;
    } while (a);
    if (t < 0) buf[i--] = '-';
    const int len = 23 - i;
    if (len > 5) {
        std::memcpy(out, "*****", 5);
        return;
    }
    std::memset(out, ' ', size_t(5 - len));
    std::memcpy(out + 5 - len, buf + i + 1, size_t(len));
}

std::string Measure::text() const {
    char out[5];
    writeText(out);
    return std::string(out, 5);
}

Measure pct(int64_t n, int64_t d) {
    if (n == 0) return Measure();
    if (d == 0) return Measure::undefined();
    // Counts of a table fit in far fewer than 15 digits: plain 64-bit arithmetic.
    constexpr int64_t kSmall = int64_t(1) << 40;
    if (n > -kSmall && n < kSmall && d > -kSmall && d < kSmall) {
        int64_t num = n * 1000, den = d;
        if (den < 0) {
            num = -num;
            den = -den;
        }
        const int64_t a = num < 0 ? -num : num;
        const int64_t q = (2 * a + den) / (2 * den);
        return Measure::tenths(num < 0 ? -q : q);
    }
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
