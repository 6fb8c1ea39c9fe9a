#include "entry/rke_win_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "entry/entryicons.h"
#include "entry/entrytexts.h"

namespace brodex {

namespace {

using entrytexts::Accelerator;
using entrytexts::MenuItem;

template <size_t N>
const char* keyFor(int id, const std::array<Accelerator, N>& table) {
    for (const Accelerator& a : table) {
        if (a.id == id) return a.key;
    }
    return nullptr;
}

void describe(QAction* a, const MenuItem& item) {
    a->setObjectName(QString::fromLatin1(item.event));
    a->setStatusTip(QString::fromUtf8(item.prompt));
    a->setProperty("commandId", item.id);
    a->setProperty("helpContext", QString::fromLatin1(item.help));
}

QMenu* popup(QWidget* parent, const MenuItem& item) {
    auto* menu = new QMenu(QString::fromUtf8(item.text), parent);
    menu->setObjectName(QString::fromLatin1(item.event));
    describe(menu->menuAction(), item);
    return menu;
}

// Adds the items of one pop-up; a command action is made for every item
// that is not a separator and reported through onAction.
template <size_t N, typename F>
void fill(QMenu* menu, QObject* owner, const std::array<MenuItem, N>& items, F onAction) {
    for (const MenuItem& item : items) {
        if (!item.text) {
            menu->addSeparator();
            continue;
        }
        auto* a = new QAction(QString::fromUtf8(item.text), owner);
        describe(a, item);
        menu->addAction(a);
        onAction(a);
    }
}

}  // namespace

TQTOOLBAR::TQTOOLBAR(QWidget* parent) : QToolBar(parent) {
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
}

RKE_WIN_MENU::RKE_WIN_MENU(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("RKE_WIN_MENU"));
    m_bar = new QMenuBar;
    m_bar->setObjectName(QStringLiteral("RKE_WIN_MENU"));
    auto add = [this](QAction* a) {
        const int id = a->property("commandId").toInt();
        if (const char* key = keyFor(id, entrytexts::kWinMenuAccelerators)) {
            a->setShortcut(QKeySequence(QString::fromLatin1(key)));
            a->setShortcutContext(Qt::WindowShortcut);
        }
        const QByteArray event = a->objectName().toLatin1();
        connect(a, &QAction::triggered, this, [this, event] { emit command(event); });
        m_actions.append(a);
    };

    QMenu* window = popup(m_bar, entrytexts::kWindowPopup);
    fill(window, this, entrytexts::kWindowItems, add);
    QMenu* edit = popup(m_bar, entrytexts::kEditPopup);
    fill(edit, this, entrytexts::kEditItems, add);
    QMenu* view = popup(m_bar, entrytexts::kViewPopup);
    fill(view, this, entrytexts::kViewItems, add);
    QMenu* help = popup(m_bar, entrytexts::kHelpPopup);
    fill(help, this, entrytexts::kHelpItems, add);
    for (QMenu* m : {window, edit, view, help}) m_bar->addMenu(m);

    m_toolBar = new TQTOOLBAR;
    m_toolBar->setObjectName(QStringLiteral("RKE_WIN_MENU_TOOLBAR"));
    for (const entrytexts::ToolButton& b : entrytexts::kToolButtons) {
        if (b.id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* a = actionById(b.id);
        Q_ASSERT(a);
        a->setToolTip(QString::fromUtf8(b.tip));
        a->setIcon(entryicons::forCommand(b.id));
        m_toolBar->addAction(a);
    }
}

RKE_WIN_MENU::~RKE_WIN_MENU() {
    delete m_toolBar.data();
    delete m_bar.data();
}

QAction* RKE_WIN_MENU::action(const char* eventName) const {
    const QString name = QString::fromLatin1(eventName);
    for (QAction* a : m_actions) {
        if (a->objectName() == name) return a;
    }
    return nullptr;
}

QAction* RKE_WIN_MENU::actionById(int id) const {
    for (QAction* a : m_actions) {
        if (a->property("commandId").toInt() == id) return a;
    }
    return nullptr;
}

DW_CON_MENU::DW_CON_MENU(QWidget* owner) : QObject(owner) {
    setObjectName(QStringLiteral("DW_CON_MENU"));
    m_menu = popup(owner, entrytexts::kConEditPopup);
    fill(m_menu.data(), this, entrytexts::kConItems, [this](QAction* a) {
        const int id = a->property("commandId").toInt();
        const char* key = keyFor(id, entrytexts::kConMenuAccelerators);
        // Only the keys that differ from the menu bar's are bound here.
        if (key && (id == 26936 || id == 26937)) {
            a->setShortcut(QKeySequence(QString::fromLatin1(key)));
            a->setShortcutContext(Qt::WindowShortcut);
        }
        const QByteArray event = a->objectName().toLatin1();
        connect(a, &QAction::triggered, this, [this, event] { emit command(event); });
        m_actions.append(a);
    });
}

DW_CON_MENU::~DW_CON_MENU() { delete m_menu.data(); }

QAction* DW_CON_MENU::action(const char* eventName) const {
    const QString name = QString::fromLatin1(eventName);
    for (QAction* a : m_actions) {
        if (a->objectName() == name) return a;
    }
    return nullptr;
}

QList<QAction*> DW_CON_MENU::keyActions() const {
    QList<QAction*> out;
    for (QAction* a : m_actions) {
        if (!a->shortcut().isEmpty()) out.append(a);
    }
    return out;
}

}  // namespace brodex
