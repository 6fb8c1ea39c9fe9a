// The record dialogs: layout, the keyboard path through a whole record, and
// their agreement with the data window's table.

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include "entry/datadialog.h"
#include "entrytestbase.h"

namespace brodex::testing {
namespace {

struct Entry {
    const char* field;
    const char* typed;
    const char* shown;  // in the table afterwards
};

class RecordDialogTest : public EntryTest {
protected:
    DATADIALOG* openForm() {
        press(Qt::Key_F1, Qt::AltModifier);
        DATADIALOG* d = window->recordDialog();
        EXPECT_NE(d, nullptr);
        if (d) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        }
        return d;
    }

    // Types every value and presses the key after each, from the first field on.
    void typeRecord(DATADIALOG* d, std::span<const Entry> entries, Qt::Key next) {
        for (const Entry& e : entries) {
            QLineEdit* edit = d->edit(QString::fromLatin1(e.field));
            ASSERT_EQ(QApplication::focusWidget(), edit) << e.field;
            edit->selectAll();
            typeText(QString::fromUtf8(e.typed));
            press(next);
        }
    }

    void expectShown(std::span<const Entry> entries) {
        for (const Entry& e : entries) EXPECT_EQ(cell(0, e.field), QString::fromUtf8(e.shown)) << e.field;
    }

    QString status() const { return shell->statusBar()->currentMessage(); }
    QStringList labels(const DATADIALOG* d) {
        QStringList out;
        for (QLineEdit* e : d->edits()) {
            for (QLabel* l : d->findChildren<QLabel*>()) {
                if (l->buddy() == e) out << l->text();
            }
        }
        return out;
    }
};

const Entry kComRecord[] = {
    {"FARM", "ŞEN TAVUKÇULUK", "ŞEN TAVUKÇULUK"},
    {"FLOCK", "12", "12"},
    {"HYBCODE", "ROSS 308", "ROSS 308"},
    {"SETTER", "3", "3"},
    {"HATCHER", "2", "2"},
    {"SETDATE", "01/03/2024", "01/03/2024"},
    {"HDATE", "22/3/2024", "22/03/2024"},
    {"EGGSET", "9600", "9600"},
    {"INFERT", "480", "480"},
    {"UNHATCH", "300", "300"},
    {"DEADOT", "40", "40"},
    {"CHICKH", "8700", "8700"},
    {"CHICKSQ", "120", "120"},
    {"CHICKSEL", "8580", "8580"},
};

TEST_F(RecordDialogTest, GeneralRecordByKeyboardFromAnEmptyFile) {
    open(QStringLiteral(".GVD"), rowsOf(QStringLiteral(".GVD"), {}));
    // On an empty file the form is empty and keeps nothing.
    DATADIALOG* d = openForm();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->objectName(), "CDATA_REC_WIN");
    EXPECT_EQ(d->edit(QStringLiteral("FARM"))->text(), "");
    typeText(QStringLiteral("HİÇBİR YER"));
    press(Qt::Key_Return);
    d->PBTAMAM();
    EXPECT_EQ(window->server()->LASTREC(), 0u);
    EXPECT_FALSE(shell->unsaved);

    press(Qt::Key_E, Qt::AltModifier);
    shell->unsaved = false;
    d = openForm();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Genel Kuluçka Sonuçları Kaydı");
    const auto groups = d->findChildren<QGroupBox*>();
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0]->title(), "Çıkış Verileri:");
    EXPECT_EQ(labels(d),
              (QStringList{"İşletme/Çiftlik Adı:", "Sürü No:", "Hibrid Kodu:", "Öngelişim Birimi:", "Çıkış Birimi:",
                           "K. Koyma Tarihi:", "Çıkış Tarihi:", "Dizilen Yumurta:", "Dölsüz:", "Kabukta Ölü:",
                           "Tepside Ölü:", "Çıkan Civciv:", "İkinci Kalite Civciv:", "Satılabilir Civciv:"}));
    EXPECT_EQ(d->edit(QStringLiteral("FARM"))->property("helpContext").toString(), "RKEComServer_FARM");
    const auto buttons = d->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), "Tamam");
    EXPECT_TRUE(buttons[0]->isDefault());

    // Enter goes down the fields; Up goes back one.
    typeRecord(d, std::span(kComRecord, 3), Qt::Key_Return);
    press(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), d->edit(QStringLiteral("HYBCODE")));
    press(Qt::Key_Down);
    typeRecord(d, std::span(kComRecord + 3, std::size(kComRecord) - 3), Qt::Key_Return);
    // After the last field the default button, which Enter presses.
    EXPECT_EQ(QApplication::focusWidget(), d->okButton());
    QPointer<DATADIALOG> guard = d;
    press(Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());

    expectShown(kComRecord);
    EXPECT_TRUE(shell->unsaved);
    EXPECT_EQ(window->server()->LASTREC(), 1u);
}

