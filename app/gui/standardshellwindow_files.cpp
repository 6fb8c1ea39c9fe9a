// Data file commands of the shell: new, open, close, save, save as, re-index,
// and the two methods that open the data server and the working array server.

#include <QFile>
#include <QFileInfo>
#include <memory>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

#include "app/apptexts.h"
#include "app/gui/standardshellwindow.h"
#include "app/helpers.h"
#include "base/atomicfile.h"
#include "base/prompt.h"
#include "datafiles/datafile.h"
#include "datafiles/datafilestruct.h"
#include "datafiles/filetexts.h"
#include "datafiles/gui/rke_newfile.h"
#include "reports/gui/actalert.h"
#include "xbase/error.h"

namespace brodex {

namespace ft = filetext;

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

// True when both names lead to one file on disk, however they are spelled:
// another letter case on a case-insensitive disk, "..", a linked folder, a
// hard link.
bool sameFile(const QString& a, const QString& b) {
#ifndef Q_OS_WIN
    struct stat sa {};
    struct stat sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
#endif
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    if (ca.isEmpty() || cb.isEmpty()) return false;
#ifdef Q_OS_WIN
    return ca.compare(cb, Qt::CaseInsensitive) == 0;
#else
    return ca == cb;
#endif
}

// Copies the file `from` over `to` through a new file beside `to` that
// takes its name only once it is complete: a copy that fails half-way
// leaves `to` as it was.
// progress (when given) hears how far the copy has come every 64 MB (up to
// 900) and 1000 once the copy is on the disk under its name.
bool copyOver(const QString& from, const QString& to, const DataFile::Progress& progress = {}) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) return false;
    const qint64 size = in.size();
    qint64 done = 0;
    const bool copied = writeFileAtomically(
        to,
        [&](QIODevice& out) {
            constexpr qint64 kChunk = qint64(1) << 20;
            constexpr qint64 kStep = qint64(64) << 20;
            QByteArray chunk;
            while (!(chunk = in.read(kChunk)).isEmpty()) {
                if (out.write(chunk) != chunk.size()) return false;
                done += chunk.size();
                if (progress && done % kStep < kChunk && done < size) progress(int(done * 900 / size));
            }
            return in.error() == QFileDevice::NoError;
        },
        ReadBack::AtOnce);  // the copy is opened next
    if (copied && progress) progress(1000);
    return copied;
}

}  // namespace

void STANDARDSHELLWINDOW::FILENEW() {
    RKE_NEWFILE dialog(this);
    dialog.exec();
    if (dialog.CRKENEWFILE().isEmpty()) return;
    const QString kind = dialog.NDFTYPE() == 1 ? QStringLiteral(".GVD") : QStringLiteral(".AVD");
    // The name is used as typed; the data folder is never created here.
    const QString path = state().dataFolder() + dialog.CRKENEWFILE() + kind;
    const bool created = kind == QLatin1String(".GVD") ? CFILECREATE(path) : AFILECREATE(path);
    if (created) DOOPENFILE(path);
}

namespace {

void openWithDialog(STANDARDSHELLWINDOW* shell, const char* pattern, const char* filter) {
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.caption = u(ft::kCaptionOpen);
    request.folder = shell->state().dataFolder();
    request.fileName = u(pattern);
    request.filters = {u(filter)};
    request.owner = shell;
    const FileDialogResult result = Prompt::instance().fileDialog(request);
    BDXDEFAULTS(shell->state());
    if (!result.path.isEmpty()) shell->DOOPENFILE(result.path);
}

}  // namespace

void STANDARDSHELLWINDOW::FILEOPEN1() { openWithDialog(this, ft::kGvdPattern, ft::kGvdFilter); }

void STANDARDSHELLWINDOW::FILEOPEN2() { openWithDialog(this, ft::kAvdPattern, ft::kAvdFilter); }

