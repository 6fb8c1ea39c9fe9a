#include "analysis/standards.h"

#include <QFile>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "analysis/analysistexts.h"

namespace brodex::analysis {

namespace {

constexpr const char* kColumns[StdMeasureCount] = {
    "FERTILITY", "HATCH_OF_FERTILE", "HATCHABILITY", "EARLY_DEAD", "MIDDLE_DEAD",
    "LATE_DEAD", "PIPPED",           "CONTAMINATED", "CRACKED",    "CULLS"};

QString tr(const char* s) { return QString::fromUtf8(s); }
QString upper(const QString& s) { return QLocale(QLocale::Turkish, QLocale::Turkey).toUpper(s.trimmed()); }

QStringList lines(const QByteArray& utf8) {
    QString text = QString::fromUtf8(utf8);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.split(QLatin1Char('\n'));
}

// One line of cells; a cell may be quoted as spreadsheets write it ("a;b", "say ""x""").
QStringList splitCells(const QString& line, QChar sep) {
    QStringList out;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                cell += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == sep) {
            out << cell;
            cell.clear();
        } else {
            cell += c;
        }
    }
    out << cell;
    return out;
}

}  // namespace

const char* stdColumn(StdMeasure m) { return kColumns[m]; }
bool higherIsWorse(StdMeasure m) { return m >= StdEarlyDead; }

std::optional<Standards> Standards::load(const QString& path, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = tr(analysistext::kStandardOpenError).arg(path);
        return std::nullopt;
    }
    return parse(f.readAll(), path, error);
}

std::optional<Standards> Standards::parse(const QByteArray& utf8, const QString& name, QString* error) {
    Standards s;
    const QStringList all = lines(utf8);
    QChar sep;
    std::vector<int> where;  // column of: HYBRID, WEEK, the measures, STORAGE_DAYS, LOSS_PER_DAY
    auto fail = [&](int line, const QString& what) {
        if (error) *error = tr(analysistext::kStandardBadLine).arg(name).arg(line).arg(what);
        return std::nullopt;
    };
    for (int i = 0; i < all.size(); ++i) {
        const QString line = all[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (sep.isNull()) {
            sep = line.count(QLatin1Char(';')) > line.count(QLatin1Char(',')) ? QLatin1Char(';') : QLatin1Char(',');
            QStringList heads = splitCells(line, sep);
            for (QString& h : heads) h = h.trimmed().toUpper();
            std::vector<QString> wanted = {QStringLiteral("HYBRID"), QStringLiteral("WEEK")};
            for (const char* c : kColumns) wanted.push_back(QLatin1String(c));
            wanted.push_back(QStringLiteral("STORAGE_DAYS"));
            wanted.push_back(QStringLiteral("LOSS_PER_DAY"));
            for (const QString& w : wanted) {
                const int at = int(heads.indexOf(w));
                if (at < 0) return fail(i + 1, tr(analysistext::kStandardBadHeader).arg(w));
                where.push_back(at);
            }
            continue;
        }
        const QStringList cells = splitCells(line, sep);
        auto cell = [&](size_t k) { return cells.value(where[k]).trimmed(); };
        auto number = [&](size_t k, double& v) {
            QString t = cell(k);
            if (sep == QLatin1Char(';')) t.replace(QLatin1Char(','), QLatin1Char('.'));
            bool ok = false;
            v = t.toDouble(&ok);
            // Figures of a flock: finite, not below 0, within reason.
            return ok && std::isfinite(v) && v >= 0 && v <= 1e6;
        };
        Point p;
        double week = 0;
        if (!number(1, week) || week > 10000 || week != double(int(week)))
            return fail(i + 1, tr(analysistext::kStandardBadNumber).arg(QStringLiteral("WEEK"), cell(1)));
        p.week = int(week);
        for (size_t m = 0; m < StdMeasureCount; ++m)
            if (!number(2 + m, p.pct[m]))
                return fail(i + 1, tr(analysistext::kStandardBadNumber).arg(QLatin1String(kColumns[m]), cell(2 + m)));
        if (!number(2 + StdMeasureCount, p.storageDays))
            return fail(
                i + 1,
                tr(analysistext::kStandardBadNumber).arg(QStringLiteral("STORAGE_DAYS"), cell(2 + StdMeasureCount)));
        if (!number(3 + StdMeasureCount, p.lossPerDay))
            return fail(
                i + 1,
                tr(analysistext::kStandardBadNumber).arg(QStringLiteral("LOSS_PER_DAY"), cell(3 + StdMeasureCount)));
        const QString key = upper(cell(0));
        auto& points = s.m_table[key];
        s.m_names.try_emplace(key, cell(0));
        for (const Point& q : points)
            if (q.week == p.week) return fail(i + 1, tr(analysistext::kStandardRepeatedAge).arg(cell(0)).arg(p.week));
        points.push_back(p);
    }
    if (s.m_table.empty()) return fail(all.size(), tr(analysistext::kStandardEmpty));
    for (auto& [key, points] : s.m_table)
        std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.week < b.week; });
    return s;
}

