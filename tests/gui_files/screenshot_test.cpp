// Pictures of the choice dialogs and the wait notice over the demo data, for
// looking at: BRODEX_SCREENSHOTS=<folder> test_gui_files --gtest_filter='Screenshots.*'
// Without the variable the test is skipped.

#include <QDir>
#include <QFile>
#include <QTableView>

#include "datafiles/barrayserver.h"
#include "datafiles/csvio.h"
#include "filesfixture.h"
#include "reports/gui/actalert.h"
#include "reports/gui/mchoice.h"
#include "screenshots.h"
#include "testdata.h"

using namespace brodex;

using testdata::demoRows;

TEST(Screenshots, ChoiceDialogsAndWaitNotice) {
    const QString folder = test::screenshotFolder();
    if (folder.isEmpty()) GTEST_SKIP() << "BRODEX_SCREENSHOTS not set";
    QApplication::setFont(test::shellFont());

    BARRAYSERVER general(COMDATAFILESTRUCT(), demoRows("KUMES1.csv", QStringLiteral(".GVD")));
    general.CREATEORDER(QStringLiteral("DToS(HDATE)"));
    MCHOICE_COM com(general);
    com.show();
    com.model()->setData(com.model()->index(1, 0), Qt::Checked, Qt::CheckStateRole);
    com.model()->setData(com.model()->index(3, 0), Qt::Checked, Qt::CheckStateRole);
    QCoreApplication::processEvents();
    EXPECT_TRUE(com.grab().save(folder + QStringLiteral("/choice-general.png")));

    BARRAYSERVER anal(ANALDATAFILESTRUCT(), demoRows("ANALIZ1.csv", QStringLiteral(".AVD")));
    anal.CREATEORDER(QStringLiteral("DToS(HDATE)"));
    MCHOICE_ANAL analDialog(anal);
    analDialog.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(analDialog.grab().save(folder + QStringLiteral("/choice-analysis.png")));

    ACTALERT notice;
    notice.show();
    notice.setProgress(420);
    QCoreApplication::processEvents();
    EXPECT_TRUE(notice.grab().save(folder + QStringLiteral("/wait-notice.png")));
}
