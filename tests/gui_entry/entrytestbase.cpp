/*
 * Builds test records and drives the data window by keyboard. rowsOf fills a RecordArray in a
 * kind's layout, and typeText and press send keys to whichever widget holds the focus. EntryTest
 * opens the window over a FakeShell and reads cells back through the window's model. TearDown
 * checks that no data window is left once the shell is gone.
 */
#include "entrytestbase.h"

#include "datafiles/datafilestruct.h"

namespace brodex::testing {

RecordArray rowsOf(const QString& kind, std::initializer_list<Hatch> hatches) {
    RecordArray a(RecordLayout::forDefs(structForKind(kind)));
    const RecordLayout& l = a.layout();
    for (const Hatch& h : hatches) {
        // Each hatch takes a fresh blank row, and its date text goes in raw, so "" leaves the date
        // empty. For {"A", "20240315", 9600}, row 0 gets FARM A, HDATE 20240315 and EGGSET 9600.
        const uint32_t r = a.appendBlank();
        a.setText(r, l.fieldIndex("FARM"), QString::fromUtf8(h.farm));
        a.setRaw(r, l.fieldIndex("HDATE"), h.hdate);
        a.setNumber(r, l.fieldIndex("EGGSET"), h.eggs);
    }
    return a;
}

namespace {

// The widget with the keyboard focus; a window that has just closed may hand
// the activation back a moment later.
QWidget* focused() {
    // The focus is given up to 2000 ms to arrive. If it never does, the failure is recorded
    // without stopping the test and the callers skip their keys.
    if (!QApplication::focusWidget()) {
        (void)QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 2000);
    }
    QWidget* w = QApplication::focusWidget();
    EXPECT_NE(w, nullptr) << "no widget has the focus";
    return w;
}

}  // namespace

void typeText(const QString& text) {
    for (QChar ch : text) {
        // The focus is looked up again for each character, since the first key may open a cell
        // editor that takes it. The character travels as event text with no key code, so letters
        // such as İ need no key mapping.
        if (QWidget* w = focused()) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), {});
    }
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* w = focused();
    if (!w) return;
    QTest::keyClick(w, key, modifiers);
    // Cell editors commit Enter through a queued call.
    QCoreApplication::processEvents();
}

void EntryTest::TearDown() {
    shell.reset();
    // Deferred deletions are flushed after the reset so that a window closed through deleteLater
    // is really gone before the check below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(DATAWINDOW::openWindow(), nullptr);
}

DATAWINDOW* EntryTest::open(const QString& kind, RecordArray rows) {
    shell = std::make_unique<FakeShell>(kind);
    shell->records = std::move(rows);
    shell->show();
    shell->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(shell.get()));
    window = STARTRKE_WINDOW(*shell);
    return window;
}

int EntryTest::column(const char* field) const { return window->model()->columnOfField(QString::fromLatin1(field)); }

QString EntryTest::cell(int row, const char* field) const {
    return window->model()->index(row, column(field)).data().toString();
}

QStringList EntryTest::farms() const {
    QStringList out;
    for (int r = 0; r < rows(); ++r) out << cell(r, "FARM");
    return out;
}

}  // namespace brodex::testing
