#include "analysis/rowgroups.h"

#include <algorithm>

namespace brodex::analysis {

namespace {

// At a million rows an index is 8 MB; a few keys' worth is all a window revisits.
constexpr size_t kKept = 6;

}  // namespace

template <class T>
std::shared_ptr<const T> RowGroups::find(const std::vector<Kept<T>>& kept, const std::vector<Key>& keys) {
    for (const Kept<T>& k : kept)
        if (k.keys == keys) return k.value;
    return nullptr;
}

template <class T>
const RowGroups::Kept<T>* RowGroups::finer(const std::vector<Kept<T>>& kept, const std::vector<Key>& keys) {
    for (const Kept<T>& k : kept)
        if (k.keys.size() > keys.size() && std::equal(keys.begin(), keys.end(), k.keys.begin())) return &k;
    return nullptr;
}

template <class T>
void RowGroups::keep(std::vector<Kept<T>>& kept, const std::vector<Key>& keys, std::shared_ptr<const T> value) {
    if (kept.size() >= kKept) kept.erase(kept.begin());
    kept.push_back({keys, std::move(value)});
}

std::shared_ptr<const GroupIndex> RowGroups::index(const std::vector<Key>& keys) {
    if (auto found = find(m_indexes, keys)) return found;
    std::shared_ptr<const GroupIndex> made;
    if (const Kept<GroupIndex>* f = finer(m_indexes, keys))
        made = std::make_shared<const GroupIndex>(coarsenIndex(*f->value, keys.size()));
    else
        made = std::make_shared<const GroupIndex>(indexGroups(*m_rows, keys, nullptr));
    keep(m_indexes, keys, made);
    return made;
}

std::shared_ptr<const Grouping> RowGroups::grouping(const std::vector<Key>& keys) {
    if (auto found = find(m_groupings, keys)) return found;
    std::shared_ptr<const Grouping> made;
    if (const Kept<Grouping>* f = finer(m_groupings, keys))
        made = std::make_shared<const Grouping>(coarsenGrouping(*f->value, keys.size()));
    else
        made = std::make_shared<const Grouping>(groupIndexed(*m_rows, *index(keys), false, nullptr, counts()));
    keep(m_groupings, keys, made);
    return made;
}

const CountTable* RowGroups::counts() {
    if (!m_counts) m_counts = readCounts(*m_rows);
    return *m_counts ? &**m_counts : nullptr;
}

}  // namespace brodex::analysis