std::optional<Expected> Standards::expected(const QString& hybrid, int64_t flockAge, int64_t eggAge) const {
    auto it = m_table.find(upper(hybrid));
    if (it == m_table.end()) it = m_table.find(QStringLiteral("*"));
    if (it == m_table.end()) return std::nullopt;
    const std::vector<Point>& pts = it->second;
    if (flockAge < pts.front().week || flockAge > pts.back().week) return std::nullopt;
    size_t hi = 0;
    while (pts[hi].week < flockAge) ++hi;
    const Point& b = pts[hi];
    const Point& a = pts[hi == 0 ? 0 : (b.week == flockAge ? hi : hi - 1)];
    const double t = b.week == a.week ? 0.0 : double(flockAge - a.week) / double(b.week - a.week);
    auto lerp = [t](double x, double y) { return x + (y - x) * t; };
    Expected e;
    for (size_t m = 0; m < StdMeasureCount; ++m) e.pct[m] = lerp(a.pct[m], b.pct[m]);
    const double storageDays = lerp(a.storageDays, b.storageDays);
    const double lossPerDay = lerp(a.lossPerDay, b.lossPerDay);
    const double beyond = std::max(0.0, double(eggAge) - storageDays);
    e.storageLoss = std::min(e.pct[StdHatchability], beyond * lossPerDay);
    if (e.storageLoss > 0) {
        e.pct[StdHatchability] -= e.storageLoss;
        e.pct[StdEarlyDead] += e.storageLoss;
        e.pct[StdHatchOfFertile] = e.pct[StdFertility] > 0 ? e.pct[StdHatchability] / e.pct[StdFertility] * 100.0 : 0.0;
    }
    return e;
}

std::vector<QString> Standards::hybrids() const {
    std::vector<QString> out;
    for (const auto& [key, name] : m_names) out.push_back(name);
    return out;
}

std::vector<Standards::Row> Standards::rows() const {
    std::vector<Row> out;
    for (const auto& [key, points] : m_table)
        for (const Point& p : points) out.push_back({m_names.at(key), p.week, p.pct, p.storageDays, p.lossPerDay});
    return out;
}

QByteArray Standards::toCsv(const std::vector<Row>& rows, const QStringList& comments) {
    // Figures keep what they were given with (at most four decimals).
    auto number = [](double v) { return QString::number(v, 'g', 10); };
    QStringList lines;
    for (const QString& c : comments) lines << QStringLiteral("# ") + c;
    QStringList head = {QStringLiteral("HYBRID"), QStringLiteral("WEEK")};
    for (const char* c : kColumns) head << QLatin1String(c);
    head << QStringLiteral("STORAGE_DAYS") << QStringLiteral("LOSS_PER_DAY");
    lines << head.join(QLatin1Char(','));
    for (const Row& r : rows) {
        QString hybrid = r.hybrid;
        if (hybrid.contains(QLatin1Char(',')) || hybrid.contains(QLatin1Char('"')))
            hybrid = QLatin1Char('"') + hybrid.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
        QStringList cells = {hybrid, QString::number(r.week)};
        for (double v : r.pct) cells << number(v);
        cells << number(r.storageDays) << number(r.lossPerDay);
        lines << cells.join(QLatin1Char(','));
    }
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

std::optional<Causes> Causes::load(const QString& path, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = tr(analysistext::kCausesOpenError).arg(path);
        return std::nullopt;
    }
    return parse(f.readAll());
}

Causes Causes::parse(const QByteArray& utf8) {
    Causes c;
    for (const QString& raw : lines(utf8)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0) continue;
        const QString key = line.left(colon).trimmed().toUpper();
        for (size_t m = 0; m < StdMeasureCount; ++m) {
            if (key != QLatin1String(kColumns[m])) continue;
            QString& t = c.m_text[m];
            if (!t.isEmpty()) t += QLatin1Char(' ');
            t += line.mid(colon + 1).trimmed();
        }
    }
    return c;
}

}  // namespace brodex::analysis
