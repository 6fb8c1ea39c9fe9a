// brodex: the command-line tool. Reports, new files, CSV import and export,
// checks and re-indexing of data files, without a display.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include "base/atomicfile.h"
#include "base/prompt.h"
#include "datafiles/barrayserver.h"
#include "datafiles/csvio.h"
#include "datafiles/datafile.h"
#include "reports/hatchreport.h"
#include "tools/analysiscommands.h"
#include "tools/fileprobe.h"
#include "tools/setupcommand.h"
#include "tools/tooltexts.h"
#include "xbase/index.h"
#include "xbase/table.h"

using namespace brodex;

namespace {

enum Exit { Done = 0, Refused = 1, Failed = 2, InUse = 3 };

void out(const QString& s) { std::fputs((s + QLatin1Char('\n')).toUtf8().constData(), stdout); }
void err(const QString& s) {
    std::fputs((QStringLiteral("brodex: ") + s + QLatin1Char('\n')).toUtf8().constData(), stderr);
}

QString absolute(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

QString tr8(const char* utf8) { return QString::fromUtf8(utf8); }
std::string local(const QString& path) { return QFile::encodeName(path).toStdString(); }

int inUse(const QString& path) {
    err(tr8(tooltext::kInUse).arg(path));
    return InUse;
}

// Why a whole file could not be written at path, in the user's words.
QString reasonFor(int error, bool folder) {
    switch (error) {
        case EACCES:
        case EPERM:
            return tr8(folder ? tooltext::kNoFolderPermission : tooltext::kNoFilePermission);
        case EROFS:
            return tr8(tooltext::kReadOnlyDisk);
        case ENOSPC:
        case EDQUOT:
            return tr8(tooltext::kDiskFull);
        case EISDIR:
            return tr8(tooltext::kIsFolder);
        case ENOENT:
        case ENOTDIR:
            return tr8(tooltext::kNoFolder);
        default:
            return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString whyNotWritable(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) return tr8(tooltext::kIsFolder);
    if (info.exists() && ::access(local(path).c_str(), W_OK) != 0) return reasonFor(errno, false);
    // A whole file is written as a new file beside the old one: try one.
    const std::string probe = local(info.absolutePath() + QStringLiteral("/.brodex-probe-XXXXXX"));
    std::vector<char> name(probe.begin(), probe.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return reasonFor(errno, true);
    ::close(fd);
    ::unlink(name.data());
    return tr8(tooltext::kUnknownReason);
}

// Opens a file to read only when it is a regular file: a FIFO or a device
// under the name must not make us wait.
bool openRegular(const QString& path, QFile& file, QString& problem) {
    const int fd = ::open(local(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        problem = tr8(tooltext::kCsvUnreadable).arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        problem = tr8(tooltext::kNotRegular).arg(path);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        problem = tr8(tooltext::kCsvUnreadable).arg(path, file.errorString());
        return false;
    }
    return true;
}

int notDataFile(const QString& path) {
    err(tr8(tooltext::kNotDataFile).arg(path));
    return Failed;
}

void sayIfStale(DataFile& file) {
    if (file.indexState() == DataFile::IndexState::Stale)
        err(tr8(tooltext::kStaleIndex).arg(indexPathFor(file.path())));
}

// With IndexCheck::WithFirstLoad the caller loads the working array at once
// (workingArray), which checks the index on its way.
std::unique_ptr<DataFile> openData(const QString& path, int& code,
                                   DataFile::IndexCheck check = DataFile::IndexCheck::AtOpen) {
    if (!isDataFilePath(path)) {
        code = notDataFile(path);
        return nullptr;
    }
    if (!QFile::exists(path)) {
        err(tr8(tooltext::kNotFound).arg(path));
        code = Failed;
        return nullptr;
    }
    try {
        auto file = DataFile::open(absolute(path), check);
        if (check == DataFile::IndexCheck::AtOpen) sayIfStale(*file);
        return file;
    } catch (const xbase::Error& e) {
        if (e.kind() == xbase::Error::Kind::Locked) {
            code = inUse(path);
            return nullptr;
        }
        err(tr8(tooltext::kOpenFailed).arg(path, QString::fromUtf8(e.what())));
        code = Failed;
        return nullptr;
    }
}

RecordArray workingArray(DataFile& file) {
    RecordArray rows = file.AKTPRODIZOLUSTUR();
    sayIfStale(file);
    return rows;
}

// "1,3,5-7" -> {1,3,5,6,7}; false on bad text.
bool parsePositions(const QString& text, std::set<int>& out) {
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList range = part.trimmed().split(QLatin1Char('-'));
        bool ok1 = false, ok2 = true;
        const int a = range.value(0).toInt(&ok1);
        const int b = range.size() == 2 ? range.value(1).toInt(&ok2) : a;
        if (!ok1 || !ok2 || range.size() > 2 || a < 1 || b < a || b - a > 10'000'000) return false;
        for (int i = a; i <= b; ++i) out.insert(i);
    }
    return !out.empty();
}

int cmdReport(const QStringList& args) {
    if (args.isEmpty()) {
        err(tr8(tooltext::kReportNoFile));
        return Failed;
    }
    QString partialText;
    bool partial = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--partial") && i + 1 < args.size()) {
            partial = true;
            partialText = args[++i];
        } else {
            err(tr8(tooltext::kUnknownOption).arg(args[i]));
            return Failed;
        }
    }
    int code = Done;
    auto file = openData(args[0], code, DataFile::IndexCheck::WithFirstLoad);
    if (!file) return code;

    ReportJob job;
    job.dataPath = file->path();
    job.diskRecordCount = file->recordCount();
    BARRAYSERVER server(structForKind(file->kind()), workingArray(*file));
    server.CREATEORDER(QString::fromLatin1(kHatchDateKey.data(), qsizetype(kHatchDateKey.size())));
    job.server = &server;
    const bool analysis = file->kind() == QLatin1String(".AVD");
    bool ran = false;
    if (partial) {
        std::set<int> positions;
        if (!parsePositions(partialText, positions)) {
            err(tr8(tooltext::kBadPositions).arg(partialText));
            return Failed;
        }
        if (*positions.rbegin() > int(server.orderSize())) {
            err(tr8(tooltext::kNoSuchPosition).arg(server.orderSize()).arg(*positions.rbegin()));
            return Refused;
        }
        for (size_t p = 0; p < server.orderSize(); ++p) job.recnoMap << server.recnoAt(p);
        for (int p : positions) job.selection << p;
        ran = analysis ? DOPARTEVAL_AVD(job) : DOPARTEVAL_GVD(job);
    } else {
        ran = analysis ? FULLEVAL_AVD(job) : FULLEVAL_GVD(job);
    }
    if (!ran) return Refused;
    if (job.lastReportPath.isEmpty()) {
        const QString target = reportPathFor(job.dataPath, file->kind());
        err(tr8(tooltext::kReportWriteFailed).arg(target, whyNotWritable(target)));
        return Failed;
    }
    out(job.lastReportPath);
    return Done;
}

int cmdNew(const QStringList& args) {
    if (args.isEmpty()) {
        err(tr8(tooltext::kNewNoFile));
        return Failed;
    }
    const bool force = args.contains(QStringLiteral("--force"));
    const QString path = absolute(args[0]);
    if (!isDataFilePath(path)) return notDataFile(args[0]);
    if (tool::heldElsewhere(path)) return inUse(args[0]);
    if (QFile::exists(path) && !force) {
        err(tr8(tooltext::kAlreadyExists).arg(args[0]));
        return Refused;
    }
    ConsolePrompt yes(Prompt::Answer::Yes);
    Prompt::install(&yes);
    const bool ok = fileKindOf(path) == QLatin1String(".AVD") ? AFILECREATE(path) : CFILECREATE(path);
    Prompt::install(nullptr);
    if (!ok) return Failed;
    out(path);
    return Done;
}

int cmdImport(const QStringList& given) {
    QStringList args;
    CsvEncoding encoding = CsvEncoding::Utf8;
    for (qsizetype i = 0; i < given.size(); ++i) {
        if (given[i] == QLatin1String("--encoding") && i + 1 < given.size()) {
            const QString name = given[++i].toLower();
            if (name == QLatin1String("cp1254") || name == QLatin1String("windows-1254")) {
                encoding = CsvEncoding::Cp1254;
            } else if (name == QLatin1String("utf8") || name == QLatin1String("utf-8")) {
                encoding = CsvEncoding::Utf8;
            } else {
                err(tr8(tooltext::kUnknownEncoding).arg(given[i]));
                return Failed;
            }
        } else if (given[i].startsWith(QLatin1String("--"))) {
            err(tr8(tooltext::kUnknownOption).arg(given[i]));
            return Failed;
        } else {
            args << given[i];
        }
    }
    if (args.size() != 2) {
        err(tr8(tooltext::kImportUsage));
        return Failed;
    }
    QFile csv;
    QString problem;
    if (!openRegular(args[0], csv, problem)) {
        err(problem);
        return Failed;
    }
    int code = Done;
    auto file = openData(args[1], code);
    if (!file) return code;
    // The new rows follow the table's own records, in the table's record
    // order; they are read straight into the rows written back, piece by
    // piece, so the CSV text is never held whole.
    RecordArray physical = file->physicalRows();
    const uint32_t before = physical.rowCount();
    CsvError e;
    if (!readCsv(csv, encoding, physical, e)) {
        err(tr8(tooltext::kCsvFailed).arg(args[0]).arg(e.line).arg(e.message));
        return Refused;
    }
    try {
        file->PROBDBFUPDATE(physical);  // the index follows the rewrite
    } catch (const xbase::Error& ex) {
        err(tr8(tooltext::kWriteFailed).arg(args[1], QString::fromUtf8(ex.what())));
        return Failed;
    }
    out(tr8(tooltext::kImported).arg(physical.rowCount() - before).arg(file->recordCount()));
    return Done;
}

int cmdExport(const QStringList& args) {
    if (args.isEmpty() || args.size() > 2) {
        err(tr8(tooltext::kExportUsage));
        return Failed;
    }
    int code = Done;
    auto file = openData(args[0], code, DataFile::IndexCheck::WithFirstLoad);
    if (!file) return code;
    const RecordArray rows = workingArray(*file);
    if (args.size() == 1) {
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly) || !writeCsv(rows, out)) return Failed;
        return Done;
    }
    if ((code = tool::refuseOutputTarget(file->path(), args[1])) != Done) return code;
    // Through a link the file it points to is replaced, never the link.
    const QFileInfo info(args[1]);
    const QString target = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    if (!writeFileAtomically(target, [&](QIODevice& out) { return writeCsv(rows, out); })) {
        err(tr8(tooltext::kWriteFailed).arg(args[1], whyNotWritable(target)));
        return Failed;
    }
    return Done;
}