bool STANDARDSHELLWINDOW::DOOPENFILE(const QString& path) {
    if (path.isEmpty()) return false;
    if (!isDataFilePath(path)) {
        ERRMESS(this, path + u(ft::kCannotOpen) + QLatin1Char('\n') + u(ft::kNotDataFile));
        return false;
    }
    ShellState& s = state();
    if (s.hasDataServer() && s.openTablePath() == path) return false;
    if (!QFile::exists(path)) {
        ERRMESS(this, path + u(ft::kNotFound));
        return false;
    }
    if (!(QFileInfo(path).permissions() & QFile::WriteOwner)) FACLEARRO(path);
    const QString kind = fileKindOf(path);
    // A large file: the wait notice while its index is checked and its
    // records are read (records counted from the file's size, at most).
    const qint64 recordBytes = RecordLayout::forDefs(structForKind(kind))->recordLength();
    std::unique_ptr<ACTALERT> notice;
    if (QFileInfo(path).size() / recordBytes >= qint64(s.longStepRecords)) {
        // The open file is closed first (its question answered) before the notice shows.
        if (s.hasDataServer()) {
            FILECLOSE();
            if (s.hasDataServer()) return false;
        }
        notice.reset(AALERT(this));
    }
    // An index that must be built is built at open (the first half of the
    // bar); one that opens is checked while the records are read, which
    // takes the rest.
    const Progress bar = progressOf(notice.get());
    int reached = 0;
    const Progress opening = [&bar, &reached](int permille) {
        reached = permille / 2;
        if (bar) bar(reached);
    };
    if (!DATASERVOPEN(path, kind, notice.get(), opening)) return false;
    try {
        s.workingRecords = s.dataServer->dataFile()->AKTPRODIZOLUSTUR(progressPart(bar, reached, 1000));
    } catch (const xbase::Error& e) {
        // An index found out of step that could not be made again.
        notice.reset();
        closeDataServer();
        ERRMESS(this, path + u(ft::kOpenError) + QStringLiteral("\n\n") + QString::fromUtf8(e.what()));
        MI_ENADISABLE();
        return false;
    }
    s.openFileKind = kind;
    notice.reset();
    MI_ENADISABLE();
    setFileCaption(path);
    showStatusMessage(openedNote());
    return true;
}

QString STANDARDSHELLWINDOW::openedNote() const {
    const ShellState& s = state();
    if (!s.hasDataServer()) return QString();
    QString note = QFileInfo(s.openTablePath()).fileName() + QLatin1String(": ") +
                   u(texts::kRecordCountNote).arg(s.dataServer->recCount());
    // Anything but an index found in step with its table or made for it just now.
    const DataFile::IndexState index = s.dataServer->dataFile()->indexState();
    if (index != DataFile::IndexState::Opened && index != DataFile::IndexState::Created)
        note += u(texts::kNoteSeparator) + u(texts::kIndexRebuiltNote);
    return note;
}

bool STANDARDSHELLWINDOW::DATASERVOPEN(const QString& path, const QString& kind, ACTALERT* notice,
                                       const DataFile::Progress& progress) {
    ShellState& s = state();
    if (s.hasDataServer()) {
        FILECLOSE();
        if (s.hasDataServer()) return false;  // its changes could not be saved
    }
    std::unique_ptr<RKEDataServer> server;
    if (kind == QLatin1String(".GVD")) {
        server = std::make_unique<RKECOMSERVER>(path, false, false, QStringList{QStringLiteral("DBFCDX")});
    } else {
        server = std::make_unique<RKEANALSERVER>(path, false, false, QStringList{QStringLiteral("DBFCDX")});
    }
    if (const auto& status = server->status()) {
        // The table could not be opened (held by another program, not a
        // table of this kind, damaged): say why, and leave no file open.
        if (notice) notice->hide();
        ERRMESS(this, path + u(ft::kOpenError) + QStringLiteral("\n\n") + status->description);
        MI_ENADISABLE();
        return false;
    }
    try {
        // An index that is missing is created; one that cannot be trusted is rebuilt.
        server->openOrCreateIndex(progress, DataFile::IndexCheck::WithFirstLoad);
    } catch (const xbase::Error& e) {
        if (notice) notice->hide();
        ERRMESS(this, path + u(ft::kOpenError) + QStringLiteral("\n\n") + QString::fromUtf8(e.what()));
        MI_ENADISABLE();
        return false;
    }
    s.dataServer = std::move(server);
    return true;
}

void STANDARDSHELLWINDOW::FILECLOSE() {
    ShellState& s = state();
    if (s.unsavedChanges && s.hasDataServer()) {
        const QString text =
            s.openTablePath() + u(texts::kDataChanged) + QStringLiteral("\n\n") + u(texts::kSaveChangesQuestion);
        if (QUESTION(this, u(texts::kCaptionWarning), text)) {
            FILESAVE();
            // A save that failed has said so; the file stays open so that nothing is lost.
            if (s.unsavedChanges) return;
        }
    }
    closeDataServer();
    MI_ENADISABLE();
}

void STANDARDSHELLWINDOW::closeDataServer() {
    ShellState& s = state();
    if (s.dataServer) {
        try {
            s.dataServer->commit();
        } catch (const xbase::Error&) {
            // Nothing of the user's is lost here: the records were written by Save.
        }
        s.dataServer->close();
    }
    s.dataServer.reset();
    s.workingRecords = RecordArray();
}

void STANDARDSHELLWINDOW::FILESAVE() {
    ShellState& s = state();
    if (!s.unsavedChanges || !s.hasDataServer()) return;
    std::unique_ptr<ACTALERT> notice;
    if (s.workingRecords.rowCount() >= s.longStepRecords) notice.reset(AALERT(this));
    try {
        s.dataServer->dataFile()->PROBDBFUPDATE(s.workingRecords, progressOf(notice.get()));
        notice.reset();
        s.unsavedChanges = false;
        updateUnsavedMark();
    } catch (const xbase::Error& e) {
        notice.reset();
        // The records stay in memory and the flag stays set: nothing is lost.
        ERRMESS(this, s.openTablePath() + u(ft::kSaveError) + QStringLiteral("\n\n") + QString::fromUtf8(e.what()));
    }
}

