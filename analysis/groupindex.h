#pragma once
// The first step of every grouped pass: which group each row falls in.
// Shared by the grouped results and the comparison, so that both put the
// same rows in the same groups in the same order.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/grouping.h"

namespace brodex::analysis {

struct GroupIndex {
    std::vector<Key> keys;
    std::vector<uint32_t> rows;                  // the rows looked at, in order
    std::vector<uint32_t> groupOfRow;            // per entry of rows
    std::vector<std::array<int64_t, 4>> values;  // per group; a text key holds its text's number
    std::vector<QString> texts;                  // the texts by number
    std::vector<uint32_t> order;                 // groups in ascending key order

    // The key values of a group, as the results show them.
    std::vector<KeyValue> keyOf(uint32_t group) const;
};

GroupIndex indexGroups(const RecordArray& rows, const std::vector<Key>& keys, const std::vector<uint32_t>* subset);

// The index by the first `keys` keys of a finer one, without reading a record.
GroupIndex coarsenIndex(const GroupIndex& fine, size_t keys);

// The count fields of every row (countFields() order) read once, for passes
// that sum them again and again; none when a count field could overflow it.
struct CountTable {
    size_t width = 0;
    std::vector<int32_t> values;  // row after row
    const int32_t* row(uint32_t r) const { return values.data() + size_t(r) * width; }
};
std::optional<CountTable> readCounts(const RecordArray& rows);

// The groups (counts summed) of an index; the counts from the table when given.
Grouping groupIndexed(const RecordArray& rows, const GroupIndex& index, bool keepRows = false,
                      std::vector<uint32_t>* groupOfRow = nullptr, const CountTable* counts = nullptr);

}  // namespace brodex::analysis
