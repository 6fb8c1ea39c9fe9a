#include "tools/analysiscommands.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <cstdio>
#include <memory>

#include "analysis/analysisfiles.h"
#include "analysis/analysistexts.h"
#include "analysis/comparison.h"
#include "analysis/grouping.h"
#include "analysis/quality.h"
#include "analysis/sheet.h"
#include "analysis/sheetxlsx.h"
#include "analysis/shippeddata.h"
#include "analysis/summary.h"
#include "app/startup.h"
#include "base/atomicfile.h"
#include "datafiles/datafile.h"
#include "reports/hatchreport.h"
#include "tools/fileprobe.h"
#include "tools/tooltexts.h"
#include "xbase/error.h"
#include "xbase/table.h"

namespace brodex::tool {

namespace {

enum Exit { Done = 0, Refused = 1, Failed = 2, InUse = 3 };

void out(const QString& s) { std::fputs((s + QLatin1Char('\n')).toUtf8().constData(), stdout); }
void err(const QString& s) {
    std::fputs((QStringLiteral("brodex: ") + s + QLatin1Char('\n')).toUtf8().constData(), stderr);
}

// The records of a data file in hatch-date order; empty (with the message
// written) when the file cannot be read. The table is opened read-only: the
// analysis never changes a data file or its index.
// Reads the data file's rows and checks the output files named for them;
// 0, or the exit code after the message.
int loadRows(const QString& path, RecordArray& rows, const QStringList& outputs) {
    if (!isDataFilePath(path)) {
        err(QString::fromUtf8(tooltext::kNotDataFile).arg(path));
        return Failed;
    }
    if (!QFile::exists(path)) {
        err(QString::fromUtf8(tooltext::kNotFound).arg(path));
        return Failed;
    }
    for (const QString& output : outputs)
        if (!output.isEmpty())
            if (int code = refuseOutputTarget(path, output)) return code;
    try {
        auto file = DataFile::openTable(QFileInfo(path).absoluteFilePath(), true);
        rows = file->physicalRows();
        return Done;
    } catch (const xbase::Error& e) {
        if (e.kind() == xbase::Error::Kind::Locked) {
            err(QString::fromUtf8(tooltext::kInUse).arg(path));
            return InUse;
        }
        err(QString::fromUtf8(tooltext::kOpenFailed).arg(path, QString::fromUtf8(e.what())));
        return Failed;
    }
}

bool writeOut(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty()) {
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        return true;
    }
    if (!writeFileAtomically(path, bytes.constData(), size_t(bytes.size()))) {
        err(QString::fromUtf8(analysistext::kWriteError).arg(path));
        return false;
    }
    return true;
}

// CSV to the file given or to standard output, unless only an .xlsx is asked for.
bool writeSheet(const analysis::Sheet& sheet, const char* name, const QString& csvPath, const QString& xlsxPath) {
    if (!xlsxPath.isEmpty()) {
        QString problem;
        if (!analysis::writeXlsx(sheet, QString::fromUtf8(name), xlsxPath, &problem)) {
            err(problem);
            return false;
        }
        if (csvPath.isEmpty()) return true;
    }
    return writeOut(csvPath, analysis::toCsv(sheet));
}

// The files shipped for the comparison: analysis/ beside the tool, then the
// installed share/brodex/analysis/.
QString shippedFile(const char* name) { return analysis::shippedDataFile(QLatin1String(name)); }

// The standard compared with unless --standard names one: the hatchery's own
// copy in the installation's program folder (what the standards window
// saves), else the shipped one.
QString defaultStandard() {
    const QString folder = readStartupSettings().programFolder;
    if (!folder.isEmpty()) {
        const QString own = analysis::userStandardsPath(folder);
        if (QFileInfo::exists(own)) return own;
    }
    return shippedFile("agir-damizlik.csv");
}

// The options after the data file: --by, --csv, --xlsx, and for the
// comparison --standard; each takes a value.
struct Options {
    QString by, csvPath, xlsxPath, standardPath;

    bool read(const QStringList& args, bool standardToo) {
        for (qsizetype i = 1; i < args.size(); ++i) {
            QString* value = nullptr;
            if (args[i] == QLatin1String("--by"))
                value = &by;
            else if (args[i] == QLatin1String("--csv"))
                value = &csvPath;
            else if (args[i] == QLatin1String("--xlsx"))
                value = &xlsxPath;
            else if (standardToo && args[i] == QLatin1String("--standard"))
                value = &standardPath;
            if (!value || i + 1 >= args.size()) {
                err(QString::fromUtf8(tooltext::kUnknownOption).arg(args[i]));
                return false;
            }
            *value = args[++i];
        }
        return true;
    }
};

}  // namespace