const Entry kAnalRecord[] = {
    {"FARM", "IŞIK DAMIZLIK", "IŞIK DAMIZLIK"},
    {"FLOCK", "7", "7"},
    {"SETTER", "4", "4"},
    {"HATCHER", "1", "1"},
    {"EGGSET", "150", "150"},
    {"SETDATE", "01/02/2024", "01/02/2024"},
    {"CANDATE", "19/02/2024", "19/02/2024"},
    {"HDATE", "22/02/2024", "22/02/2024"},
    {"EGGAGE", "5", "5"},
    {"PRDLEVEL", "84", "84"},
    {"ACTHATCH", "86", "86"},
    {"FLOCKAGE", "38", "38"},
    {"MLBREED", "ROSS", "ROSS"},
    {"FMBREED", "COBB 500", "COBB 500"},
    {"TRAYPOS", "12", "12"},
    {"UNHATCH", "9", "9"},
    {"INFERT", "8", "8"},
    {"DEADEM1", "3", "3"},
    {"DEADEM2", "1", "1"},
    {"DEADEM3", "2", "2"},
    {"PIPEDUH", "1", "1"},
    {"CULCHICK", "2", "2"},
    {"CRACKS1", "1", "1"},
    {"CRACKS2", "0", "0"},
    {"CONTAMI", "1", "1"},
    {"CULEGGS", "0", "0"},
    {"SMENDUP", "1", "1"},
    {"CHICKH", "129", "129"},
};

TEST_F(RecordDialogTest, AnalysisRecordByKeyboardDownTheLeftGroupThenTheRight) {
    open(QStringLiteral(".AVD"), rowsOf(QStringLiteral(".AVD"), {{"", "", 0}}));
    DATADIALOG* d = openForm();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Analiz Veri Kaydı");
    QStringList titles;
    for (QGroupBox* g : d->findChildren<QGroupBox*>()) titles << g->title();
    EXPECT_EQ(titles, (QStringList{"Genel veriler:", "Örnek verileri:"}));
    EXPECT_EQ(d->edits().size(), 28);
    EXPECT_EQ(labels(d).at(9), "Sürü Verim Seviyesi (%):");
    EXPECT_EQ(labels(d).at(14), "Tepsi Pozisyonu:");
    EXPECT_EQ(d->edit(QStringLiteral("CRACKS1"))->property("helpContext").toString(), "RKEAnalServer_CRACKS1");
    // The right group stands right of the left one.
    EXPECT_GT(d->edit(QStringLiteral("TRAYPOS"))->x(), d->edit(QStringLiteral("FMBREED"))->x());

    typeRecord(d, kAnalRecord, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), d->okButton());
    press(Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->recordDialog(), nullptr);
    expectShown(kAnalRecord);
    EXPECT_TRUE(shell->unsaved);
}

TEST_F(RecordDialogTest, FormAndTableAgree) {
    open(QStringLiteral(".GVD"),
         rowsOf(QStringLiteral(".GVD"), {{"GÜNEŞ PİLİÇ", "20240315", 9600}, {"AKÇAKOCA TAVUK", "20240101", 4800}}));
    press(Qt::Key_Down);
    // Opening and closing without typing changes nothing.
    DATADIALOG* d = openForm();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->edit(QStringLiteral("FARM"))->text(), "GÜNEŞ PİLİÇ");
    EXPECT_EQ(d->edit(QStringLiteral("HDATE"))->text(), "15/03/2024");
    for (int i = 0; i < 14; ++i) press(Qt::Key_Return);
    press(Qt::Key_Return);
    EXPECT_EQ(window->recordDialog(), nullptr);
    EXPECT_FALSE(shell->unsaved);

    // A value changed in the form shows in the table.
    d = openForm();
    ASSERT_NE(d, nullptr);
    press(Qt::Key_Down);
    typeText(QStringLiteral("55"));
    d->okButton()->click();
    EXPECT_EQ(cell(1, "FLOCK"), "55");
    EXPECT_TRUE(shell->unsaved);

    // A hatch date written in the form moves the record; the form stays on it.
    d = openForm();
    ASSERT_NE(d, nullptr);
    QLineEdit* hdate = d->edit(QStringLiteral("HDATE"));
    hdate->setFocus();
    hdate->selectAll();
    typeText(QStringLiteral("01/12/2023"));
    press(Qt::Key_Return);
    EXPECT_EQ(cell(0, "FARM"), "GÜNEŞ PİLİÇ");
    EXPECT_EQ(currentRow(), 0);
    EXPECT_EQ(QApplication::focusWidget(), d->edit(QStringLiteral("EGGSET")));
    typeText(QStringLiteral("10000"));
    d->PBTAMAM();
    EXPECT_EQ(cell(0, "EGGSET"), "10000");
    EXPECT_EQ(cell(1, "EGGSET"), "4800");
}

