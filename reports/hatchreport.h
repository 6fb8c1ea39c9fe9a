#pragma once
// The partial and full reports of both data file kinds: fixed-column
// Windows-1254 text with CR LF line ends, written beside the data file.

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

#include "base/atomicfile.h"
#include "datafiles/bytebuffer.h"

class QObject;

namespace brodex {

class BARRAYSERVER;

struct ReportJob {
    QString dataPath;                // full path of the open data file
    uint32_t diskRecordCount = 0;    // records of the table on disk (full reports refuse 0)
    BARRAYSERVER* server = nullptr;  // the working array server, ordered by hatch date
    QList<int> selection;            // partial: 1-based rows of the choice list, ascending
    QList<uint32_t> recnoMap;        // partial: record number of each row of the choice list
    QString lastReportPath;          // in: the current last report path; out: the new one
    QObject* owner = nullptr;        // owner of the message boxes
    // Called now and then while a large report is built, with 0..1000.
    std::function<void(int permille)> progress;
};

bool DOPARTEVAL_GVD(ReportJob& job);
bool FULLEVAL_GVD(ReportJob& job);
bool DOPARTEVAL_AVD(ReportJob& job);
bool FULLEVAL_AVD(ReportJob& job);

// The report text alone (no file, no boxes), handed to `sink` piece by
// piece in order. `name` is the data file's name without folder and
// extension. `rows` calls its argument with a visitor that takes the 0-based
// row of the server's DATA, once per pass over the report set. The general
// report makes one pass; the analysis report two (failure rows and sums,
// then the efficiency rows), and a partial one a third that only positions
// the server again (so that a record that cannot be positioned is reported
// in each of the three).
using RowVisitor = std::function<void(uint32_t row)>;
using RowSource = std::function<void(const RowVisitor&)>;
using ReportSink = std::function<void(const char* bytes, size_t n)>;
void buildGeneralReport(const QString& name, bool partial, const BARRAYSERVER& server, const RowSource& rows,
                        const ReportSink& sink);
void buildAnalysisReport(const QString& name, bool partial, const BARRAYSERVER& server, const RowSource& rows,
                         const ReportSink& sink);

}  // namespace brodex
