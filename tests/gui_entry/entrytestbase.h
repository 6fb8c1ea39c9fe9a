#pragma once
// Shared set-up of the data entry tests: a stand-in shell with records, the
// scripted prompt, and helpers that type and press keys where the focus is.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "base/prompt.h"
#include "entry/bdx_browser.h"
#include "entry/datawindow.h"
#include "entry/recordtablemodel.h"
#include "entry/startrke_window.h"
#include "fakeshell.h"

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }

namespace brodex::testing {

struct Hatch {
    const char* farm;
    const char* hdate;  // yyyymmdd or "" for no date
    int eggs;
};

// Rows of the layout of a kind (".GVD" or ".AVD") with farm, hatch date and eggs set.
RecordArray rowsOf(const QString& kind, std::initializer_list<Hatch> hatches);

// Types text where the focus is, one key at a time (Turkish letters included).
void typeText(const QString& text);
// Presses a key where the focus is.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

class EntryTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Opens the data window of the kind over the rows, as the shell's data-entry command does.
    DATAWINDOW* open(const QString& kind, RecordArray rows);

    // Text of a cell by row and field name.
    QString cell(int row, const char* field) const;
    int column(const char* field) const;
    int rows() const { return window->model()->rowCount(); }
    int currentRow() const { return window->browser()->currentIndex().row(); }
    // The farm names in table order.
    QStringList farms() const;

    ScriptedPrompt prompt;
    std::unique_ptr<FakeShell> shell;
    DATAWINDOW* window = nullptr;
};

}  // namespace brodex::testing
