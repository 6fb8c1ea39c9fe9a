#include "analysis/shippeddata.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace brodex::analysis {

QStringList shippedDataFolders() {
    const QDir program(QCoreApplication::applicationDirPath());
    return {QDir::cleanPath(program.filePath(QStringLiteral("analysis"))),
            QDir::cleanPath(program.filePath(QStringLiteral("../share/brodex/analysis")))};
}

QString shippedDataFile(const QString& name) {
    const QStringList folders = shippedDataFolders();
    for (const QString& folder : folders) {
        const QString path = folder + QLatin1Char('/') + name;
        if (QFileInfo(path).isFile()) return path;
    }
    return folders.first() + QLatin1Char('/') + name;
}

}  // namespace brodex::analysis
