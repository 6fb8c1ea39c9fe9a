#pragma once
// The groupings of one fixed set of rows, each worked out once and shared by
// whoever asks: the results window's table, its chart and its comparison put
// the rows in the same groups, so the records are read for a key only once.
// A grouping by the first keys of one already made (farm of farm and week)
// is summed from it without reading the records again.
//
// The rows must stay as they are while the RowGroups lives. The last few
// groupings are kept; what is handed out stays valid while the caller holds it.

#include <memory>
#include <optional>
#include <vector>

#include "analysis/groupindex.h"
#include "analysis/grouping.h"

namespace brodex::analysis {

class RowGroups {
public:
    explicit RowGroups(const RecordArray& rows) : m_rows(&rows) {}

    const RecordArray& rows() const { return *m_rows; }
    // Which group each row falls in, by these keys (all rows; rows[i] == i).
    std::shared_ptr<const GroupIndex> index(const std::vector<Key>& keys);
    // The groups by these keys with their counts summed.
    std::shared_ptr<const Grouping> grouping(const std::vector<Key>& keys);
    // The rows' count fields, read once; null when they do not fit the table.
    const CountTable* counts();

private:
    template <class T>
    struct Kept {
        std::vector<Key> keys;
        std::shared_ptr<const T> value;
    };
    template <class T>
    static std::shared_ptr<const T> find(const std::vector<Kept<T>>& kept, const std::vector<Key>& keys);
    // A kept entry whose keys begin with these keys (and are more of them).
    template <class T>
    static const Kept<T>* finer(const std::vector<Kept<T>>& kept, const std::vector<Key>& keys);
    template <class T>
    static void keep(std::vector<Kept<T>>& kept, const std::vector<Key>& keys, std::shared_ptr<const T> value);

    const RecordArray* m_rows;
    std::optional<std::optional<CountTable>> m_counts;  // outer: read yet
    std::vector<Kept<GroupIndex>> m_indexes;
    std::vector<Kept<Grouping>> m_groupings;
};

}  // namespace brodex::analysis