int cmdSummary(const QStringList& args) {
    if (args.isEmpty()) {
        err(QString::fromUtf8(analysistext::kSummaryUsage));
        return Failed;
    }
    Options o;
    if (!o.read(args, false)) return Failed;
    const QString &by = o.by, &csvPath = o.csvPath, &xlsxPath = o.xlsxPath;
    std::vector<analysis::Key> keys;
    QString problem;
    if (!analysis::parseKeys(by.isEmpty() ? QStringLiteral("farm") : by, keys, &problem)) {
        err(problem);
        return Failed;
    }
    RecordArray rows;
    if (int code = loadRows(args[0], rows, {csvPath, xlsxPath})) return code;
    if (!analysis::keysFitKind(keys, analysis::kindOf(rows.layout()), &problem)) {
        err(problem);
        return Refused;
    }
    const analysis::Grouping g = analysis::groupRecords(rows, keys);
    return writeSheet(analysis::summarySheet(g), analysistext::kSummarySheet, csvPath, xlsxPath) ? Done : Failed;
}

int cmdLint(const QStringList& args) {
    if (args.size() != 1) {
        err(QString::fromUtf8(analysistext::kLintUsage));
        return Failed;
    }
    RecordArray rows;
    if (int code = loadRows(args[0], rows, {})) return code;
    const std::vector<analysis::Finding> findings = analysis::checkRecords(rows);
    uint32_t records = 0, last = 0;
    for (const analysis::Finding& f : findings) {
        out(analysis::findingLine(f));
        if (records == 0 || f.row != last) ++records;
        last = f.row;
    }
    if (findings.empty())
        out(QString::fromUtf8(analysistext::kNoFindings).arg(rows.rowCount()));
    else
        out(QString::fromUtf8(analysistext::kFindingCount).arg(records).arg(findings.size()).arg(rows.rowCount()));
    return Done;
}

int cmdCompare(const QStringList& args) {
    if (args.isEmpty()) {
        err(QString::fromUtf8(analysistext::kCompareUsage));
        return Failed;
    }
    Options o;
    o.standardPath = defaultStandard();
    if (!o.read(args, true)) return Failed;
    const QString &by = o.by, &csvPath = o.csvPath, &xlsxPath = o.xlsxPath, &standardPath = o.standardPath;
    std::vector<analysis::Key> keys;
    QString problem;
    if (!by.isEmpty() && !analysis::parseKeys(by, keys, &problem)) {
        err(problem);
        return Failed;
    }
    const auto standards = analysis::Standards::load(standardPath, &problem);
    if (!standards) {
        err(problem);
        return Failed;
    }
    const auto causes = analysis::Causes::load(shippedFile("nedenler.txt"), &problem);
    if (!causes) err(problem);  // the comparison goes on without them
    RecordArray rows;
    if (int code = loadRows(args[0], rows, {csvPath, xlsxPath})) return code;
    const analysis::Causes* causesOf = causes ? &*causes : nullptr;
    analysis::ComparisonResult result;
    if (keys.empty() && xlsxPath.isEmpty()) {
        // Tray by tray: ten lines a tray, written as they come, a block at a time.
        bool ran = true;
        auto stream = [&](QIODevice* out) {
            bool first = true, written = true;
            analysis::ComparisonResult block;
            auto flush = [&] {
                QByteArray csv = analysis::toCsv(analysis::comparisonSheet(block, causesOf));
                if (!first) csv.remove(0, csv.indexOf('\n') + 1);  // the headings once
                if (!out)
                    std::fwrite(csv.constData(), 1, size_t(csv.size()), stdout);
                else if (out->write(csv) != csv.size())
                    written = false;
                first = false;
                block.rows.clear();
            };
            ran = analysis::compareWithStandard(rows, *standards, keys, result, &problem,
                                                [&](analysis::ComparisonRow&& row) {
                                                    block.rows.push_back(std::move(row));
                                                    if (block.rows.size() == 10000) flush();
                                                });
            if (!ran) return false;
            flush();
            return written;
        };
        const bool written = csvPath.isEmpty()
                                 ? stream(nullptr)
                                 : writeFileAtomically(csvPath, [&](QIODevice& out) { return stream(&out); });
        if (!ran) {
            err(problem);
            return Refused;
        }
        if (result.skipped) err(QString::fromUtf8(analysistext::kNoStandardFor).arg(result.skipped));
        if (!written) {
            err(QString::fromUtf8(analysistext::kWriteError).arg(csvPath));
            return Failed;
        }
        return Done;
    }
    if (!analysis::compareWithStandard(rows, *standards, keys, result, &problem)) {
        err(problem);
        return Refused;
    }
    if (result.skipped) err(QString::fromUtf8(analysistext::kNoStandardFor).arg(result.skipped));
    const analysis::Sheet sheet = analysis::comparisonSheet(result, causesOf);
    return writeSheet(sheet, analysistext::kComparisonSheet, csvPath, xlsxPath) ? Done : Failed;
}

}  // namespace brodex::tool