TEST_F(RecordDialogTest, RefusedTextKeepsTheFocusAndIsNotStored) {
    open(QStringLiteral(".GVD"), rowsOf(QStringLiteral(".GVD"), {{"GÜNEŞ PİLİÇ", "20240315", 9600}}));
    DATADIALOG* d = openForm();
    ASSERT_NE(d, nullptr);
    QLineEdit* eggs = d->edit(QStringLiteral("EGGSET"));
    eggs->setFocus();
    eggs->selectAll();
    typeText(QStringLiteral("-"));
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), eggs);
    EXPECT_EQ(status(), "Bu alana en çok 8 haneli bir tam sayı yazılır");
    press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), eggs);
    // Left by other means, the field shows the stored value again, and the status bar says so.
    d->edit(QStringLiteral("FARM"))->setFocus();
    EXPECT_EQ(eggs->text(), "9600");
    EXPECT_EQ(status(), "Bu alana en çok 8 haneli bir tam sayı yazılır — yazılan alınmadı, kayıttaki değer duruyor");
    QLineEdit* hdate = d->edit(QStringLiteral("HDATE"));
    hdate->setFocus();
    hdate->selectAll();
    typeText(QStringLiteral("30/02/2024"));
    press(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), hdate);
    EXPECT_EQ(status(), "30/02/2024: takvimde böyle bir gün yok");
    // "Tamam" with a refused date keeps the dialog open on that field: nothing typed is lost.
    shell->statusBar()->clearMessage();
    d->PBTAMAM();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), hdate);
    EXPECT_EQ(hdate->text(), "30/02/2024");
    EXPECT_EQ(status(), "30/02/2024: takvimde böyle bir gün yok");
    EXPECT_EQ(cell(0, "EGGSET"), "9600");
    EXPECT_EQ(cell(0, "HDATE"), "15/03/2024");
    // Typed right, "Tamam" takes it and closes.
    hdate->selectAll();
    typeText(QStringLiteral("28/02/2024"));
    d->PBTAMAM();
    EXPECT_EQ(cell(0, "HDATE"), "28/02/2024");
    EXPECT_TRUE(shell->unsaved);
}

TEST_F(RecordDialogTest, ClosingWithARefusedFieldSaysWhatWasDropped) {
    open(QStringLiteral(".GVD"), rowsOf(QStringLiteral(".GVD"), {{"GÜNEŞ PİLİÇ", "20240315", 9600}}));
    DATADIALOG* d = openForm();
    ASSERT_NE(d, nullptr);
    QLineEdit* hdate = d->edit(QStringLiteral("HDATE"));
    hdate->setFocus();
    hdate->selectAll();
    typeText(QStringLiteral("31/04/2024"));
    d->close();
    EXPECT_EQ(cell(0, "HDATE"), "15/03/2024");
    EXPECT_EQ(status(), "31/04/2024: takvimde böyle bir gün yok — yazılan alınmadı, kayıttaki değer duruyor");
    EXPECT_FALSE(shell->unsaved);
}

TEST_F(RecordDialogTest, AnalysisDialogPutsTheCursorBackIntoFarmWhenActivatedAgain) {
    open(QStringLiteral(".AVD"), rowsOf(QStringLiteral(".AVD"), {{"ÇAMLICA", "20240210", 150}}));
    DATADIALOG* d = openForm();
    ASSERT_NE(d, nullptr);
    QLineEdit* eggs = d->edit(QStringLiteral("EGGSET"));
    eggs->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), eggs);
    eggs->selectAll();
    typeText(QStringLiteral("-"));

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // Away from the dialog, the half-typed text waits.
    EXPECT_EQ(eggs->text(), "-");
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    EXPECT_EQ(QApplication::focusWidget(), d->edit(QStringLiteral("FARM")));
    // Moved out of it, the field shows its stored value again.
    EXPECT_EQ(eggs->text(), "150");
    EXPECT_EQ(cell(0, "EGGSET"), "150");
}

}  // namespace
}  // namespace brodex::testing
