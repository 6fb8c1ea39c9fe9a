#include "app/gui/tqmovewindow.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>
#include <cstdlib>

namespace brodex {

void TQMOVEWINDOW(QWidget* window, int mode, int right, int down) {
    (void)mode;
    if (!window) return;
    QRect client;  // in the coordinates window->move() uses
    if (!window->isWindow() && window->parentWidget()) {
        client = window->parentWidget()->contentsRect();
    } else if (QWidget* owner = window->parentWidget()) {
        QWidget* area = owner;
        if (auto* main = qobject_cast<QMainWindow*>(owner); main && main->centralWidget()) area = main->centralWidget();
        const QRect r = area->contentsRect();
        client = QRect(area->mapToGlobal(r.topLeft()), r.size());
    } else {
        QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        client = screen ? screen->availableGeometry() : QRect();
    }
    const QSize size = window->isWindow() ? window->frameGeometry().size() : window->size();
    const int freeX = qMax(0, client.width() - size.width());
    const int freeY = qMax(0, client.height() - size.height());
    const int dx = qMin(std::abs(right), freeX);
    const int dy = qMin(std::abs(down), freeY);
    window->move(client.topLeft() + QPoint(dx, dy));
}

}  // namespace brodex
