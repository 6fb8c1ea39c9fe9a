#pragma once
// A result table as an .xlsx workbook of one worksheet: the headings in bold
// in a frozen first row; counts as whole numbers; measures as numbers shown
// as percentages with one decimal (84.0 % is stored as 0.84); texts as texts;
// empty cells left out. The file is replaced only once it is complete.

#include <QString>

#include "analysis/sheet.h"

namespace brodex::analysis {

bool writeXlsx(const Sheet& sheet, const QString& sheetName, const QString& path, QString* error);

}  // namespace brodex::analysis
