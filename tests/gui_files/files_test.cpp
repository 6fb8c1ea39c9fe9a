// The data file commands through the real menu actions.
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>

#include "entry/datawindow.h"
#include "filesfixture.h"

using namespace brodex;
using namespace brodex::test;

TEST_F(FilesTest, NewFileIsCreatedInTheDataFolderAndOpened) {
    newFile(QStringLiteral("KUMES"), true);
    const QString path = data(QStringLiteral("KUMES.GVD"));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(QFile::exists(data(QStringLiteral("KUMESX.CDX"))));
    EXPECT_EQ(shell->windowTitle(), QStringLiteral("Brodex 2.0 - ") + path);
    EXPECT_EQ(shellState().openFileKind, QStringLiteral(".GVD"));
    // An empty file: the file commands are on, the reports stay grayed.
    for (const char* e : {"FILECLOSE", "FILESAVE", "FILESAVEAS", "STARTRKE_WINDOW", "INDEKSYENILE"}) {
        EXPECT_TRUE(enabled(e)) << e;
    }
    EXPECT_FALSE(enabled("PARTEVAL"));
    EXPECT_FALSE(enabled("FULLEVAL"));

    newFile(QStringLiteral("  ANALIZ 1 "), false);
    EXPECT_TRUE(QFile::exists(data(QStringLiteral("ANALIZ 1.AVD"))));
    EXPECT_EQ(shellState().openFileKind, QStringLiteral(".AVD"));
    EXPECT_EQ(shellState().dataServer->fieldCount(), 28);
    EXPECT_TRUE(m_prompt.boxes.isEmpty());
}

