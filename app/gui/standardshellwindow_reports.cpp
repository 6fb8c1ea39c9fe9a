// Report commands of the shell: the partial and the full report of the open
// data file, each over a fresh working array server and under the wait notice.

#include "app/apptexts.h"
#include "app/gui/standardshellwindow.h"
#include "reports/gui/actalert.h"
#include "reports/gui/mchoice.h"
#include "reports/hatchreport.h"

namespace brodex {

namespace {

// Reports of large files move a progress bar in the wait notice.
constexpr size_t kProgressFrom = 200000;

ReportJob makeJob(STANDARDSHELLWINDOW* shell, ACTALERT* notice) {
    ShellState& s = shellState();
    ReportJob job;
    job.dataPath = s.openTablePath();
    job.diskRecordCount = s.dataServer ? s.dataServer->recCount() : 0;
    job.server = s.workingArrayServer;
    job.selection = s.selectionList;
    job.recnoMap = s.recordNumberMap;
    job.lastReportPath.clear();  // set by the report once its file is written
    job.owner = shell;
    if (notice && job.server && job.server->orderSize() >= kProgressFrom) {
        job.progress = [notice](int permille) { notice->setProgress(permille); };
    }
    return job;
}

// A report file was written (its path in the job): it becomes the last
// report, and the status bar says where it is and how to look at it.
void takeReport(STANDARDSHELLWINDOW* shell, const ReportJob& job) {
    if (job.lastReportPath.isEmpty()) return;
    shellState().lastReportPath = job.lastReportPath;
    shell->showStatusMessage(QString::fromUtf8(texts::kReportWrittenNote).arg(job.lastReportPath));
}

void closeWorkingArrayServer() {
    ShellState& s = shellState();
    if (s.workingArrayServer) {
        s.workingArrayServer->CLOSE();
        delete s.workingArrayServer.data();
    }
}

}  // namespace

void STANDARDSHELLWINDOW::PARTEVAL() {
    ShellState& s = state();
    if (!s.hasDataServer() || !OPENASERVER()) return;
    const bool general = s.openFileKind == QLatin1String(".GVD");
    {
        std::unique_ptr<MChoiceDialog> dialog;
        if (general) {
            dialog = std::make_unique<MCHOICE_COM>(*s.workingArrayServer, this);
        } else {
            dialog = std::make_unique<MCHOICE_ANAL>(*s.workingArrayServer, this);
        }
        dialog->exec();
        s.recordNumberMap = dialog->recordNumberMap();
        s.selectionList = dialog->selectionList();
    }
    ACTALERT* notice = AALERT(this);
    if (!s.selectionList.isEmpty()) {
        ReportJob job = makeJob(this, notice);
        general ? DOPARTEVAL_GVD(job) : DOPARTEVAL_AVD(job);
        takeReport(this, job);
    }
    closeWorkingArrayServer();
    delete notice;
}

void STANDARDSHELLWINDOW::FULLEVAL() {
    ShellState& s = state();
    if (!s.hasDataServer()) return;
    ACTALERT* notice = AALERT(this);
    if (!OPENASERVER()) {
        delete notice;
        return;
    }
    ReportJob job = makeJob(this, notice);
    s.openFileKind == QLatin1String(".GVD") ? FULLEVAL_GVD(job) : FULLEVAL_AVD(job);
    takeReport(this, job);
    closeWorkingArrayServer();
    delete notice;
}

}  // namespace brodex