int cmdCheck(const QStringList& args) {
    if (args.size() != 1) {
        err(tr8(tooltext::kCheckUsage));
        return Failed;
    }
    const QString path = absolute(args[0]);
    if (!isDataFilePath(path)) return notDataFile(args[0]);
    std::unique_ptr<xbase::Table> table;
    try {
        table = xbase::Table::open(QFile::encodeName(path).toStdString(), xbase::Table::Mode::ReadOnly);
    } catch (const xbase::Error& e) {
        if (e.kind() == xbase::Error::Kind::Locked) return inUse(args[0]);
        out(tr8(tooltext::kTableUnreadable).arg(QString::fromUtf8(e.what())));
        return Refused;
    }
    QStringList problems;
    QString layoutProblem;
    if (!tableMatchesLayout(*table, structForKind(fileKindOf(path)), &layoutProblem)) {
        problems << tr8(tooltext::kWrongLayout).arg(layoutProblem);
    }
    const QString indexPath = indexPathFor(path);
    if (!QFile::exists(indexPath)) {
        problems << tr8(tooltext::kNoIndex).arg(indexPath);
    } else {
        try {
            auto index = xbase::CdxIndex::open(*table, QFile::encodeName(indexPath).toStdString(), kHatchDateKey);
            for (const auto& p : index->verify()) problems << QString::fromStdString(p);
        } catch (const xbase::Error& e) {
            problems << tr8(tooltext::kBrokenIndex).arg(QString::fromUtf8(e.what()));
        }
    }
    if (problems.isEmpty()) {
        out(tr8(tooltext::kSound).arg(args[0]).arg(table->recordCount()));
        return Done;
    }
    for (const QString& p : problems) out(p);
    return Refused;
}