TEST_F(FilesTest, EmptyNameCancelAndMissingDataFolderCreateNothing) {
    newFile(QStringLiteral("   "), true);
    newFile(QStringLiteral("KUMES"), true, /*cancel=*/true);
    EXPECT_TRUE(QDir(dataFolder()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(m_prompt.boxes.isEmpty());

    ASSERT_TRUE(QDir(dataFolder()).removeRecursively());
    newFile(QStringLiteral("KUMES"), true);
    ASSERT_EQ(m_prompt.boxes.size(), 1);
    EXPECT_EQ(m_prompt.boxes[0].text, QStringLiteral("Dosya oluşturma sırasında hata..."));
    EXPECT_FALSE(QDir(dataFolder()).exists());  // never created by the program
    EXPECT_FALSE(shellState().hasDataServer());
}

TEST_F(FilesTest, OpenRefusesOtherKindsAndMissingFiles) {
    struct Case {
        QString path;
        QString text;
    } const cases[] = {
        {QStringLiteral("x.g"), QStringLiteral("x.g Dosyası açılamıyor\nKuluçka veri dosyası değil...")},
        {QStringLiteral("GVD"), QStringLiteral("GVD Dosyası açılamıyor\nKuluçka veri dosyası değil...")},
        {data(QStringLiteral("R.TXT")),
         data(QStringLiteral("R.TXT")) + QStringLiteral(" Dosyası açılamıyor\nKuluçka veri dosyası değil...")},
        {data(QStringLiteral("YOK.GVD")), data(QStringLiteral("YOK.GVD")) + QStringLiteral(" dosyası bulunamıyor...")},
    };
    for (const Case& c : cases) {
        m_prompt.boxes.clear();
        EXPECT_FALSE(shell->DOOPENFILE(c.path));
        ASSERT_EQ(m_prompt.boxes.size(), 1) << c.path.toStdString();
        EXPECT_EQ(m_prompt.boxes[0].caption, QStringLiteral("Hata..."));
        EXPECT_EQ(m_prompt.boxes[0].icon, PromptBox::Icon::Stop);
        EXPECT_EQ(m_prompt.boxes[0].text, c.text);
        EXPECT_FALSE(shellState().hasDataServer());
    }
    // A table of the wrong kind, or not a table at all, is refused and leaves no file open.
    const QString avdAsGvd = makeFile(QStringLiteral("A.AVD"), {});
    QFile::copy(avdAsGvd, data(QStringLiteral("W.GVD")));
    m_prompt.boxes.clear();
    EXPECT_FALSE(shell->DOOPENFILE(data(QStringLiteral("W.GVD"))));
    ASSERT_EQ(m_prompt.boxes.size(), 1);
    EXPECT_TRUE(m_prompt.boxes[0].text.startsWith(data(QStringLiteral("W.GVD")) +
                                                  QStringLiteral(" Veri dosyasını açma sırasında hata...")));
    EXPECT_FALSE(shellState().hasDataServer());
}

TEST_F(FilesTest, LowerCaseExtensionReadOnlyFileAndIndexCreatedThenReused) {
    const QString made = makeFile(QStringLiteral("kumes.gvd"), {QStringLiteral("20040315")});
    QFile::remove(indexPathFor(made));
    QFile(made).setPermissions(QFile::ReadOwner | QFile::ReadGroup);
    openFile(made);
    ASSERT_TRUE(shellState().hasDataServer());
    EXPECT_EQ(shellState().openFileKind, QStringLiteral(".GVD"));
    EXPECT_TRUE(QFileInfo(made).permissions() & QFile::WriteOwner);
    const QString index = data(QStringLiteral("kumesX.CDX"));
    ASSERT_TRUE(QFile::exists(index));
    const QByteArray indexBytes = readFile(index);
    EXPECT_TRUE(enabled("FULLEVAL"));

    trigger("FILECLOSE");
    EXPECT_FALSE(shellState().hasDataServer());
    EXPECT_EQ(shell->windowTitle(), QStringLiteral("Brodex 2.0 - Kuluçka Programı"));
    openFile(made);
    EXPECT_EQ(DataFile::IndexState::Opened, shellState().dataServer->dataFile()->indexState());
    EXPECT_EQ(readFile(index), indexBytes);
}

TEST_F(FilesTest, ReselectingTheOpenFileDoesNothing) {
    const QString path = makeFile(QStringLiteral("K.GVD"), {QStringLiteral("20040315")});
    openFile(path);
    RKEDataServer* server = shellState().dataServer.get();
    openFile(path);
    EXPECT_EQ(shellState().dataServer.get(), server);
    EXPECT_TRUE(m_prompt.boxes.isEmpty());
    ASSERT_EQ(m_prompt.dialogs.size(), 2);
    EXPECT_EQ(m_prompt.dialogs[0].caption, QStringLiteral("Aç..."));
    EXPECT_EQ(m_prompt.dialogs[0].filters, QStringList{QStringLiteral("Genel Veri Dosyası(*.GVD)")});
    EXPECT_EQ(m_prompt.dialogs[0].fileName, QStringLiteral("*.GVD"));
    EXPECT_EQ(m_prompt.dialogs[0].folder, dataFolder());
}

TEST_F(FilesTest, SecondFileOverUnsavedChangesAsksThenOpensTheOtherKind) {
    const QString first = makeFile(QStringLiteral("K.GVD"), {QStringLiteral("20040315")});
    const QString second = makeFile(QStringLiteral("A.AVD"), {QStringLiteral("20040316")});
    openFile(first);
    shellState().workingRecords.setNumber(0, 7, 999);
    shellState().unsavedChanges = true;
    m_prompt.answers = {Prompt::Answer::Yes};
    openFile(second);
    ASSERT_EQ(m_prompt.boxes.size(), 1);
    EXPECT_EQ(m_prompt.boxes[0].caption, QStringLiteral("Uyarı..."));
    EXPECT_EQ(m_prompt.boxes[0].text,
              first + QStringLiteral(" Dosyasındaki veriler değişmiş.\n\nDeğişiklikleri kaydetmek istiyor musunuz?"));
    EXPECT_EQ(shellState().openFileKind, QStringLiteral(".AVD"));
    EXPECT_FALSE(shellState().unsavedChanges);
    // The first file was saved before it was closed.
    auto back = DataFile::open(first);
    EXPECT_EQ(back->AKTPRODIZOLUSTUR().number(0, 7), 999);
}

TEST_F(FilesTest, SaveWritesOnlyWhenSomethingChanged) {
    const QString path = makeFile(QStringLiteral("K.GVD"), {QStringLiteral("20040315"), QStringLiteral("20040316")});
    openFile(path);
    shellState().dataServer->commit();
    const QFileInfo before(path);
    const QByteArray bytes = readFile(path);
    const auto inode = before.fileTime(QFileDevice::FileModificationTime);
    trigger("FILESAVE");
    EXPECT_EQ(readFile(path), bytes);
    EXPECT_EQ(QFileInfo(path).fileTime(QFileDevice::FileModificationTime), inode);

    shellState().workingRecords.setText(1, 0, QStringLiteral("DEĞİŞTİ"));
    shellState().unsavedChanges = true;
    trigger("FILESAVE");
    EXPECT_FALSE(shellState().unsavedChanges);
    EXPECT_NE(readFile(path), bytes);
    EXPECT_TRUE(m_prompt.boxes.isEmpty());
}

TEST_F(FilesTest, SaveAsCopiesTheSavedTableAndOpensTheCopy) {
    const QString path = makeFile(QStringLiteral("K.GVD"), {QStringLiteral("20040315")});
    openFile(path);
    shellState().dataServer->commit();
    const QByteArray original = readFile(path);

    // Onto the open file: a status-bar message, nothing else.
    m_prompt.files << FileDialogResult{path, 0};
    EXPECT_FALSE(shell->FILESAVEAS());
    EXPECT_EQ(shellState().openTablePath(), path);
    ASSERT_EQ(m_prompt.dialogs.size(), 2);
    EXPECT_EQ(m_prompt.dialogs[1].caption, QStringLiteral("Farklı Kaydet"));
    EXPECT_EQ(m_prompt.dialogs[1].fileName, QStringLiteral("K"));
    EXPECT_EQ(m_prompt.dialogs[1].filters, QStringList{QStringLiteral("*.GVD")});

    // To a new name with unsaved changes answered No: the copy holds the table as saved.
    shellState().workingRecords.setText(0, 0, QStringLiteral("KAYDEDİLMEDİ"));
    shellState().unsavedChanges = true;
    const QString copy = data(QStringLiteral("KOPYA.GVD"));
    m_prompt.files << FileDialogResult{copy, 0};
    m_prompt.answers = {Prompt::Answer::No};
    EXPECT_TRUE(shell->FILESAVEAS());
    EXPECT_EQ(shellState().openTablePath(), copy);
    EXPECT_EQ(shell->windowTitle(), QStringLiteral("Brodex 2.0 - ") + copy);
    EXPECT_EQ(readFile(path), original);
    EXPECT_TRUE(QFile::exists(data(QStringLiteral("KOPYAX.CDX"))));
    EXPECT_EQ(shellState().workingRecords.text(0, 0), QStringLiteral("ÇİFTLİK 1"));

    // Over an existing file: the overwrite question; No changes nothing.
    m_prompt.boxes.clear();
    m_prompt.files << FileDialogResult{path, 0};
    m_prompt.answers = {Prompt::Answer::No};
    EXPECT_FALSE(shell->FILESAVEAS());
    ASSERT_EQ(m_prompt.boxes.size(), 1);
    EXPECT_EQ(m_prompt.boxes[0].text, path + QStringLiteral(" Dosyası mevcut!\n\nÜzerine yazılsın mı?"));
    EXPECT_EQ(m_prompt.boxes[0].icon, PromptBox::Icon::Stop);
    EXPECT_EQ(shellState().openTablePath(), copy);
}

TEST_F(FilesTest, ReindexSaysSoAndKeepsTheFileOpen) {
    const QString path = makeFile(QStringLiteral("K.GVD"), {QStringLiteral("20040315")});
    openFile(path);
    trigger("INDEKSYENILE");
    ASSERT_EQ(m_prompt.boxes.size(), 1);
    EXPECT_EQ(m_prompt.boxes[0].caption, QStringLiteral("Mesaj"));
    EXPECT_EQ(m_prompt.boxes[0].text, QStringLiteral("Indeksler başarıyla yenilendi!"));
    EXPECT_TRUE(shellState().hasDataServer());
}

TEST_F(FilesTest, ATableHeldByAnotherProgramDoesNotOpen) {
    const QString path = makeFile(QStringLiteral("K.GVD"), {QStringLiteral("20040315")});
    auto holder = xbase::Table::open(QFile::encodeName(path).toStdString());
    EXPECT_FALSE(shell->DOOPENFILE(path));
    ASSERT_EQ(m_prompt.boxes.size(), 1);
    EXPECT_TRUE(m_prompt.boxes[0].text.startsWith(path + QStringLiteral(" Veri dosyasını açma sırasında hata...")));
    EXPECT_FALSE(shellState().hasDataServer());
}

namespace {

// The wait notices shown, each with the values its bar took.
class NoticeWatch : public QObject {
public:
    QList<QList<int>> notices;
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show && object->objectName() == QLatin1String("ACTALERT")) {
            const qsizetype at = notices.size();
            notices.append(QList<int>());
            if (auto* bar = object->findChild<QProgressBar*>())
                connect(bar, &QProgressBar::valueChanged, this, [this, at](int v) { notices[at].append(v); });
        }
        return false;
    }
};

}  // namespace

