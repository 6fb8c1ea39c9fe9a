#pragma once
// What the report editor needs from the shell window. The shell implements
// this interface and hands itself to ReportEditorMode; tests use a fake.

#include <QString>

class QMainWindow;
class QMdiArea;
class QMenuBar;
class QToolBar;

namespace brodex::editor {

class EditorHost {
public:
    virtual ~EditorHost() = default;

    // The shell window (owner of dialogs, target of file drops) and its
    // multiple-document area.
    virtual QMainWindow* shellWindow() = 0;
    virtual QMdiArea* mdiArea() = 0;

    // Shell-wide state read by the editor.
    virtual QString lastReportPath() const = 0;
    virtual QString openFileKind() const = 0;  // ".GVD", ".AVD" or ""
    virtual bool logonFlag() const = 0;
    virtual QString dataFolder() const = 0;  // program folder + "/Data/"

    // Makes the program folder current again after a file dialog (BDXDEFAULTS).
    virtual void restoreCurrentFolder() = 0;

    // Editor mode: show the editor's menu bar and tool bar instead of the main
    // ones. The shell takes ownership of both and must delete them with
    // deleteLater() (a command of that very menu may still be running when
    // the editor leaves its mode).
    virtual void setModeMenus(QMenuBar* menuBar, QToolBar* toolBar) = 0;
    // Leaving editor mode: install the main menu EMPTYSHELLMENU again (with
    // its accelerators and tool bar) and run MI_ENADISABLE.
    virtual void restoreMainMenus() = 0;
    // Enables or grays "Yeni Kullanıcı &Ekle" and "Ad ve Parola &Değiştir".
    virtual void setUserItemsEnabled(bool enabled) = 0;
    // Puts the check marks of "&Logo Göster" and "Ad ve &Parola Sor" back in
    // line with the stored settings "Klogo" and "Kldlg".
    virtual void syncStartupChecks() = 0;

    // A text in the shell's status bar.
    virtual void showStatusMessage(const QString& text) = 0;
    // Runs a shell command of the editor menu by its event name:
    // WINDOWCASCADE, WINDOWTILE, HELPINDEX, HELPUSINGHELP, BDXHAKKINDA.
    virtual void runShellCommand(const QString& event) = 0;
    // Shows the help file at a topic keyword.
    virtual void showHelp(const QString& keyword) = 0;
};

}  // namespace brodex::editor
