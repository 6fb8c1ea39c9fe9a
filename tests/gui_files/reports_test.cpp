// The report commands through the real menu, the hatch choice dialogs and the wait notice.
#include <QAbstractItemModel>
#include <QLabel>
#include <QTableView>

#include "editor/gui/editormode.h"
#include "editor/gui/padwin.h"
#include "filesfixture.h"
#include "reports/gui/mchoice.h"
#include "testdata.h"

using namespace brodex;
using namespace brodex::test;
using brodex::testdata::golden;

namespace {

// Ticks the given rows (1-based) of the choice dialog and presses a button.
void tickAndPress(std::initializer_list<int> rows, const char* button, QString* dialogName = nullptr,
                  QStringList* firstRow = nullptr) {
    const QList<int> ticks(rows);
    onNextModal([=](QWidget* w) {
        if (dialogName) *dialogName = w->objectName();
        auto* view = w->findChild<QTableView*>();
        QAbstractItemModel* m = view->model();
        if (firstRow) {
            for (int c = 0; c < m->columnCount(); ++c) *firstRow << m->index(0, c).data().toString();
        }
        for (int r : ticks) m->setData(m->index(r - 1, 0), Qt::Checked, Qt::CheckStateRole);
        w->findChild<QPushButton*>(QLatin1String(button))->click();
    });
}

}  // namespace

TEST_F(FilesTest, EndToEndThroughTheMenuGivesTheGoldenReport) {
    newFile(QStringLiteral("kumes1"), true);
    ASSERT_TRUE(shellState().hasDataServer());
    RecordArray& rows = shellState().workingRecords;
    struct R {
        const char* date;
        int64_t e, i, u, d, c;
    } const rs[] = {{"20040315", 1000, 100, 45, 15, 840},
                    {"20040320", 500, 0, 0, 0, 300},
                    {"", 0, 0, 0, 0, 0},
                    {"20040315", 80, 23, 5, 2, 45}};
    const RecordLayout& l = rows.layout();
    for (const R& x : rs) {
        const uint32_t r = rows.appendBlank();
        rows.setRaw(r, l.fieldIndex("HDATE"), x.date);
        rows.setNumber(r, l.fieldIndex("EGGSET"), x.e);
        rows.setNumber(r, l.fieldIndex("INFERT"), x.i);
        rows.setNumber(r, l.fieldIndex("UNHATCH"), x.u);
        rows.setNumber(r, l.fieldIndex("DEADOT"), x.d);
        rows.setNumber(r, l.fieldIndex("CHICKH"), x.c);
    }
    shellState().unsavedChanges = true;
    shell->MI_ENADISABLE();
    trigger("FILESAVE");
    trigger("FULLEVAL");
    EXPECT_TRUE(m_prompt.boxes.isEmpty());
    EXPECT_EQ(shellState().lastReportPath, data(QStringLiteral("kumes1.GRD")));
    EXPECT_EQ(readFile(data(QStringLiteral("kumes1.GRD"))), golden("kumes1_full.GRD"));
    // The working array server of the command is closed again; no notice is left.
    EXPECT_TRUE(shellState().workingArrayServer.isNull());
    EXPECT_EQ(shell->findChild<QDialog*>(QStringLiteral("ACTALERT")), nullptr);
}

TEST_F(FilesTest, TickedRowsAreReportedInListOrder) {
    const QString path = makeFile(QStringLiteral("K.GVD"),
                                  {QStringLiteral("20040303"), QStringLiteral("20040301"), QStringLiteral("20040302")});
    openFile(path);
    QString dialog;
    QStringList firstRow;
    tickAndPress({3, 1}, "PBTAMAM", &dialog, &firstRow);
    trigger("PARTEVAL");
    EXPECT_EQ(dialog, QStringLiteral("MChoice_Com"));
    EXPECT_EQ(shellState().selectionList, (QList<int>{1, 3}));
    // The working record array is already in hatch-date order.
    EXPECT_EQ(shellState().recordNumberMap, (QList<uint32_t>{1, 2, 3}));
    EXPECT_EQ(firstRow, (QStringList{QStringLiteral("ÇİFTLİK 2      "), QStringLiteral("       0"),
                                     QStringLiteral("               "), QStringLiteral("       0"),
                                     QStringLiteral("       0"), QStringLiteral("01/03/2004")}));
    const QList<QByteArray> lines = readFile(data(QStringLiteral("K.GRD"))).split('\n');
    ASSERT_EQ(lines.size(), 11 + 2 + 1);  // a partial report of two rows, and the last line's end
    EXPECT_TRUE(lines[4].startsWith("     01/03/2004"));
    EXPECT_TRUE(lines[5].startsWith("     03/03/2004"));

    // Cancel never reuses the earlier selection: no new report is written.
    QFile::remove(data(QStringLiteral("K.GRD")));
    tickAndPress({2}, "PBIPTAL");
    trigger("PARTEVAL");
    EXPECT_TRUE(shellState().selectionList.isEmpty());
    EXPECT_FALSE(QFile::exists(data(QStringLiteral("K.GRD"))));
    // OK with nothing ticked: no report and no message either.
    tickAndPress({}, "PBTAMAM");
    trigger("PARTEVAL");
    EXPECT_FALSE(QFile::exists(data(QStringLiteral("K.GRD"))));
    EXPECT_TRUE(m_prompt.boxes.isEmpty());
}