TEST_F(FilesTest, LargeFilesShowTheWaitNoticeMovingWhileOpenedSavedShownReindexedAndListed) {
    const QString path = makeFile(QStringLiteral("K.GVD"),
                                  {QStringLiteral("20040315"), QStringLiteral("20040316"), QStringLiteral("20040317")});
    NoticeWatch watch;
    qApp->installEventFilter(&watch);
    shellState().longStepRecords = 3;  // this file counts as large
    openFile(path);
    ASSERT_EQ(watch.notices.size(), 1);
    // No index yet: keys sorted, index written, then the records read (a few: in one step).
    EXPECT_EQ(watch.notices[0], (QList<int>{250, 500, 1000}));
    EXPECT_EQ(shellState().workingRecords.rowCount(), 3u);

    // Its index found: read, then the records, each key checked on the way.
    trigger("FILECLOSE");
    watch.notices.clear();
    openFile(path);
    ASSERT_EQ(watch.notices.size(), 1);
    EXPECT_EQ(watch.notices[0], (QList<int>{300, 1000}));

    shellState().workingRecords.setText(1, 0, QStringLiteral("DEĞİŞTİ"));
    shellState().unsavedChanges = true;
    trigger("FILESAVE");
    ASSERT_EQ(watch.notices.size(), 2);
    EXPECT_EQ(watch.notices[1], (QList<int>{700, 800, 1000}));  // written, in place, index made
    EXPECT_FALSE(shellState().unsavedChanges);
    EXPECT_EQ(shell->findChild<QDialog*>(QStringLiteral("ACTALERT")), nullptr);

    // Below the size: no notice.
    shellState().longStepRecords = 4;
    shellState().workingRecords.setText(1, 0, QStringLiteral("YİNE"));
    shellState().unsavedChanges = true;
    trigger("FILESAVE");
    EXPECT_EQ(watch.notices.size(), 2);

    // The data window over it: records copied, then ordered.
    shellState().longStepRecords = 3;
    trigger("STARTRKE_WINDOW");
    ASSERT_EQ(watch.notices.size(), 3);
    EXPECT_EQ(watch.notices[2], (QList<int>{500, 900}));
    ASSERT_NE(DATAWINDOW::openWindow(), nullptr);
    DATAWINDOW::openWindow()->close();
    EXPECT_TRUE(m_prompt.boxes.isEmpty());

    // The index made again: keys sorted, file written; then its message.
    trigger("INDEKSYENILE");
    ASSERT_EQ(watch.notices.size(), 4);
    EXPECT_EQ(watch.notices[3], (QList<int>{500, 1000}));
    EXPECT_EQ(m_prompt.boxes.size(), 1);

    // The choice list of a partial report: rows copied, ordered, listed; the
    // notice gone before the list shows (cancelled here: no report).
    bool noticeWithTheList = true;
    onNextModal([&](QWidget* dialog) {
        noticeWithTheList = shell->findChild<QDialog*>(QStringLiteral("ACTALERT")) != nullptr;
        dialog->findChild<QPushButton*>(QStringLiteral("PBIPTAL"))->click();
    });
    trigger("PARTEVAL");
    ASSERT_GE(watch.notices.size(), 5);
    EXPECT_EQ(watch.notices[4], (QList<int>{350, 700, 1000}));
    EXPECT_FALSE(noticeWithTheList);

    // Save as: the file copied behind the notice, then the copy opened (its index made).
    const QString copy = data(QStringLiteral("KOPYA.GVD"));
    m_prompt.files << FileDialogResult{copy, 0};
    const qsizetype before = watch.notices.size();
    trigger("FILESAVEAS");
    ASSERT_EQ(watch.notices.size(), before + 2);
    EXPECT_EQ(watch.notices[before], (QList<int>{1000}));  // a small file: copied in one step
    EXPECT_EQ(watch.notices[before + 1], (QList<int>{250, 500, 1000}));
    EXPECT_EQ(shellState().openTablePath(), copy);
    EXPECT_EQ(readFile(copy).size(), QFileInfo(path).size());
    qApp->removeEventFilter(&watch);
}

