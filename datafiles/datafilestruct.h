#pragma once
// Record layouts of the two data file kinds and the helpers that go with them.

#include <QString>
#include <string_view>
#include <vector>

#include "xbase/table.h"

namespace brodex {

using FieldDefs = std::vector<xbase::FieldDef>;

// The 14 fields of a general data file (".GVD"), in table order.
const FieldDefs& COMDATAFILESTRUCT();
// The 28 fields of an analysis data file (".AVD"), in table order.
const FieldDefs& ANALDATAFILESTRUCT();

// ".AVD" (any case) selects the analysis layout, anything else the general one.
const FieldDefs& structForKind(const QString& kind);

// Last four characters of a path in upper case: ".GVD", ".AVD", ...
QString fileKindOf(const QString& path);
// A path longer than three characters whose kind is ".GVD" or ".AVD", in any case.
bool isDataFilePath(const QString& path);

// The index file of a data file: the path without its 4-character extension + "X.CDX".
QString indexPathFor(const QString& dataPath);

// The report file of a data file: the path without its 4-character extension
// + ".GRD" (general) or ".ARD" (analysis).
QString reportPathFor(const QString& dataPath, const QString& kind);

inline constexpr std::string_view kHatchDateKey = "DToS(HDATE)";

}  // namespace brodex
