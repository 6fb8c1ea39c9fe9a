// Help, knowledge file and about box. Both help files are shown in the one
// help viewer window of the shell: the program's own (state().helpFile()) and
// the knowledge base (state().knowledgeFile()). Showing the knowledge base
// changes nothing about which file F1 and F2 show next.

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPrinter>
#include <QTextBrowser>

#include "app/gui/bdxhakkinda.h"
#include "app/gui/standardshellwindow.h"
#include "base/prompt.h"
#include "editor/editortexts.h"
#include "editor/gui/documentprint.h"
#include "editor/gui/editordialogs.h"
#include "editor/gui/editormode.h"
#include "help/gui/helpviewer.h"
#include "help/helpbook.h"

namespace brodex {

namespace {

// F1 on a highlighted item of an open menu, or in a field that carries a help
// context (the fields of the record dialogs): that help context (a submenu's
// when the item opens one) goes to the help file.
class MenuHelpFilter : public QObject {
public:
    explicit MenuHelpFilter(STANDARDSHELLWINDOW* shell) : QObject(shell), m_shell(shell) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
        QString context;
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            context = helpContext(menu->activeAction());
        else if (auto* field = qobject_cast<QWidget*>(watched))
            context = field->property("helpContext").toString().trimmed();  // a field of a record dialog
        if (context.isEmpty()) return false;
        // The key is the menu's or the field's now, not the F1 of the help index.
        event->accept();
        if (event->type() == QEvent::KeyPress) {
            while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            m_shell->showHelpTopic(context);
        }
        return true;
    }

private:
    static QString helpContext(QAction* action) {
        if (!action) return {};
        QString context = action->property("helpContext").toString().trimmed();
        if (context.isEmpty() && action->menu()) context = action->menu()->property("helpContext").toString().trimmed();
        return context;
    }

    STANDARDSHELLWINDOW* m_shell;
};

}  // namespace

help::HelpViewer* STANDARDSHELLWINDOW::helpViewer(bool create) {
    if (!m_helpViewer && create) {
        // A window of its own, so that a dialog that blocks the shell (a
        // record dialog) leaves the help usable; the shell deletes it.
        m_helpViewer = new help::HelpViewer(nullptr);
        m_helpViewer->setWindowIcon(windowIcon());
        connect(m_helpViewer, &help::HelpViewer::printRequested, this, [this] { printHelpPage(); });
    }
    return m_helpViewer;
}

void STANDARDSHELLWINDOW::showHelpFile(const QString& file, const QString& keyword) {
    help::HelpViewer* viewer = helpViewer(true);
    if (viewer->openFile(file)) viewer->showKeyword(keyword);
    viewer->present();
}

// The page shown, on the report editor's printer and print dialog, as wide
// on paper as on the screen.
void STANDARDSHELLWINDOW::printHelpPage() {
    help::HelpViewer* viewer = m_helpViewer;
    if (!viewer) return;
    QPrinter& printer = editorMode().printer();
    if (!editor::EditorDialogs::instance().print(viewer, printer)) return;
    QTextBrowser* page = viewer->browser();
    const double dpi = page->logicalDpiX();
    if (editor::printDocument(*page->document(), printer, page->viewport()->width() / dpi, dpi)) return;
    const QString name = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    showBox(editor::texts::errorCaption, editor::texts::printerCannotOpen + QStringLiteral("\n\n") + name,
            PromptBox::Icon::Stop, PromptBox::Buttons::Ok, viewer);
}

void STANDARDSHELLWINDOW::installMenuHelp() {
    if (m_menuHelp) return;
    m_menuHelp = new MenuHelpFilter(this);
    qApp->installEventFilter(m_menuHelp);
}

void STANDARDSHELLWINDOW::STATEOFKNOWLEDGE() {
    showHelpFile(state().knowledgeFile(), QString::fromLatin1(help::HelpBook::kContentsKeyword));
}

void STANDARDSHELLWINDOW::HELPINDEX() {
    showHelpFile(state().helpFile(), QString::fromLatin1(help::HelpBook::kIndexKeyword));
}

void STANDARDSHELLWINDOW::HELPCONTENTS() {
    showHelpFile(state().helpFile(), QString::fromLatin1(help::HelpBook::kContentsKeyword));
}

// Help on using help: the viewer's own page.
void STANDARDSHELLWINDOW::HELPUSINGHELP() {
    help::HelpViewer* viewer = helpViewer(true);
    viewer->showUsingHelp();
    viewer->present();
}

void STANDARDSHELLWINDOW::BDXHAKKINDA() { showAbout(this); }

void STANDARDSHELLWINDOW::showAbout(QWidget* owner) {
    ::brodex::BDXHAKKINDA about(owner ? owner : this);
    about.exec();
}

void STANDARDSHELLWINDOW::showHelpTopic(const QString& keyword) { showHelpFile(state().helpFile(), keyword); }

void STANDARDSHELLWINDOW::showKnowledgeTopic(const QString& keyword) { showHelpFile(state().knowledgeFile(), keyword); }

}  // namespace brodex
