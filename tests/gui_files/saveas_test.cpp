// Save As onto names that lead to the open file, names typed without the
// extension, and the status-bar notes of the file commands.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QLabel>
#include <csignal>

#include "filesfixture.h"

using namespace brodex;
using namespace brodex::test;

namespace {

ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

// However the open file is named again (a folder linked to the data folder,
// a hard link, ".." in the path), Save As onto it is refused as saving onto
// itself, before any question: Evet could never remove the open file.
TEST_F(FilesTest, SaveAsOntoTheOpenFileUnderAnotherNameIsRefused) {
    const QString path = makeFile(QStringLiteral("K.GVD"), {QStringLiteral("20040315"), QStringLiteral("20040316")});
    const QString linkedFolder = m_folder.path() + QStringLiteral("/Bagli");
    ASSERT_TRUE(QFile::link(dataFolder(), linkedFolder));
    const QString hardLink = data(QStringLiteral("IKINCI.GVD"));
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(hardLink).constData()), 0);
    openFile(path);
    shellState().dataServer->commit();
    const QByteArray bytes = readFile(path);

    const QString names[] = {linkedFolder + QStringLiteral("/K.GVD"), hardLink,
                             dataFolder() + QStringLiteral("../Data/K.GVD"), linkedFolder + QStringLiteral("/K")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        m_prompt.boxes.clear();
        m_prompt.files << FileDialogResult{name, 0};
        m_prompt.answers = {Prompt::Answer::Yes, Prompt::Answer::Yes};
        EXPECT_FALSE(shell->FILESAVEAS());
        EXPECT_TRUE(m_prompt.boxes.isEmpty());
        EXPECT_EQ(shell->statusMessage(), QStringLiteral("Açık dosyayı kendi üzerine kaydetme teşbbüsü..."));
        EXPECT_EQ(shellState().openTablePath(), path);
        EXPECT_EQ(shellState().workingRecords.rowCount(), 2u);
        EXPECT_EQ(readFile(path), bytes);
        EXPECT_EQ(inodeOf(path), inodeOf(hardLink));
    }
}

