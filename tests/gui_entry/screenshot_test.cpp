// Pictures of both data windows and both record dialogs over the demo data,
// for looking at: BRODEX_SCREENSHOTS=<folder> test_gui_entry --gtest_filter='Screenshots.*'
// Without the variable the test is skipped.

#include <QDir>
#include <QFile>
#include <QLineEdit>

#include "datafiles/csvio.h"
#include "datafiles/datafilestruct.h"
#include "entry/datadialog.h"
#include "entrytestbase.h"
#include "screenshots.h"
#include "testdata.h"

namespace brodex::testing {
namespace {

using testdata::demoRows;

class Screenshots : public EntryTest {
protected:
    void SetUp() override {
        m_folder = test::screenshotFolder();
        if (m_folder.isEmpty()) GTEST_SKIP() << "BRODEX_SCREENSHOTS not set";
    }

    void shoot(const QString& kind, const char* csv, const QString& name) {
        const QFont before = QApplication::font();
        QApplication::setFont(test::shellFont());
        open(kind, demoRows(csv, kind));
        QApplication::setFont(before);
        ASSERT_NE(window, nullptr);
        shell->resize(1200, 640);
        window->setGeometry(QRect(QPoint(0, 0), shell->area->viewport()->size()));
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        QCoreApplication::processEvents();
        EXPECT_TRUE(shell->grab().save(m_folder + QStringLiteral("/entry-%1-window.png").arg(name)));
        press(Qt::Key_F1, Qt::AltModifier);
        DATADIALOG* d = window->recordDialog();
        ASSERT_NE(d, nullptr);
        QCoreApplication::processEvents();
        EXPECT_TRUE(d->grab().save(m_folder + QStringLiteral("/entry-%1-dialog.png").arg(name)));
        d->PBTAMAM();
    }

    QString m_folder;
};

TEST_F(Screenshots, GeneralWindowAndDialog) { shoot(QStringLiteral(".GVD"), "KUMES1.csv", QStringLiteral("general")); }

TEST_F(Screenshots, AnalysisWindowAndDialog) {
    shoot(QStringLiteral(".AVD"), "ANALIZ1.csv", QStringLiteral("analysis"));
}

}  // namespace
}  // namespace brodex::testing
