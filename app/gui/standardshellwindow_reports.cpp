// Report commands of the shell: the partial and the full report of the open
// data file, each over a working array server of its own and under the wait
// notice, both held by the command and gone when it ends.

#include <memory>

#include "app/apptexts.h"
#include "app/gui/standardshellwindow.h"
#include "reports/gui/actalert.h"
#include "reports/gui/mchoice.h"
#include "reports/hatchreport.h"

namespace brodex {

namespace {

// Reports of large files move a progress bar in the wait notice.
constexpr size_t kProgressFrom = 200000;

// The working array server of one report command: closed and deleted when
// the command is done, whichever way it ends.
struct CloseServer {
    void operator()(BARRAYSERVER* server) const {
        server->CLOSE();
        delete server;
    }
};
using ReportServer = std::unique_ptr<BARRAYSERVER, CloseServer>;

// The first tenth of the bar is the working array server being made (copy
// and order), the rest the report itself.
constexpr int kServerShare = 100;

ReportJob makeJob(STANDARDSHELLWINDOW* shell, BARRAYSERVER& server, ACTALERT* notice, int from = 0) {
    ShellState& s = shell->state();
    ReportJob job;
    job.dataPath = s.openTablePath();
    job.diskRecordCount = s.dataServer ? s.dataServer->recCount() : 0;
    job.server = &server;
    job.selection = s.selectionList;
    job.recnoMap = s.recordNumberMap;
    job.lastReportPath.clear();  // set by the report once its file is written
    job.owner = shell;
    if (notice && server.orderSize() >= kProgressFrom) {
        job.progress = progressOf(notice, from, 1000);
    }
    return job;
}

// A report file was written (its path in the job): it becomes the last
// report, and the status bar says where it is and how to look at it.
void takeReport(STANDARDSHELLWINDOW* shell, const ReportJob& job) {
    if (job.lastReportPath.isEmpty()) return;
    shell->state().lastReportPath = job.lastReportPath;
    shell->showStatusMessage(QString::fromUtf8(texts::kReportWrittenNote).arg(job.lastReportPath));
}

}  // namespace

void STANDARDSHELLWINDOW::PARTEVAL() {
    ShellState& s = state();
    if (!s.hasDataServer()) return;
    // A large file: the wait notice while the rows are copied and ordered
    // (most of the bar) and listed; it goes before the choice list shows.
    std::unique_ptr<ACTALERT> listing;
    if (s.workingRecords.rowCount() >= s.longStepRecords) listing.reset(AALERT(this));
    const ReportServer server(newWorkingArrayServer(progressOf(listing.get(), 0, 700)).release());
    if (!server) return;
    const bool general = s.openFileKind == QLatin1String(".GVD");
    {
        std::unique_ptr<MChoiceDialog> dialog;
        if (general) {
            dialog = std::make_unique<MCHOICE_COM>(*server, this);
        } else {
            dialog = std::make_unique<MCHOICE_ANAL>(*server, this);
        }
        if (listing) listing->setProgress(1000);
        listing.reset();
        dialog->exec();
        s.recordNumberMap = dialog->recordNumberMap();
        s.selectionList = dialog->selectionList();
    }
    const std::unique_ptr<ACTALERT> notice(AALERT(this));
    if (!s.selectionList.isEmpty()) {
        ReportJob job = makeJob(this, *server, notice.get());
        general ? DOPARTEVAL_GVD(job) : DOPARTEVAL_AVD(job);
        takeReport(this, job);
    }
}

void STANDARDSHELLWINDOW::FULLEVAL() {
    const ShellState& s = state();
    if (!s.hasDataServer()) return;
    const std::unique_ptr<ACTALERT> notice(AALERT(this));
    const bool large = s.workingRecords.rowCount() >= kProgressFrom;
    std::function<void(int)> serverProgress;
    if (large) {
        notice->setProgress(0);
        serverProgress = progressOf(notice.get(), 0, kServerShare);
    }
    const ReportServer server(newWorkingArrayServer(serverProgress).release());
    if (!server) return;
    ReportJob job = makeJob(this, *server, notice.get(), large ? kServerShare : 0);
    s.openFileKind == QLatin1String(".GVD") ? FULLEVAL_GVD(job) : FULLEVAL_AVD(job);
    takeReport(this, job);
}

}  // namespace brodex