int cmdReindex(const QStringList& args) {
    if (args.size() != 1) {
        err(tr8(tooltext::kReindexUsage));
        return Failed;
    }
    int code = Done;
    auto file = openData(args[0], code);
    if (!file) return code;
    try {
        file->reindex();
    } catch (const xbase::Error& e) {
        err(tr8(tooltext::kReindexFailed).arg(QString::fromUtf8(e.what())));
        return Failed;
    }
    out(tr8(tooltext::kReindexed));
    return Done;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h") ||
        args[0] == QLatin1String("help")) {
        std::fputs(tooltext::kHelp, args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? Failed : Done;
    }
    const QString command = args.takeFirst();
    if (command == QLatin1String("report")) return cmdReport(args);
    if (command == QLatin1String("new")) return cmdNew(args);
    if (command == QLatin1String("import")) return cmdImport(args);
    if (command == QLatin1String("export")) return cmdExport(args);
    if (command == QLatin1String("check")) return cmdCheck(args);
    if (command == QLatin1String("reindex")) return cmdReindex(args);
    if (command == QLatin1String("setup")) return tool::cmdSetup(args);
    if (command == QLatin1String("summary")) return tool::cmdSummary(args);
    if (command == QLatin1String("lint")) return tool::cmdLint(args);
    if (command == QLatin1String("compare")) return tool::cmdCompare(args);
    err(tr8(tooltext::kUnknownCommand).arg(command));
    return Failed;
}
