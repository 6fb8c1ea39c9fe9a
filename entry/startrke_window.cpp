#include "entry/startrke_window.h"

#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "entry/bdx_browser.h"
#include "entry/datawindowhost.h"
#include "entry/rke_anal_win.h"
#include "entry/rke_com_win.h"

namespace brodex {

DATAWINDOW* createDataWindow(DataWindowHost& host, const QString& kind) {
    if (DATAWINDOW* open = DATAWINDOW::openWindow()) {
        host.mdiArea()->setActiveSubWindow(open);
        return nullptr;
    }
    DATAWINDOW* w;
    if (kind.compare(QLatin1String(".GVD"), Qt::CaseInsensitive) == 0)
        w = new RKE_COM_WIN(host);
    else
        w = new RKE_ANAL_WIN(host);
    if (!w->POSTINIT()) {
        delete w;
        return nullptr;
    }
    // The window's tool bar takes the place of the shell's now, so that the
    // client area has its final size when the shell sizes the window.
    w->showModeMenus();
    if (QLayout* layout = host.mdiArea()->window()->layout()) layout->activate();
    return w;
}

QMdiSubWindow* showDataWindow(QMdiArea& area, QWidget* window) {
    auto* sub = qobject_cast<QMdiSubWindow*>(window);
    if (sub)
        area.addSubWindow(sub);
    else
        sub = area.addSubWindow(window);
    // TQMOVEWINDOW(window, 1): the top-left corner of the client area, its full size.
    sub->setGeometry(QRect(QPoint(0, 0), area.viewport()->size()));
    sub->show();
    area.setActiveSubWindow(sub);
    if (auto* data = qobject_cast<DATAWINDOW*>(window)) data->browser()->setFocus();
    return sub;
}

DATAWINDOW* STARTRKE_WINDOW(DataWindowHost& host) {
    if (DATAWINDOW* open = DATAWINDOW::openWindow()) {
        host.mdiArea()->setActiveSubWindow(open);
        return open;
    }
    DATAWINDOW* w = createDataWindow(host, host.openFileKind());
    if (w) showDataWindow(*host.mdiArea(), w);
    return w;
}

}  // namespace brodex
