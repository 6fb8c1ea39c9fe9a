#include "analysis/sheet.h"

#include <cmath>

#include "datafiles/csvio.h"

namespace brodex::analysis {

Cell Cell::ofMeasure(const Measure& m) {
    if (!m.defined()) return Cell();
    Cell c;
    c.type = Percent;
    c.tenths = m.roundedTenths();
    return c;
}

Cell Cell::ofPercent(double v) {
    if (!std::isfinite(v)) return Cell();
    Cell c;
    c.type = Percent;
    // Rounded like the reports, halves away from zero on the decimal value: the
    // double is first taken to millionths, so that 2.65 held as 2.6499999...
    // rounds to 2.7 as a person would round it.
    const int64_t micro = std::llround(v * 1e6);
    const int64_t a = micro < 0 ? -micro : micro;
    const int64_t t = (a + 50000) / 100000;
    c.tenths = micro < 0 ? -t : t;
    return c;
}

QString Cell::plain() const {
    switch (type) {
        case Empty:
            return QString();
        case Text:
            return text;
        case Integer:
            return QString::number(integer);
        case Percent:
            return QString::fromStdString(Measure::tenths(tenths).text()).trimmed();
    }
    return QString();
}

QByteArray toCsv(const Sheet& sheet) {
    QString out;
    QStringList line;
    for (const QString& h : sheet.headings) line << csvField(h);
    out += line.join(QLatin1Char(',')) + QLatin1String("\r\n");
    for (const auto& row : sheet.rows) {
        line.clear();
        for (const Cell& c : row) line << csvField(c.plain());
        out += line.join(QLatin1Char(',')) + QLatin1String("\r\n");
    }
    return out.toUtf8();
}

}  // namespace brodex::analysis
