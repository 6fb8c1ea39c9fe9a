#pragma once
// brodex setup PROGRAM_FOLDER --user NAME [--password-stdin]: what an
// installer writes.

#include <QStringList>

namespace brodex::tool {

// Exit code 0 done, 1 refused, 2 failed, 3 the user table is in use.
int cmdSetup(const QStringList& args);

}  // namespace brodex::tool