// A name typed without ".GVD"/".AVD" gets the open file's extension; the
// copy is written beside the target and takes the target's name complete.
TEST_F(FilesTest, SaveAsAddsTheExtensionAndReplacesAFileWhole) {
    struct Case {
        QString file;
        QString typed;
        QString written;
    } const cases[] = {
        {QStringLiteral("K.GVD"), QStringLiteral("YENI"), QStringLiteral("YENI.GVD")},
        {QStringLiteral("A.AVD"), QStringLiteral("analiz 2004"), QStringLiteral("analiz 2004.AVD")},
        {QStringLiteral("K.GVD"), QStringLiteral("kucuk.gvd"), QStringLiteral("kucuk.gvd")},
        {QStringLiteral("K.GVD"), QStringLiteral("KUMES.2004"), QStringLiteral("KUMES.2004.GVD")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const QString path = makeFile(c.file, {QStringLiteral("20040315")});
        openFile(path);
        m_prompt.files << FileDialogResult{data(c.typed), 0};
        EXPECT_TRUE(shell->FILESAVEAS());
        EXPECT_EQ(shellState().openTablePath(), data(c.written));
        EXPECT_TRUE(QFile::exists(data(c.written)));
        EXPECT_FALSE(QFile::exists(data(c.typed)) && c.typed != c.written);
        EXPECT_TRUE(shell->statusMessage().startsWith(QStringLiteral("Dosya başarıyla kaydedildi...")));
        EXPECT_TRUE(m_prompt.boxes.isEmpty());
        trigger("FILECLOSE");
    }

    // Over another file: after Evet the target holds the open table, as a
    // new file (the old one was never cut short in place), with a new index.
    const QString path = makeFile(QStringLiteral("K.GVD"), {QStringLiteral("20040315"), QStringLiteral("20040316")});
    const QString other = makeFile(QStringLiteral("ESKI.GVD"), {QStringLiteral("20030101")});
    const QByteArray oldIndex = readFile(indexPathFor(other));
    const ino_t oldInode = inodeOf(other);
    openFile(path);
    shellState().dataServer->commit();
    const QByteArray bytes = readFile(path);
    m_prompt.boxes.clear();
    m_prompt.files << FileDialogResult{other, 0};
    m_prompt.answers = {Prompt::Answer::Yes};
    EXPECT_TRUE(shell->FILESAVEAS());
    ASSERT_EQ(m_prompt.boxes.size(), 1);
    EXPECT_EQ(m_prompt.boxes[0].text, other + QStringLiteral(" Dosyası mevcut!\n\nÜzerine yazılsın mı?"));
    EXPECT_EQ(shellState().openTablePath(), other);
    EXPECT_EQ(shellState().workingRecords.rowCount(), 2u);
    EXPECT_NE(inodeOf(other), oldInode);
    EXPECT_EQ(readFile(path), bytes);
    EXPECT_NE(readFile(indexPathFor(other)), oldIndex);
    // No temporary file is left behind.
    const QStringList left = QDir(dataFolder()).entryList(QDir::Files);
    for (const QString& f : left)
        EXPECT_TRUE(f.endsWith(QLatin1String(".GVD")) || f.endsWith(QLatin1String(".CDX")) ||
                    f.endsWith(QLatin1String(".gvd")) || f.endsWith(QLatin1String(".AVD")))
            << f.toStdString();
}

// What the status bar says after the file commands: the name and record
// count of the file just opened, an index made anew at opening, the mark of
// changes not yet saved.
TEST_F(FilesTest, StatusBarSaysWhatHappened) {
    const QString path = makeFile(QStringLiteral("K.GVD"), {QStringLiteral("20040315"), QStringLiteral("20040316")});
    openFile(path);
    EXPECT_EQ(shell->statusMessage(), QStringLiteral("K.GVD: 2 kayıt"));
    QLabel* mark = shell->unsavedMark();
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isHidden());

    shellState().workingRecords.setText(0, 0, QStringLiteral("DEĞİŞTİ"));
    shellState().unsavedChanges = true;
    shell->MI_ENADISABLE();
    EXPECT_FALSE(mark->isHidden());
    EXPECT_EQ(mark->text(), QStringLiteral("Kaydedilmedi"));
    trigger("FILESAVE");
    EXPECT_TRUE(mark->isHidden());
    shellState().unsavedChanges = true;
    shell->updateUnsavedMark();
    EXPECT_FALSE(mark->isHidden());
    m_prompt.answers = {Prompt::Answer::No};
    trigger("FILECLOSE");
    EXPECT_TRUE(mark->isHidden());
    ASSERT_EQ(m_prompt.boxes.size(), 1);  // the save question, answered Hayır
    m_prompt.boxes.clear();

    // An index that does not belong to its table is rebuilt at opening, and the status bar says so.
    {
        QFile index(indexPathFor(path));
        ASSERT_TRUE(index.open(QIODevice::ReadWrite));
        index.seek(512);
        index.write(QByteArray(1024, '\x5a'));
    }
    openFile(path);
    ASSERT_TRUE(shellState().hasDataServer()) << boxTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_NE(shellState().dataServer->dataFile()->indexState(), DataFile::IndexState::Opened);
    EXPECT_EQ(shell->statusMessage(),
              QStringLiteral("K.GVD: 2 kayıt — İndeks tabloyla uyuşmuyordu, yeniden oluşturuldu"));
    EXPECT_TRUE(m_prompt.boxes.isEmpty());

    // A report written says where it is and how to look at it.
    trigger("FULLEVAL");
    EXPECT_EQ(shell->statusMessage(), QStringLiteral("rapor yazıldı: ") + data(QStringLiteral("K.GRD")) +
                                          QStringLiteral(" — Ctrl+E ile editörde açılır"));
}

// A copy that fails half-way (here: the process may not write files past a
// few hundred bytes) leaves the file it was to replace whole, and the open
// file open again.
TEST_F(FilesTest, SaveAsThatFailsLeavesTheTargetWhole) {
    QStringList dates;
    for (int d = 1; d <= 20; ++d) dates << QStringLiteral("200403%1").arg(d, 2, 10, QLatin1Char('0'));
    const QString path = makeFile(QStringLiteral("K.GVD"), dates);
    const QString other = makeFile(QStringLiteral("ESKI.GVD"), {QStringLiteral("20030101")});
    const QByteArray otherBytes = readFile(other);
    openFile(path);
    ASSERT_GT(QFileInfo(path).size(), QFileInfo(other).size() + 200);

    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = rlim_t(QFileInfo(other).size() + 100);
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    m_prompt.files << FileDialogResult{other, 0};
    m_prompt.answers = {Prompt::Answer::Yes};
    const bool result = shell->FILESAVEAS();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_TRUE(result);
    ASSERT_EQ(m_prompt.boxes.size(), 2) << boxTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(m_prompt.boxes[1].text, other + QStringLiteral(" dosyasına kopyalama başarısız..."));
    EXPECT_EQ(readFile(other), otherBytes);
    EXPECT_EQ(shellState().openTablePath(), path);
    EXPECT_EQ(shellState().workingRecords.rowCount(), 20u);
    // Nothing half-written is left beside it.
    for (const QString& f : QDir(dataFolder()).entryList(QDir::Files))
        EXPECT_TRUE(f.endsWith(QLatin1String(".GVD")) || f.endsWith(QLatin1String(".CDX"))) << f.toStdString();
}