bool STANDARDSHELLWINDOW::FILESAVEAS() {
    ShellState& s = state();
    if (!s.hasDataServer()) return false;
    const QString current = s.openTablePath();
    const QString kind = fileKindOf(current);
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.caption = u(ft::kCaptionSaveAs);
    request.folder = s.programFolder + QStringLiteral("/Data");
    request.fileName = s.dataServer->fileNameNoExt();
    request.filters = {QLatin1Char('*') + kind};
    request.owner = this;
    const FileDialogResult result = Prompt::instance().fileDialog(request);
    BDXDEFAULTS(state());
    if (result.path.isEmpty()) return true;
    QString target = QFileInfo(result.path).absoluteFilePath();
    // A name typed without the kind's extension gets it: only such a file opens again.
    if (!target.endsWith(kind, Qt::CaseInsensitive)) target += kind;
    if (target == current || sameFile(target, current)) {
        showStatusMessage(u(ft::kSaveOverItself));
        return false;
    }
    if (QFile::exists(target)) {
        const QString text = target + u(ft::kExistsOverwrite1) + QStringLiteral("\n\n") + u(ft::kExistsOverwrite2);
        if (showBox(u(texts::kCaptionWarning), text, PromptBox::Icon::Stop, PromptBox::Buttons::YesNo, this) !=
            Prompt::Answer::Yes) {
            return false;
        }
    }
    // The copy holds the table as saved: offer the save while the table is still open.
    if (s.unsavedChanges) {
        const QString text = current + u(texts::kDataChanged) + QStringLiteral("\n\n") + u(texts::kSaveChangesQuestion);
        if (QUESTION(this, u(texts::kCaptionWarning), text)) {
            FILESAVE();
            if (s.unsavedChanges) return false;  // the save failed and said so: nothing is copied
        }
        s.unsavedChanges = false;
    }
    const bool large = s.dataServer->recCount() >= s.longStepRecords;
    closeDataServer();
    MI_ENADISABLE();
    // The file it replaces stays whole until the copy is complete; a large
    // one is copied behind the wait notice.
    std::unique_ptr<ACTALERT> notice;
    if (large) notice.reset(AALERT(this));
    const bool copied = copyOver(current, target, progressOf(notice.get()));
    notice.reset();
    if (!copied) {
        ERRMESS(this, target + u(ft::kCopyFailed));
        DOOPENFILE(current);
        return true;
    }
    // The index of a replaced file belongs to the old table: it is made anew for the copy.
    QFile::remove(indexPathFor(target));
    showStatusMessage(u(ft::kSavedAs));
    if (DOOPENFILE(target)) showStatusMessage(u(ft::kSavedAs) + u(texts::kNoteSeparator) + openedNote());
    return true;
}

void STANDARDSHELLWINDOW::INDEKSYENILE() {
    ShellState& s = state();
    if (!s.hasDataServer()) return;
    std::unique_ptr<ACTALERT> notice;
    if (s.dataServer->recCount() >= s.longStepRecords) notice.reset(AALERT(this));
    const bool rebuilt = s.dataServer->reindex(progressOf(notice.get()));
    notice.reset();
    if (rebuilt) {
        MESS(u(ft::kReindexed));
        return;
    }
    ERRMESS(this, u(texts::kCaptionWarning), u(ft::kReindexFailed));
    closeDataServer();
    MI_ENADISABLE();
}

bool STANDARDSHELLWINDOW::OPENASERVER() {
    std::unique_ptr<BARRAYSERVER> server = newWorkingArrayServer();
    if (!server) return false;
    state().workingArrayServer = server.release();
    return true;
}

std::unique_ptr<BARRAYSERVER> STANDARDSHELLWINDOW::newWorkingArrayServer(
    const std::function<void(int permille)>& progress) {
    const ShellState& s = state();
    RecordArray copy = s.workingRecords;  // a deep copy: later edits to either stay apart
    if (progress) progress(500);
    const FieldDefs& structure = structForKind(s.openFileKind);
    auto server = std::make_unique<BARRAYSERVER>(structure, std::move(copy), this);
    if (server->STATUS()) {
        ERRMESS(this, u(ft::kEntryError));
        return nullptr;
    }
    server->CREATEORDER(QStringLiteral("DToS(HDATE)"));
    if (progress) progress(1000);
    return server;
}

bool STANDARDSHELLWINDOW::AFILECREATE(const QString& path) { return brodex::AFILECREATE(path, this); }

bool STANDARDSHELLWINDOW::CFILECREATE(const QString& path) { return brodex::CFILECREATE(path, this); }

}  // namespace brodex