TEST_F(FilesTest, AnalysisFilesGetTheirOwnChoiceDialog) {
    const QString path = makeFile(QStringLiteral("A.AVD"), {QStringLiteral("20040303")});
    openFile(path);
    QString dialog;
    tickAndPress({1}, "PBTAMAM", &dialog);
    trigger("PARTEVAL");
    EXPECT_EQ(dialog, QStringLiteral("MChoice_Anal"));
    EXPECT_TRUE(QFile::exists(data(QStringLiteral("A.ARD"))));
    EXPECT_EQ(shellState().lastReportPath, data(QStringLiteral("A.ARD")));
}

TEST_F(FilesTest, FullReportOfATableStillEmptyOnDiskIsRefused) {
    newFile(QStringLiteral("BOS"), true);
    shellState().workingRecords.appendBlank();  // entered, not saved
    shell->MI_ENADISABLE();
    ASSERT_TRUE(enabled("FULLEVAL"));
    trigger("FULLEVAL");
    ASSERT_EQ(m_prompt.boxes.size(), 1);
    EXPECT_EQ(m_prompt.boxes[0].caption, QStringLiteral("Mesaj"));
    EXPECT_EQ(m_prompt.boxes[0].text, QStringLiteral("Yeterli veri kaydı girilmedi..."));
    EXPECT_FALSE(QFile::exists(data(QStringLiteral("BOS.GRD"))));
    EXPECT_TRUE(shellState().lastReportPath.isEmpty());
}

TEST_F(FilesTest, ChoiceDialogAndWaitNoticeLookAsTheyShould) {
    BARRAYSERVER server(COMDATAFILESTRUCT(), RecordArray(RecordLayout::forDefs(COMDATAFILESTRUCT())));
    MCHOICE_COM dialog(server);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Kısmi Rapor"));
    auto* heading = dialog.findChild<QLabel*>();
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), QStringLiteral("Kısmi Rapor İçin Çıkışları Seçiniz"));
    EXPECT_TRUE(heading->font().bold());
    EXPECT_TRUE(heading->font().underline());
    auto* view = dialog.findChild<QTableView*>(QStringLiteral("LVIEW_COM"));
    ASSERT_NE(view, nullptr);
    QStringList captions;
    for (int c = 0; c < view->model()->columnCount(); ++c) {
        captions << view->model()->headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_EQ(captions, (QStringList{QStringLiteral("İşletme/Çiftlik Adı"), QStringLiteral("Sürü No"),
                                     QStringLiteral("Hibrid Kodu"), QStringLiteral("Öngelişim Birimi"),
                                     QStringLiteral("Çıkış Birimi"), QStringLiteral("Çıkış Tarihi")}));
    EXPECT_EQ(view->selectionBehavior(), QAbstractItemView::SelectRows);

    BARRAYSERVER anal(ANALDATAFILESTRUCT(), RecordArray(RecordLayout::forDefs(ANALDATAFILESTRUCT())));
    MCHOICE_ANAL analDialog(anal);
    auto* analView = analDialog.findChild<QTableView*>(QStringLiteral("LVIEW_ANAL"));
    ASSERT_NE(analView, nullptr);
    EXPECT_TRUE(analView->showGrid());
    EXPECT_EQ(analView->model()->columnCount(), 7);
    EXPECT_EQ(analView->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Tepsi Pozisyonu"));
}

TEST_F(FilesTest, TheEditorShowsTheReportJustWritten) {
    const QString path = makeFile(QStringLiteral("K.GVD"), {QStringLiteral("20040315")});
    openFile(path);
    trigger("FULLEVAL");
    trigger("SREDITOR");
    ASSERT_TRUE(shell->editorMode().isEditorMode());
    const auto editors = shell->editorMode().editors();
    ASSERT_EQ(editors.size(), 1);
    EXPECT_EQ(editors[0]->CFNAME(), data(QStringLiteral("K.GRD")));
    EXPECT_FALSE(shell->showsMainMenu());
    // Quitting asks the quit question; the unchanged editor window asks nothing.
    m_prompt.answers = {Prompt::Answer::Yes};
    EXPECT_TRUE(shell->close());
    EXPECT_EQ(m_prompt.boxes.size(), 1);
}
