#pragma once
// The summary table of grouped results: the group key columns, the number of
// records, the summed counts headed by their field names, then every measure
// followed by the two ends of its 95 % interval (where it is a share of counts).

#include "analysis/grouping.h"
#include "analysis/sheet.h"

namespace brodex::analysis {

Sheet summarySheet(const Grouping& grouping);

}  // namespace brodex::analysis
