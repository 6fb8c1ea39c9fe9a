#pragma once
// Single-instance check: a named lock per user that lives as long as the
// process.

#include <QString>

namespace brodex {

// Takes the lock `name` for this process and keeps it until the process
// ends. Returns true when another process of the same user (or an earlier
// call) holds it, or when the lock cannot be created; false when this call
// took it.
//
// Windows: a named mutex (per log-on session). Elsewhere: an exclusive
// flock() on a file of the user's own (see instanceLockPath()); the kernel
// drops the lock when the process ends, so a crashed copy never blocks the
// next start. Other users' copies never meet this lock.
bool ISAPPRUNNING(const QString& name);

// The lock file used for `name` where locks are files:
// $XDG_RUNTIME_DIR/<name>.lock when that folder is set and belongs to the
// user; otherwise <temp folder>/<name>-<user id>.lock (QDir::tempPath(), /tmp
// unless TMPDIR says otherwise), a file of that user alone.
QString instanceLockPath(const QString& name);

// Where the running copy of `name` listens for files handed over by a second
// start: beside its lock file, "<lock path without .lock>.socket" (Windows: a
// pipe named after the lock and the user).
QString instanceChannelPath(const QString& name);

}  // namespace brodex
