#pragma once
// A stand-in for the shell window: a main window with a multiple-document
// area, a menu of its own and a tool bar of its own, that records what the
// data windows ask of it.

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include "datafiles/barrayserver.h"
#include "entry/datawindowhost.h"

namespace brodex::testing {

class FakeShell : public QMainWindow, public DataWindowHost {
public:
    explicit FakeShell(const QString& kind = QStringLiteral(".GVD"));

    // DataWindowHost
    QMdiArea* mdiArea() override { return area; }
    const RecordArray& workingRecords() const override { return records; }
    void setWorkingRecords(RecordArray rows) override {
        records = std::move(rows);
        ++recordsReplaced;
    }
    void setUnsavedChanges(bool changed) override { unsaved = changed; }
    bool unsavedChanges() const override { return unsaved; }
    void setWorkingArrayServer(BARRAYSERVER* s) override { server = s; }
    BARRAYSERVER* workingArrayServer() const override { return server; }
    void MI_ENADISABLE() override { ++enadisableCalls; }
    void setModeMenus(QMenuBar* bar, QToolBar* toolBar) override;
    void restoreMainMenus() override;
    void showHelp(const QString& keyword) override { helpKeywords << keyword; }
    void BDXHAKKINDA(QWidget* owner) override { aboutOwners << owner; }
    QString openFileKind() const override { return kind; }
    bool dispatchToShell(const char* eventName) override;

    // The titles of the pop-ups the menu bar shows now.
    QStringList menuTitles() const;

    QMdiArea* area;
    QMenu* fileMenu;
    QToolBar* mainToolBar;
    QToolBar* modeToolBar = nullptr;
    QString kind;
    RecordArray records;
    bool unsaved = false;
    BARRAYSERVER* server = nullptr;
    int enadisableCalls = 0;
    int recordsReplaced = 0;
    QStringList helpKeywords;
    QList<QWidget*> aboutOwners;
    QStringList shellCommands;
};

}  // namespace brodex::testing
