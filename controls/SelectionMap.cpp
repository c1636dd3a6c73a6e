/*
 * Implements sets of 32-bit values kept as intervals, and the row-band selection map built on
 * them. Both containers order intervals by their last value, so lower_bound(v) lands on the first
 * interval that could contain v. IntervalSet records every interval and its count through Store.
 * SelectionMap edits rows only through Apply, which splits bands at the edges of the rows, changes
 * each band's columns, fills gaps and rejoins neighbours.
 */
#include "controls/SelectionMap.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace Ctrl {

namespace {

// The top value in the 64-bit form that Store takes, so first == 0 with last == FULL_LAST marks
// the full range.
constexpr uint64_t FULL_LAST = Interval::MAX;

}  // namespace

bool Interval::Touches(const Interval& other) const
{
    // Computed wide, so that an interval ending at 0xFFFFFFFF touches nothing beyond it.
    return std::max(first, other.first) <= uint64_t{std::min(last, other.last)} + 1;
}

void Interval::Merge(const Interval& other)
{
    // Example: [5,9] and [10,12] touch, since 10 <= 9 + 1, and become [5,12]; [5,9] and [11,12]
    // stay apart.
    if (*this == other || Contains(other) || !Touches(other))
        return;
    first = std::min(first, other.first);
    last = std::max(last, other.last);
}

// ---- IntervalSet ----

IntervalSet::IntervalSet(const Interval& interval)
{
    Insert(interval);
}

IntervalSet::const_iterator IntervalSet::Find(uint32_t value) const
{
    const auto it = m_intervals.lower_bound(value);
    // The first interval ending at or after value holds it only if it also starts at or before it.
    return (it != m_intervals.end() && it->first <= value) ? it : m_intervals.end();
}

void IntervalSet::Store(uint64_t first, uint64_t last)
{
    if (first == 0 && last == FULL_LAST) {
        // All 2^32 values: one interval cannot say so (its length would be 0).
        Store(0, FULL_LAST - 1);
        Store(FULL_LAST, FULL_LAST);
        return;
    }
    const Interval interval(static_cast<uint32_t>(first), static_cast<uint32_t>(last));
    m_intervals.insert(interval);
    m_count += interval.Length();
}

void IntervalSet::Insert(const Interval& interval)
{
    if (!interval.IsValid() || interval.IsEmpty())
        return;
    uint64_t first = interval.first;
    uint64_t last = interval.last;
    // Every stored interval that overlaps or touches the new one is absorbed into it.
    auto it = interval.first == 0 ? m_intervals.begin() : m_intervals.lower_bound(interval.first - 1);
    while (it != m_intervals.end() && it->first <= last + 1) {
        first = std::min<uint64_t>(first, it->first);
        last = std::max<uint64_t>(last, it->last);
        m_count -= it->Length();
        it = m_intervals.erase(it);
    }
    Store(first, last);
}

void IntervalSet::Insert(const IntervalSet& other)
{
    // Inserting a set into itself would change the container while iterating it, and would add
    // nothing.
    if (&other == this)
        return;
    for (const Interval& interval : other)
        Insert(interval);
}

void IntervalSet::Erase(const Interval& interval)
{
    if (!interval.IsValid() || interval.IsEmpty())
        return;
    // The first interval ending at or after the erased start; the loop runs while intervals still
    // begin inside the erased range.
    auto it = m_intervals.lower_bound(interval.first);
    while (it != m_intervals.end() && it->first <= interval.last) {
        const Interval stored = *it;
        m_count -= stored.Length();
        it = m_intervals.erase(it);
        // The parts left and right of the erased values stay; both sort before `it`.
        if (stored.first < interval.first)
            Store(stored.first, interval.first - 1);
        if (stored.last > interval.last)
            Store(uint64_t{interval.last} + 1, stored.last);
    }
    // A set that covered every value kept its last value apart; once it covers less, that
    // value joins its neighbour again.
    if (m_intervals.size() >= 2 && m_intervals.rbegin()->first == Interval::MAX) {
        const auto top = std::prev(m_intervals.end());
        const auto below = std::prev(top);
        if (below->last == Interval::MAX - 1 && below->first != 0) {
            const uint32_t first = below->first;
            m_count -= below->Length() + 1;
            m_intervals.erase(below, m_intervals.end());
            Store(first, FULL_LAST);
        }
    }
}

void IntervalSet::Clear()
{
    m_intervals.clear();
    m_count = 0;
}

// ---- SelectionMap ----

void SelectionMap::Clear()
{
    m_bands.clear();
    m_count = 0;
}

bool SelectionMap::Contains(uint32_t row, uint32_t column) const
{
    const auto it = m_bands.lower_bound(row);
    // The row is selected only if the first band ending at or after it also starts at or before
    // it.
    if (it == m_bands.end() || it->first.first > row)
        return false;
    return column == ANY_COLUMN || it->second.Contains(column);
}

