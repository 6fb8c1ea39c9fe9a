#include "base/gui/commandrouter.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QObject>

namespace brodex {

bool runEvent(QObject* target, const QByteArray& event) {
    if (!target || event.isEmpty()) return false;
    const QMetaObject* meta = target->metaObject();
    const int index = meta->indexOfMethod((event + "()").constData());
    if (index < 0) return false;
    return meta->method(index).invoke(target, Qt::DirectConnection);
}

bool runEvent(QObject* activeChild, QObject* host, const QByteArray& event) {
    return runEvent(activeChild, event) || runEvent(host, event);
}

}  // namespace brodex
