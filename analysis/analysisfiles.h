#pragma once
// Where the program finds the breed standard and the likely causes.
//
// The standard a hatchery edits is its own copy in the program folder,
// analysis/standart.csv; until one is saved the shipped generic curve is used
// (built into the program). The causes are shipped only.

#include <QString>
#include <optional>

#include "analysis/standards.h"

namespace brodex::analysis {

QString userStandardsPath(const QString& programFolder);
QString shippedStandardsPath();
QString shippedCausesPath();

// The user's copy when there is one, else the shipped table; usedPath names
// the file read. Nullopt with the message when the file is faulty.
std::optional<Standards> loadStandards(const QString& programFolder, QString* usedPath, QString* error);
std::optional<Causes> loadCauses();

}  // namespace brodex::analysis
