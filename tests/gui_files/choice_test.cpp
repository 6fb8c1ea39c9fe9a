// The hatch choice dialogs as a user meets them: every column in view at the
// dialog's own size, Space ticking the current row from any cell, a click on
// a row's text selecting the row.
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "datafiles/barrayserver.h"
#include "filesfixture.h"
#include "reports/gui/mchoice.h"
#include "testdata.h"

using namespace brodex;
using testdata::demoRows;

namespace {

void checkDialog(MChoiceDialog& dialog) {
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTableView* view = dialog.listView();
    ChoiceModel* model = dialog.model();
    ASSERT_GT(model->rowCount(), 5);

    // All columns fit: nothing to scroll sideways, the tick column at the left edge.
    const int columns = model->columnCount();
    EXPECT_EQ(view->columnViewportPosition(0), 0);
    const int right = view->columnViewportPosition(columns - 1) + view->columnWidth(columns - 1);
    EXPECT_LE(right, view->viewport()->width());
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    const QFontMetrics fm = view->fontMetrics();
    for (int c = 0; c < columns; ++c) {
        // Each column holds its cells whole (sampled on the first rows).
        for (int r = 0; r < 5; ++r) {
            const QString text = model->index(r, c).data().toString().trimmed();
            EXPECT_LE(fm.horizontalAdvance(text), view->visualRect(model->index(r, c)).width())
                << c << ":" << text.toStdString();
        }
    }
    EXPECT_GE(view->horizontalHeader()->height(), 2 * fm.lineSpacing());

    // Space ticks the current row whatever cell is current, and unticks it again.
    view->setFocus();
    for (int c : {columns - 1, 2, 0}) {
        view->setCurrentIndex(model->index(3, c));
        QTest::keyClick(view, Qt::Key_Space);
        EXPECT_TRUE(model->isChecked(3)) << "column " << c;
        QTest::keyClick(view, Qt::Key_Space);
        EXPECT_FALSE(model->isChecked(3)) << "column " << c;
    }

    // A click on a row's text selects the whole row and ticks nothing.
    const QModelIndex text = model->index(4, 2);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(text).center());
    EXPECT_EQ(view->currentIndex().row(), 4);
    EXPECT_TRUE(view->selectionModel()->isRowSelected(4, {}));
    EXPECT_FALSE(model->isChecked(4));
    // A click on the tick box ticks it.
    const QRect first = view->visualRect(model->index(5, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(first.left() + 10, first.center().y()));
    EXPECT_TRUE(model->isChecked(5));
    dialog.PBIPTAL();
}

}  // namespace

TEST(ChoiceDialog, ColumnsFitAndRowsTickFromAnyCell) {
    BARRAYSERVER general(COMDATAFILESTRUCT(), demoRows("KUMES1.csv", QStringLiteral(".GVD")));
    general.CREATEORDER(QStringLiteral("DToS(HDATE)"));
    MCHOICE_COM com(general);
    checkDialog(com);

    BARRAYSERVER anal(ANALDATAFILESTRUCT(), demoRows("ANALIZ1.csv", QStringLiteral(".AVD")));
    anal.CREATEORDER(QStringLiteral("DToS(HDATE)"));
    MCHOICE_ANAL analDialog(anal);
    checkDialog(analDialog);
}