void SelectionMap::SplitAt(uint32_t row)
{
    const auto it = m_bands.lower_bound(row);
    // Nothing to cut when no band contains row, or when the band already starts there.
    if (it == m_bands.end() || it->first.first >= row)
        return;
    const Interval left(it->first.first, row - 1);
    IntervalSet columns = it->second;
    // The extracted node keeps its columns and its last value, so it goes back into the same
    // place; the left part gets a copy of the columns. Example: [0,9]{2} cut at 5 gives [0,4]{2}
    // and [5,9]{2}.
    auto node = m_bands.extract(it);
    node.key() = Interval(row, node.key().last);
    m_bands.insert(std::move(node));
    m_bands.emplace(left, std::move(columns));
}

void SelectionMap::MergeAround(const Interval& rows)
{
    auto it = rows.first == 0 ? m_bands.begin() : m_bands.lower_bound(rows.first - 1);
    while (it != m_bands.end() && it->first.first <= uint64_t{rows.last} + 1) {
        const auto next = std::next(it);
        if (next == m_bands.end())
            break;
        // A joined band covering every row would be the empty interval, so such a pair stays two
        // bands.
        const bool joinable = uint64_t{it->first.last} + 1 == next->first.first &&
                              !(it->first.first == 0 && next->first.last == Interval::MAX) &&
                              it->second == next->second;
        if (!joinable) {
            it = next;
            continue;
        }
        const uint32_t first = it->first.first;
        auto node = m_bands.extract(next);
        node.key() = Interval(first, node.key().last);
        m_bands.erase(it);
        it = m_bands.insert(std::move(node)).position;
    }
}

template <class Change>
void SelectionMap::Apply(const Interval& rows, Change change)
{
    if (!rows.IsValid() || rows.IsEmpty())
        return;
    // Cut the bands at both ends, so that every band lies wholly inside or outside the rows.
    SplitAt(rows.first);
    // rows.last + 1 would wrap to 0 at the top row, and no band lies past it.
    if (rows.last != Interval::MAX)
        SplitAt(rows.last + 1);

    uint32_t row = rows.first;
    auto it = m_bands.lower_bound(row);
    for (;;) {
        if (it == m_bands.end() || it->first.first > row) {
            // Rows in no band, up to the next band or the end of the rows.
            const uint32_t gapLast =
                (it == m_bands.end() || it->first.first > rows.last) ? rows.last : it->first.first - 1;
            IntervalSet columns;
            // The change sees an empty set for rows outside every band; only a non-empty result
            // becomes a band and adds to the count, so removing columns never creates bands.
            change(columns);
            if (!columns.IsEmpty()) {
                const Interval gap(row, gapLast);
                m_bands.emplace_hint(it, gap, std::move(columns));
                m_count += gap.Length();
            }
            if (gapLast == rows.last)
                break;
            row = gapLast + 1;
        }
        // A band starting at `row`, wholly inside the rows.
        const Interval band = it->first;
        change(it->second);
        if (it->second.IsEmpty()) {
            m_count -= band.Length();
            it = m_bands.erase(it);
        } else {
            ++it;
        }
        if (band.last == rows.last)
            break;
        row = band.last + 1;
    }
    // Splits and edits can leave touching bands with equal columns; rejoining them restores the
    // one-band rule.
    MergeAround(rows);
}

void SelectionMap::AddBlock(uint32_t r1, uint32_t r2, uint32_t c1, uint32_t c2)
{
    const Interval columns(c1, c2);
    if (!columns.IsValid() || columns.IsEmpty())
        return;
    Apply(Interval(r1, r2), [&](IntervalSet& set) { set.Insert(columns); });
}

void SelectionMap::RemoveBlock(uint32_t r1, uint32_t r2, uint32_t c1, uint32_t c2)
{
    const Interval columns(c1, c2);
    if (IsEmpty() || !columns.IsValid() || columns.IsEmpty())
        return;
    Apply(Interval(r1, r2), [&](IntervalSet& set) { set.Erase(columns); });
}

bool SelectionMap::GetFirstBlock(Interval& rows, IntervalSet& columns) const
{
    if (m_bands.empty())
        return false;
    rows = m_bands.begin()->first;
    columns = m_bands.begin()->second;
    return true;
}

bool SelectionMap::GetNextBlock(Interval& rows, IntervalSet& columns) const
{
    // Finds the band holding rows.last and steps to the one after it, so a caller iterates by
    // passing back the interval it was given.
    auto it = m_bands.lower_bound(rows.last);
    if (it == m_bands.end() || it->first.first > rows.last)
        return false;
    ++it;
    if (it == m_bands.end())
        return false;
    rows = it->first;
    columns = it->second;
    return true;
}

void SelectionMap::GetRows(IntervalSet& rows) const
{
    rows.Clear();
    // Touching bands with different columns join into one row interval: [0,4]{2} and [5,9]{2,3}
    // give {[0,9]}.
    for (const auto& band : m_bands)
        rows.Insert(band.first);
}

void SelectionMap::GetColumns(IntervalSet& columns) const
{
    columns.Clear();
    for (const auto& band : m_bands)
        columns.Insert(band.second);
}

}  // namespace Ctrl
