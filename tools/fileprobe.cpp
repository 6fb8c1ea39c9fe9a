#include "tools/fileprobe.h"

#include <cstdio>

#include "datafiles/outputtarget.h"
#include "tools/tooltexts.h"

namespace brodex::tool {

bool heldElsewhere(const QString& path) { return brodex::heldElsewhere(path); }

namespace {

constexpr int kRefused = 1;
constexpr int kInUse = 3;

int say(const char* text, const QString& path, int code) {
    const QString line = QStringLiteral("brodex: ") + QString::fromUtf8(text).arg(path) + QLatin1Char('\n');
    std::fputs(line.toUtf8().constData(), stderr);
    return code;
}

}  // namespace

// A CSV or spreadsheet target must never be a data table or its index, the table being
// exported (under any name, by a link too), or a file another program holds.
int refuseOutputTarget(const QString& source, const QString& target) {
    switch (checkOutputTarget(source, target)) {
        case TargetRefusal::None:
            return 0;
        case TargetRefusal::OverSource:
            return say(tooltext::kExportOverSource, target, kRefused);
        case TargetRefusal::OverData:
            return say(tooltext::kExportOverData, target, kRefused);
        case TargetRefusal::NotRegular:
            return say(tooltext::kExportNotRegular, target, kRefused);
        case TargetRefusal::InUse:
            return say(tooltext::kInUse, target, kInUse);
    }
    return kRefused;
}

}  // namespace brodex::tool
