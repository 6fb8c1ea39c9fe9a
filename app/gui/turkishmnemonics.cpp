#include "app/gui/turkishmnemonics.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace brodex {

namespace {

bool isILetter(QChar c) {
    return c == QLatin1Char('i') || c == QLatin1Char('I') || c == QChar(0x131) || c == QChar(0x130);
}

// The letter after the single '&' of a menu text; null when none ("&&" is a plain '&').
QChar mnemonicLetter(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1];
    }
    return QChar();
}

// How Qt itself compares: the mnemonic's key against the typed letter in upper case.
bool qtMatches(const QString& text, QChar typed) {
    const QKeySequence mnemonic = QKeySequence::mnemonic(text);
    if (mnemonic.isEmpty()) return false;
    return (mnemonic[0].toCombined() & 0xffff) == int(typed.toUpper().unicode());
}

// The first item among `actions` whose mnemonic is an i letter, unless Qt
// already finds an item for `typed` itself; nullptr when there is nothing to do.
QAction* iItem(const QList<QAction*>& actions, QChar typed) {
    QAction* found = nullptr;
    for (QAction* a : actions) {
        if (a->isSeparator() || !a->isVisible()) continue;
        if (qtMatches(a->text(), typed)) return nullptr;
        if (!found && isILetter(mnemonicLetter(a->text()))) found = a;
    }
    return found;
}

// The visible menu bar of the window `w` is in.
QMenuBar* menuBarOf(QWidget* w) {
    QWidget* window = w->window();
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        if (bar->isVisible()) return bar;
    }
    return nullptr;
}

class TurkishMnemonics : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || m_resending) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->text().size() != 1 || !isILetter(key->text()[0])) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        const QChar typed = key->text()[0];
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const bool menuKeys = (mods & ~(Qt::AltModifier | Qt::ShiftModifier)) == 0;

        // An open menu, or the menu bar while it is worked with the keyboard:
        // the letter is handed on in the form of the item's own mnemonic.
        if (menuKeys && (qobject_cast<QMenu*>(widget) || qobject_cast<QMenuBar*>(widget))) {
            QAction* item = iItem(widget->actions(), typed);
            if (!item) return false;
            const QChar form = mnemonicLetter(item->text()).toUpper();
            const int code = form == QLatin1Char('I') ? int(Qt::Key_I) : int(form.unicode());
            QKeyEvent again(QEvent::KeyPress, code, key->modifiers(), QString(form), key->isAutoRepeat());
            m_resending = true;
            QCoreApplication::sendEvent(widget, &again);
            m_resending = false;
            return true;
        }
        // Alt with an i letter that no shortcut took: a title of the window's menu bar.
        if ((mods & ~Qt::ShiftModifier) == Qt::AltModifier) {
            QMenuBar* bar = menuBarOf(widget);
            if (!bar) return false;
            QAction* title = iItem(bar->actions(), typed);
            if (!title || !title->isEnabled()) return false;
            bar->setActiveAction(title);
            return true;
        }
        return false;
    }

private:
    bool m_resending = false;
};

QPointer<TurkishMnemonics> g_filter;

}  // namespace

void installTurkishMnemonics() {
    if (g_filter || !qApp) return;
    g_filter = new TurkishMnemonics(qApp);
    qApp->installEventFilter(g_filter);
}

}  // namespace brodex