// A large file that cannot be opened: its error box never stands over the wait notice.
TEST_F(FilesTest, ALargeFileThatFailsToOpenTakesItsNoticeAwayBeforeTheError) {
    const QString path = makeFile(QStringLiteral("K.GVD"), {QStringLiteral("20040315"), QStringLiteral("20040316")});
    auto holder = xbase::Table::open(QFile::encodeName(path).toStdString());
    shellState().longStepRecords = 2;
    static int noticesUpAtBox;
    noticesUpAtBox = -1;
    const Prompt::BeforeBoxHook before = Prompt::beforeBoxHook();
    Prompt::setBeforeBoxHook([] {
        noticesUpAtBox = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("ACTALERT") && w->isVisible()) ++noticesUpAtBox;
    });
    EXPECT_FALSE(shell->DOOPENFILE(path));
    Prompt::setBeforeBoxHook(before);
    ASSERT_EQ(m_prompt.boxes.size(), 1);
    EXPECT_TRUE(m_prompt.boxes[0].text.startsWith(path + QStringLiteral(" Veri dosyasını açma sırasında hata...")));
    EXPECT_EQ(noticesUpAtBox, 0);
    EXPECT_EQ(shell->findChild<QDialog*>(QStringLiteral("ACTALERT")), nullptr);
}
