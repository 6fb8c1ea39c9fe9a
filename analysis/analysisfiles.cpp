#include "analysis/analysisfiles.h"

#include <QFile>

namespace brodex::analysis {

QString userStandardsPath(const QString& programFolder) {
    return programFolder + QStringLiteral("/analysis/standart.csv");
}

QString shippedStandardsPath() { return QStringLiteral(":/analysis/agir-damizlik.csv"); }
QString shippedCausesPath() { return QStringLiteral(":/analysis/nedenler.txt"); }

std::optional<Standards> loadStandards(const QString& programFolder, QString* usedPath, QString* error) {
    const QString user = userStandardsPath(programFolder);
    const QString path = !programFolder.isEmpty() && QFile::exists(user) ? user : shippedStandardsPath();
    if (usedPath) *usedPath = path;
    return Standards::load(path, error);
}

std::optional<Causes> loadCauses() { return Causes::load(shippedCausesPath(), nullptr); }

}  // namespace brodex::analysis
