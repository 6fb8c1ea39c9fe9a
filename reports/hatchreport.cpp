#include "reports/hatchreport.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "base/prompt.h"
#include "datafiles/barrayserver.h"
#include "reports/measures.h"
#include "reports/reporttexts.h"
#include "xbase/cp1254.h"

namespace brodex {

namespace {

namespace rt = reporttext;

std::string cp(const char* utf8) { return xbase::cp1254::fromUtf8(utf8); }
std::string cp(const QString& s) { return xbase::cp1254::fromUtf8(s.toStdString()); }

// One report being written: lines of Windows-1254 bytes ended by CR LF,
// handed to the sink a megabyte at a time, so that the whole text is never
// held in memory.
class Lines {
public:
    explicit Lines(const ReportSink& sink) : m_sink(sink) { m_out.reserve(kChunk + 4096); }
    Lines(const Lines&) = delete;
    Lines& operator=(const Lines&) = delete;

    std::string line;

    Lines& blanks(size_t n) {
        line.append(n, ' ');
        return *this;
    }
    Lines& add(const std::string& s) {
        line += s;
        return *this;
    }
    Lines& padL(const std::string& s, size_t n) {
        if (s.size() < n) line.append(n - s.size(), ' ');
        line += s;
        return *this;
    }
    Lines& value(const Measure& m, size_t width) {
        char text[5];
        m.writeText(text);
        line.append(width - 4, ' ');  // the blank before the column and the padding to its width
        line.append(text, 5);
        return *this;
    }
    Lines& date(std::string_view raw) {
        char d[10];
        fieldvalue::formatDate(raw, d);
        line.append(d, 10);
        return *this;
    }
    // Ends the line, padded with blanks or cut to width (0: as it stands).
    void end(size_t width = 0) {
        if (width) line.resize(width, ' ');
        line += "\r\n";
        m_out += line;
        line.clear();
        if (m_out.size() >= kChunk) flush();
    }
    void flush() {
        if (!m_out.empty()) m_sink(m_out.data(), m_out.size());
        m_out.clear();
    }

private:
    static constexpr size_t kChunk = size_t(1) << 20;
    const ReportSink& m_sink;
    std::string m_out;
};

QString nameOf(const QString& dataPath) {
    QString name = QFileInfo(dataPath).fileName();
    if (name.size() >= 4 && name.at(name.size() - 4) == QLatin1Char('.')) name.chop(4);
    return name;
}

struct Fields {
    explicit Fields(const RecordLayout& l, std::initializer_list<const char*> names) {
        for (const char* n : names) index.push_back(l.fieldIndex(n));
    }
    std::vector<int> index;
};

int64_t num(const RecordArray& rows, uint32_t row, int field) { return rows.number(row, field); }

GeneralCounts generalCounts(const RecordArray& rows, uint32_t row, const Fields& f) {
    return {num(rows, row, f.index[0]), num(rows, row, f.index[1]), num(rows, row, f.index[2]),
            num(rows, row, f.index[3]), num(rows, row, f.index[4])};
}

AnalCounts analCounts(const RecordArray& rows, uint32_t row, const Fields& f) {
    AnalCounts c;
    c.eggset = num(rows, row, f.index[0]);
    for (size_t k = 0; k < c.cat.size(); ++k) c.cat[k] = num(rows, row, f.index[k + 1]);
    c.chickh = num(rows, row, f.index[12]);
    return c;
}

void failureRow(Lines& l, const AnalFailure& f) {
    for (const Measure* m : {&f.infertile, &f.embryonic, &f.pipped, &f.culledChicks, &f.cracked, &f.contaminated,
                             &f.culledEggs, &f.smallEndUp}) {
        l.value(*m, 10);
    }
}

// Visits the rows of the report set once per call, telling the progress
// over all passes now and then.
RowSource fullSource(const ReportJob& job, int passes) {
    return [&job, passes, pass = 0](const RowVisitor& visit) mutable {
        const BARRAYSERVER& server = *job.server;
        const size_t n = server.orderSize();
        const size_t total = n * size_t(passes);
        for (size_t p = 0; p < n; ++p) {
            if (job.progress && (p & 0xFFFF) == 0) job.progress(int((size_t(pass) * n + p) * 1000 / total));
            visit(server.recnoAt(p) - 1);
        }
        ++pass;
        if (job.progress && pass == passes) job.progress(1000);
    };
}

RowSource partialSource(ReportJob& job) {
    return [&job](const RowVisitor& visit) {
        for (int entry : job.selection) {
            const bool known = entry >= 1 && entry <= job.recnoMap.size();
            if (known && job.server->GOTO(job.recnoMap.at(entry - 1))) {
                visit(job.server->RECNO() - 1);
                continue;
            }
            if (const auto& status = job.server->STATUS()) {
                showBox(status->caption, status->description + QStringLiteral("\r\n\r\n") + status->helpContext,
                        PromptBox::Icon::Stop, PromptBox::Buttons::Ok, job.owner);
            }
        }
    };
}

bool refuseEmpty(const ReportJob& job) {
    if (job.diskRecordCount > 0) return false;
    showBox(QString::fromUtf8(rt::kCaptionMessage), QString::fromUtf8(rt::kNotEnoughRecords),
            PromptBox::Icon::Information, PromptBox::Buttons::Ok, job.owner);
    return true;
}

// The frame every builder shares: busy pointer while the text is built and
// written, straight into a new file beside the data file that takes the
// report's name once it is complete; then the last report path.
bool runReport(ReportJob& job, bool analysis, bool partial) {
    Prompt::instance().setBusy(true);
    const QString name = nameOf(job.dataPath);
    const RowSource rows = partial ? partialSource(job) : fullSource(job, analysis ? 2 : 1);
    auto build = [&](const ReportSink& sink) {
        analysis ? buildAnalysisReport(name, partial, *job.server, rows, sink)
                 : buildGeneralReport(name, partial, *job.server, rows, sink);
    };
    const QString path = reportPathFor(job.dataPath, analysis ? QStringLiteral(".AVD") : QStringLiteral(".GVD"));
    bool built = false;
    const bool written = writeFileAtomically(path, [&](QIODevice& out) {
        bool ok = true;
        build([&](const char* bytes, size_t n) { ok = ok && out.write(bytes, qint64(n)) == qint64(n); });
        built = true;
        return ok;
    });
    // A file that cannot be made: the report still goes through its rows
    // (a partial one tells of each record it cannot find), written nowhere.
    if (!built) build([](const char*, size_t) {});
    Prompt::instance().setBusy(false);
    if (written) {
        job.lastReportPath = path;
    } else {
        showBox(QString::fromUtf8(rt::kCaptionInfo), QString::fromUtf8(rt::kReportWriteError),
                PromptBox::Icon::Information, PromptBox::Buttons::Ok, job.owner);
    }
    return true;
}

}  // namespace

void buildGeneralReport(const QString& name, bool partial, const BARRAYSERVER& server, const RowSource& rows,
                        const ReportSink& sink) {
    const RecordArray& data = server.DATA();
    const Fields f(data.layout(), {"EGGSET", "INFERT", "UNHATCH", "DEADOT", "CHICKH"});
    const int hdate = data.layout().fieldIndex("HDATE");
    static const std::string title[2] = {cp(rt::kGvdFullTitle), cp(rt::kGvdPartialTitle)};
    static const std::string dateHeading = cp(rt::kDateHeading);
    static const std::string overall = cp(rt::kOverall);
    static const std::string headings[5] = {cp(rt::kGvdHeadings[0]), cp(rt::kGvdHeadings[1]), cp(rt::kGvdHeadings[2]),
                                            cp(rt::kGvdHeadings[3]), cp(rt::kGvdHeadings[4])};
    static const std::string totalEggs = cp(rt::kGvdTotalEggs), totalChicks = cp(rt::kGvdTotalChicks);
    const std::string rule = std::string(5, ' ') + std::string(75, '-');

    Lines l(sink);
    l.blanks(5).add(cp(name)).add(title[partial]).end(partial ? 100 : 120);
    l.add(rule).end();
    l.blanks(5).add(dateHeading);
    for (const auto& h : headings) l.blanks(1).add(h);
    l.end(80);
    l.add(rule).end();

    auto row = [&l](const GeneralMeasures& m) {
        l.value(m.fertility, 10).value(m.hatchOfFertile, 10).value(m.deadInShell, 10);
        l.value(m.deadOnTray, 11).value(m.hatchability, 11).end(80);
    };
    GeneralCounts sum;
    rows([&](uint32_t r) {
        const GeneralCounts c = generalCounts(data, r, f);
        sum += c;
        l.blanks(5).date(data.raw(r, hdate));
        row(generalMeasures(c));
    });
    l.add(rule).end();
    l.blanks(5).add(overall);
    row(generalMeasures(sum));
    l.add(rule).end();
    l.blanks(5).add(totalEggs).add(std::to_string(sum.eggset)).end(80);
    l.blanks(5).add(totalChicks).add(std::to_string(sum.chickh)).end(80);
    l.blanks(partial ? 80 : 120).end();
    l.blanks(35).add(rt::kEndMark).end(80);
    l.flush();
}

void buildAnalysisReport(const QString& name, bool partial, const BARRAYSERVER& server, const RowSource& rows,
                         const ReportSink& sink) {
    const RecordArray& data = server.DATA();
    const Fields f(data.layout(), {"EGGSET", "INFERT", "DEADEM1", "DEADEM2", "DEADEM3", "PIPEDUH", "CULCHICK",
                                   "CRACKS1", "CRACKS2", "CONTAMI", "CULEGGS", "SMENDUP", "CHICKH"});
    const int hdate = data.layout().fieldIndex("HDATE");
    static const std::string title[2] = {cp(rt::kAvdFullTitle), cp(rt::kAvdPartialTitle)};
    static const std::string dateHeading = cp(rt::kDateHeading);
    static const std::string overall = cp(rt::kOverall);
    static const std::string failureTitle = cp(rt::kAvdFailureTitle), efficiencyTitle = cp(rt::kAvdEfficiencyTitle);
    static const std::string totalEggs = cp(rt::kAvdTotalEggs), totalChicks = cp(rt::kAvdTotalChicks);
    const std::string rule = std::string(5, ' ') + std::string(partial ? 100 : 90, '-');

    Lines l(sink);
    l.blanks(5).add(cp(name)).add(title[partial]).end(100);
    l.blanks(partial ? 105 : 0).end();
    l.blanks(5).add(failureTitle).end(100);
    l.add(rule).end();
    l.blanks(5).add(dateHeading);
    for (const char* h : rt::kAvdFailureHeadings) l.blanks(1).padL(cp(h), 10);
    l.end();
    l.add(rule).end();

    // First pass: the failure rows and the sums; the second pass writes the
    // efficiency rows below the failure table (a partial report makes a third
    // that only positions the server again).
    AnalCounts sum;
    rows([&](uint32_t r) {
        const AnalCounts c = analCounts(data, r, f);
        sum += c;
        l.blanks(5).date(data.raw(r, hdate));
        failureRow(l, analFailure(c));
        l.end();
    });
    l.add(rule).end();
    l.blanks(5).add(overall);
    failureRow(l, analFailure(sum));
    l.end();
    l.end();

    l.blanks(5).add(efficiencyTitle).end(100);
    l.add(rule).end();
    l.blanks(5).add(dateHeading);
    {
        const size_t widths[6] = {10, 11, 10, 10, 10, 10};
        for (int i = 0; i < 6; ++i) l.blanks(1).padL(cp(rt::kAvdEfficiencyHeadings[i]), widths[i]);
    }
    l.end(100);
    l.add(rule).end();
    rows([&](uint32_t r) {
        const AnalEfficiency e = analEfficiency(analCounts(data, r, f));
        l.blanks(5).date(data.raw(r, hdate));
        l.value(e.fertility, 10).value(e.hatchability, 10).value(e.hatchOfFertile, 11);
        l.value(e.acilma, 10).value(e.expected, 10).value(e.residual, 10).end(100);
    });
    if (partial) rows([](uint32_t) {});
    l.add(rule).end();
    const AnalEfficiency e = analEfficiency(sum);
    l.blanks(5).add(overall);
    l.value(e.fertility, 10).value(e.hatchability, 11).value(e.hatchOfFertile, 10);
    l.value(e.acilma, 10).value(e.expected, 10).value(e.residual, 10).end(100);
    l.add(rule).end();
    l.blanks(5).add(totalEggs).add(std::to_string(sum.eggset)).end(100);
    l.blanks(5).add(totalChicks).add(std::to_string(sum.chickh)).end(100);
    l.blanks(partial ? 100 : 95).end();
    l.blanks(35).add(rt::kEndMark).end(100);
    l.flush();
}

bool DOPARTEVAL_GVD(ReportJob& job) { return runReport(job, false, true); }

bool FULLEVAL_GVD(ReportJob& job) { return refuseEmpty(job) ? false : runReport(job, false, false); }

bool DOPARTEVAL_AVD(ReportJob& job) { return runReport(job, true, true); }

bool FULLEVAL_AVD(ReportJob& job) { return refuseEmpty(job) ? false : runReport(job, true, false); }

}  // namespace brodex
