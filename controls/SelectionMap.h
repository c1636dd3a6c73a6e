// The grid's selection: a map from disjoint closed row intervals to sets of disjoint closed
// column intervals, so that a selection of millions of rows costs a handful of entries.
//
//     Ctrl::SelectionMap selection;
//     selection.AddBlock(0, 9, 2, 2);       // rows 0-9, column 2
//     selection.AddBlock(5, 14, 3, 3);      // rows 0-4 {2}, 5-9 {2,3}, 10-14 {3}
//     selection.Contains(7, 3);             // true
//
// Plain value types, used on the UI thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

namespace Ctrl {

// A closed interval [first, last] of unsigned 32-bit values. Its length is computed modulo
// 2^32, so (0, 0xFFFFFFFF) has length 0: it is the empty interval (and the default one).
struct Interval {
    static constexpr uint32_t MAX = 0xFFFFFFFFu;

    uint32_t first = 0;
    uint32_t last = MAX;

    constexpr Interval() = default;
    constexpr Interval(uint32_t firstValue, uint32_t lastValue) : first(firstValue), last(lastValue) {}

    constexpr bool IsValid() const { return last >= first; }
    constexpr uint32_t Length() const { return last - first + 1; }
    constexpr bool IsEmpty() const { return Length() == 0; }
    constexpr bool Contains(uint32_t value) const { return first <= value && value <= last; }
    constexpr bool Contains(const Interval& other) const { return other.first >= first && other.last <= last; }
    constexpr bool operator==(const Interval&) const = default;

    // True when the two overlap or touch (no value lies between them).
    bool Touches(const Interval& other) const;
    // Widens this interval to cover `other` when the two overlap or touch; nothing when they
    // lie apart.
    void Merge(const Interval& other);
};

// Orders intervals by their last value; lookups by a value find the first interval ending at
// or after it.
struct IntervalByLast {
    using is_transparent = void;
    bool operator()(const Interval& a, const Interval& b) const { return a.last < b.last; }
    bool operator()(const Interval& a, uint32_t v) const { return a.last < v; }
    bool operator()(uint32_t v, const Interval& b) const { return v < b.last; }
};

// A set of values kept as disjoint, non-empty intervals in ascending order; overlapping and
// touching intervals are merged, so equal sets hold equal intervals. The count is the number
// of values covered. The one set that covers all 2^32 values keeps its last value apart
// (its count wraps to 0): no stored interval is the empty (0, 0xFFFFFFFF).
class IntervalSet {
public:
    using Container = std::set<Interval, IntervalByLast>;
    using const_iterator = Container::const_iterator;

    IntervalSet() = default;
    // Holds the interval when it is valid and not empty.
    explicit IntervalSet(const Interval& interval);

    // The stored interval containing v, or end().
    const_iterator Find(uint32_t value) const;
    bool Contains(uint32_t value) const { return Find(value) != end(); }

    // Union with the interval; an invalid or empty interval changes nothing.
    void Insert(const Interval& interval);
    // Inserts each interval of the other set.
    void Insert(const IntervalSet& other);
    // Difference with the interval; an invalid or empty interval changes nothing.
    void Erase(const Interval& interval);

    void Clear();
    bool IsEmpty() const { return m_intervals.empty(); }
    uint32_t GetCount() const { return m_count; }
    std::size_t Size() const { return m_intervals.size(); }
    const_iterator begin() const { return m_intervals.begin(); }
    const_iterator end() const { return m_intervals.end(); }

    bool operator==(const IntervalSet& other) const
    {
        return m_count == other.m_count && m_intervals.size() == other.m_intervals.size() &&
               std::equal(m_intervals.begin(), m_intervals.end(), other.m_intervals.begin());
    }

private:
    void Store(uint64_t first, uint64_t last);

    uint32_t m_count = 0;
    Container m_intervals;
};

// Rows of the grid mapped to the columns selected in them. Row intervals are disjoint and
// non-empty, no column set is empty, and touching bands with equal column sets are one band.
// The count is the number of rows with at least one selected column.
class SelectionMap {
public:
    using Container = std::map<Interval, IntervalSet, IntervalByLast>;
    using const_iterator = Container::const_iterator;

    // The column value that stands for "any column" in Contains.
    static constexpr uint32_t ANY_COLUMN = 0xFFFFFFFFu;

    bool IsEmpty() const { return m_bands.empty(); }
    void Clear();
    uint32_t GetCount() const { return m_count; }

    // The row lies in a band and, unless column is ANY_COLUMN, the band holds the column.
    bool Contains(uint32_t row, uint32_t column) const;

    // Every row r1..r2 gains the columns c1..c2. Invalid or empty intervals change nothing.
    void AddBlock(uint32_t r1, uint32_t r2, uint32_t c1, uint32_t c2);
    // Every row r1..r2 loses the columns c1..c2; rows left without columns leave the map.
    void RemoveBlock(uint32_t r1, uint32_t r2, uint32_t c1, uint32_t c2);

    // The first band: false when the map is empty.
    bool GetFirstBlock(Interval& rows, IntervalSet& columns) const;
    // The band after the one containing rows.last: false when the map is empty, when no band
    // contains rows.last, or when that band is the last one.
    bool GetNextBlock(Interval& rows, IntervalSet& columns) const;

    // The target ends up holding exactly the selected rows.
    void GetRows(IntervalSet& rows) const;
    // The target ends up holding exactly the union of all bands' columns.
    void GetColumns(IntervalSet& columns) const;

    const_iterator begin() const { return m_bands.begin(); }
    const_iterator end() const { return m_bands.end(); }
    std::size_t Size() const { return m_bands.size(); }

private:
    // Applies `change` to the column set of every row in `rows` (an empty set for rows in no
    // band); bands whose set becomes empty leave the map.
    template <class Change>
    void Apply(const Interval& rows, Change change);
    // Cuts the band containing `row` so that a band starts at `row`.
    void SplitAt(uint32_t row);
    // Joins touching bands with equal column sets, from the band before `rows` to the one
    // after it.
    void MergeAround(const Interval& rows);

    uint32_t m_count = 0;
    Container m_bands;
};

}  // namespace Ctrl
