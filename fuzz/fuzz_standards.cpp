// Any bytes as a breed standard and as a likely-causes file: read, and the
// standard asked for a range of hybrids, flock ages and egg ages.

#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "analysis/standards.h"

using namespace brodex::analysis;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString problem;
    const auto standards = Standards::parse(bytes, QStringLiteral("fuzz.csv"), &problem);
    if (standards) {
        for (const QString& hybrid : standards->hybrids()) {
            for (int64_t age : {-1, 0, 1, 25, 34, 65, 1000000}) {
                for (int64_t eggAge : {0, 7, 30, -5}) {
                    const auto e = standards->expected(hybrid, age, eggAge);
                    if (e && std::isnan(e->storageLoss) && !std::isnan(e->pct[StdHatchability])) std::abort();
                }
            }
        }
    }
    const Causes causes = Causes::parse(bytes);
    for (int m = 0; m < StdMeasureCount; ++m) (void)causes.of(StdMeasure(m)).size();
    return 0;
}
