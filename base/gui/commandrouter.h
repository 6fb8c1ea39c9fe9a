#pragma once
// Commands by event name, one rule for every window: a command runs the slot
// of its name on the active child window when the child has one, otherwise
// the host's (the shell's, the report editor mode's). Event names are upper
// case (FILENEW, RTFSAVE), so Qt's own slots never answer one.

#include <QByteArray>

class QObject;

namespace brodex {

// Runs target's slot (or invokable method) named event, without arguments;
// false when target is null or has none.
bool runEvent(QObject* target, const QByteArray& event);

// The rule: the active child's slot (null: no child active), else the host's.
bool runEvent(QObject* activeChild, QObject* host, const QByteArray& event);

}  // namespace brodex
