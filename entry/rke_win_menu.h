#pragma once
// The menus of both data windows.
//
// RKE_WIN_MENU: the menu bar with its pop-ups "&Pencere", "&Yazım",
// "&Görünüş" and "&Yardım", its tool bar (TQTOOLBAR) and its key table
// RKE_WIN_MENU_ACCELERATOR, built from the tables of entry/entrytexts.h
// (base/gui/menubuilder.h). One QAction per command, named after the
// command's event name, is shared by the menu item, the tool button and the
// key, so a command has one enabled state on every route. Each action carries
// its prompt as status tip and the properties "commandId" and "helpContext".
//
// DW_CON_MENU: the context menu, one pop-up "&Yazım" with its own actions
// (own identifiers, and the shortcut texts "Ctrl+E" and "Ctrl+S" for append
// and delete). Of its key table DW_CON_MENU_ACCELERATOR only Ctrl+E and
// Ctrl+S are bound as keys: its other keys are those of the menu bar, which
// run the same commands.
//
// Choosing any of them emits command() with the event name; the data window
// runs it, or hands it to the shell.

#include <QByteArray>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QToolBar>

class QAction;

namespace brodex {

class RKE_WIN_MENU : public QObject {
    Q_OBJECT
public:
    explicit RKE_WIN_MENU(QObject* parent = nullptr);
    ~RKE_WIN_MENU() override;

    QMenuBar* menuBar() const { return m_bar; }
    QToolBar* toolBar() const { return m_toolBar; }
    // The action of a command by event name ("APPEND") or by identifier.
    QAction* action(const char* eventName) const;
    QAction* actionById(int id) const;
    // Every command action (the keys are bound on these).
    const QList<QAction*>& actions() const { return m_actions; }

signals:
    void command(const QByteArray& eventName);

private:
    QPointer<QMenuBar> m_bar;
    QPointer<QToolBar> m_toolBar;
    QList<QAction*> m_actions;
};

class DW_CON_MENU : public QObject {
    Q_OBJECT
public:
    // The pop-up is a child of owner, so that its prompts reach the shell's status bar.
    explicit DW_CON_MENU(QWidget* owner = nullptr);
    ~DW_CON_MENU() override;

    QMenu* menu() const { return m_menu; }
    QAction* action(const char* eventName) const;
    const QList<QAction*>& actions() const { return m_actions; }
    // The actions whose keys are the context menu's own (Ctrl+E, Ctrl+S).
    QList<QAction*> keyActions() const;

signals:
    void command(const QByteArray& eventName);

private:
    QPointer<QMenu> m_menu;
    QList<QAction*> m_actions;
};

}  // namespace brodex
