#pragma once
// Editor mode of the shell: the list of editor windows, the untitled
// counter, the editor's menu and the shell's editor commands (SREDITOR,
// RE_FILENEW, RE_FILEOPEN, RE_DOOPENFILE, RE_NEWEDITWINDOW, RE_ADDCHILD,
// RE_REMOVECHILD, RETURNTOMAIN, DROP, FILEPRINTERSETUP, RE_HELPCONTEXT).
//
// Wiring into the shell window:
// - The shell implements EditorHost and owns one ReportEditorMode made with
//   itself as host.
// - The main menu's "&Editör'de Gözlem" (Ctrl+E) runs SREDITOR(). The shell
//   may also give itself slots of the other command names that forward here.
// - Editor mode installs its own menu bar and tool bar through
//   EditorHost::setModeMenus(); their commands are routed by dispatch():
//   the active child window's slot of that name (base/gui/commandrouter.h),
//   else this mode's, else EditorHost::runShellCommand() for the shell's own
//   ones.
// - File drops need nothing from the shell: from the first SREDITOR() on the
//   shell window accepts dropped files and they reach DROP().
// - Before the program ends the shell calls closeEditorsForExit(), so that
//   every changed editor window asks its save question; false: stay open.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "editor/gui/standardpadmenu.h"

class QPrinter;
class QWidget;

namespace brodex::editor {

class EditorHost;
class PADWIN;

class ReportEditorMode : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxWindows = 10;

    explicit ReportEditorMode(EditorHost& host, QObject* parent = nullptr);
    ~ReportEditorMode() override;

    EditorHost& host() const { return m_host; }

    bool isEditorMode() const { return m_editorMode; }
    bool acceptsDrops() const { return m_dropsOn; }
    // The editor list: open editor windows in the order they were opened.
    QList<PADWIN*> editors() const;
    int untitledCounter() const { return m_untitled; }
    // The editor menu while the shell is in editor mode, else null.
    STANDARDPADMENU* padMenu() const { return m_padMenu; }

    // Runs a command of the editor menu: the active child window carries it
    // out when it has it, otherwise the shell does.
    void dispatch(const QString& event);

    // Grays or enables "&Kaydet" and its tool button.
    void setSaveEnabled(bool enabled);

    // Closes every child window, each after its own close question, then
    // leaves editor mode ("&Hepsini Kapat").
    void closeAllWindows();
    // Before the program ends: closes the editor windows, each after its own
    // close question; false when one of them stays open.
    bool closeEditorsForExit();

    // The printer of FILEPRINT and FILEPRINTERSETUP.
    QPrinter& printer();

public slots:
    void SREDITOR();
    // A report named from outside the program (the command line, a second
    // start): editor mode with a window on it; a window that shows it
    // already comes to the front. False when it could not be opened (its
    // box was shown; editor mode is left again when no window is open).
    bool openReport(const QString& path);
    void RE_FILENEW();
    bool RE_FILEOPEN();
    void RE_DOOPENFILE(const QString& path, bool readOnly = false);
    bool RE_NEWEDITWINDOW(const QString& name, bool readOnly = false);
    void RE_ADDCHILD(brodex::editor::PADWIN* window);
    void RE_REMOVECHILD(brodex::editor::PADWIN* window);
    void RETURNTOMAIN();
    void DROP(const QStringList& files);
    void FILEPRINTERSETUP();
    void RE_HELPCONTEXT();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* activeChild() const;
    // Editor mode's menus and the shell's file drops, without a window.
    void enterEditorMode();
    void tooManyWindows();

    EditorHost& m_host;
    QList<QPointer<PADWIN>> m_editors;
    int m_untitled = 0;
    bool m_editorMode = false;
    bool m_dropsOn = false;
    // The shell whose drops we watch; compared without asking the host, which
    // may already be half destroyed when the shell's last events arrive.
    QPointer<QObject> m_dropTarget;
    QPointer<STANDARDPADMENU> m_padMenu;
    std::unique_ptr<QPrinter> m_printer;
};

}  // namespace brodex::editor
