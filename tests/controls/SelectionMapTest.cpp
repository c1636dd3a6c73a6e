/*
 * Checks Interval, IntervalSet and SelectionMap against fixed cases and against bit tables filled
 * by random steps. An Interval holds inclusive uint32_t bounds whose Length wraps, so the whole
 * range counts as empty. An IntervalSet stores sorted intervals that neither overlap nor touch. A
 * SelectionMap stores row bands in order, each with the IntervalSet of its selected columns. The
 * Text helpers print both in iteration order, so one string comparison checks every stored
 * interval and band at once.
 */
#include <bitset>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/SelectionMap.h"

namespace {

using Ctrl::Interval;
using Ctrl::IntervalSet;
using Ctrl::SelectionMap;

// The expected texts below print MAX as 4294967295, the top uint32_t value, and MAX - 1 as
// 4294967294.
constexpr uint32_t MAX = Interval::MAX;

// "2-4 6-8", or "" for an empty set.
std::string Text(const IntervalSet& set)
{
    // The space goes only between intervals, so an empty set yields "" and the case tables can use
    // "" for empty.
    std::string text;
    for (const Interval& interval : set) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(interval.first) + '-' + std::to_string(interval.last);
    }
    return text;
}

// "0-4:{2} 5-9:{2-3}", or "" for an empty map.
std::string Text(const SelectionMap& map)
{
    std::string text;
    // Iterating a SelectionMap yields pairs of a band's row Interval and its column IntervalSet,
    // in ascending row order.
    for (const auto& [rows, columns] : map) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(rows.first) + '-' + std::to_string(rows.last) + ":{" + Text(columns) + '}';
    }
    return text;
}

// Bounds are inclusive, so Length is last - first + 1: 3 to 7 gives 5 and MAX to MAX gives 1. The
// default interval is 0 to MAX, whose 2^32 values wrap the uint32_t length to 0, so it reports
// empty yet valid; only first > last is invalid.
TEST(Interval, LengthWrapsSoTheWholeRangeIsTheEmptyInterval)
{
    EXPECT_EQ(Interval(3, 7).Length(), 5u);
    EXPECT_EQ(Interval(MAX, MAX).Length(), 1u);
    EXPECT_TRUE(Interval().IsEmpty());
    EXPECT_TRUE(Interval().IsValid());
    EXPECT_EQ(Interval(), Interval(0, MAX));
    EXPECT_FALSE(Interval(5, 4).IsValid());
    EXPECT_TRUE(Interval(2, 8).Contains(Interval(2, 8)));
    EXPECT_FALSE(Interval(2, 8).Contains(Interval(1, 8)));
}

// Merge widens the receiver only when b overlaps it or starts or ends right next to it; otherwise
// the receiver stays as it was. The 10-MAX cases check that the touch test does not compute MAX +
// 1, which would wrap to 0 and make 0-2 look adjacent.
TEST(Interval, MergeJoinsOverlappingAndTouchingIntervalsOnly)
{
    struct Case {
        Interval a, b, expected;
    };
    const Case cases[] = {
        {{0, 4}, {5, 9}, {0, 9}},        // touching on the right
        {{5, 9}, {0, 4}, {0, 9}},        // touching on the left
        {{0, 5}, {3, 9}, {0, 9}},        // overlapping
        {{3, 4}, {0, 9}, {0, 9}},        // inside the other
        {{5, 9}, {0, 9}, {0, 9}},        // inside the other, same last value
        {{0, 9}, {3, 4}, {0, 9}},        // containing the other
        {{0, 4}, {6, 9}, {0, 4}},        // apart
        {{0, 2}, {10, MAX}, {0, 2}},     // apart; MAX + 1 must not wrap round to 0
        {{10, MAX}, {0, 2}, {10, MAX}},
    };
    for (const Case& c : cases) {
        Interval merged = c.a;
        merged.Merge(c.b);
        EXPECT_EQ(merged, c.expected) << c.a.first << '-' << c.a.last << " with " << c.b.first << '-' << c.b.last;
    }
}

// insert selects IntervalSet::Insert; otherwise the step calls Erase.
struct SetStep {
    bool insert;
    Interval interval;
};

// count is the expected GetCount, the summed lengths as uint32_t, so a set covering all 2^32
// values gives 0.
struct SetCase {
    const char* name;
    std::vector<SetStep> steps;
    const char* expected;
    uint32_t count;
};

TEST(IntervalSet, UnionAndDifference)
{
    // Touching intervals join (2-4 and 5-8 give 2-8), while a gap of one value keeps them apart.
    // An invalid interval such as 5-3 and the whole-range interval 0-MAX, which is empty, are
    // ignored by both Insert and Erase, so only 1-1 remains in that case. Erasing cuts stored
    // intervals and drops any piece left with no values.
    const SetCase cases[] = {
        {"bridging two intervals", {{true, {2, 4}}, {true, {6, 8}}, {true, {3, 7}}}, "2-8", 7},
        {"a gap of one value stays", {{true, {2, 4}}, {true, {6, 8}}}, "2-4 6-8", 6},
        {"touching on the right", {{true, {2, 4}}, {true, {5, 8}}}, "2-8", 7},
        {"touching on the left", {{true, {5, 8}}, {true, {2, 4}}}, "2-8", 7},
        {"covering several", {{true, {1, 1}}, {true, {3, 3}}, {true, {5, 5}}, {true, {7, 7}}, {true, {0, 10}}}, "0-10", 11},
        {"inside a stored one", {{true, {0, 10}}, {true, {3, 4}}}, "0-10", 11},
        {"overlapping the right end only", {{true, {0, 4}}, {true, {10, 12}}, {true, {3, 6}}}, "0-6 10-12", 10},
        {"invalid and empty intervals", {{true, {5, 3}}, {true, {0, MAX}}, {true, {1, 1}}, {false, {0, MAX}}}, "1-1", 1},
        {"cut out of the middle", {{true, {0, 9}}, {false, {3, 5}}}, "0-2 6-9", 7},
        {"cut across several", {{true, {0, 2}}, {true, {4, 6}}, {true, {8, 10}}, {false, {1, 9}}}, "0-0 10-10", 2},
        {"cut at the first value", {{true, {0, 9}}, {false, {0, 0}}}, "1-9", 9},
        {"cut past the end", {{true, {0, 9}}, {false, {9, 20}}}, "0-8", 9},
        {"cut outside", {{true, {0, 9}}, {false, {20, 30}}}, "0-9", 10},
        {"cut everything", {{true, {3, 5}}, {false, {0, 100}}}, "", 0},
        {"top values", {{true, {MAX - 1, MAX}}, {false, {MAX, MAX}}, {true, {0, 0}}}, "0-0 4294967294-4294967294", 2},
        {"cut ending at the top", {{true, {MAX - 5, MAX}}, {false, {MAX - 2, MAX}}}, "4294967290-4294967292", 3},
        // Every value: the last one stays apart (the count wraps), and joins again once the
        // set covers less.
        {"every value", {{true, {0, 0x7FFFFFFF}}, {true, {0x80000000, MAX}}}, "0-4294967294 4294967295-4294967295", 0},
        {"every value but one",
         {{true, {0, 0x7FFFFFFF}}, {true, {0x80000000, MAX}}, {false, {5, 5}}},
         "0-4 6-4294967295",
         MAX},
    };
    // Steps run in order on a fresh set; emptiness must then agree with the expected text.
    for (const SetCase& c : cases) {
        IntervalSet set;
        for (const SetStep& step : c.steps) {
            if (step.insert)
                set.Insert(step.interval);
            else
                set.Erase(step.interval);
        }
        EXPECT_EQ(Text(set), c.expected) << c.name;
        EXPECT_EQ(set.GetCount(), c.count) << c.name;
        EXPECT_EQ(set.IsEmpty(), std::string(c.expected).empty()) << c.name;
    }
}

// Contains tests single values; Find returns an iterator to the stored interval holding the value,
// or end() when none does.
TEST(IntervalSet, FindContainsAndEquality)
{
    IntervalSet set;
    set.Insert(Interval(2, 4));
    set.Insert(Interval(8, 9));
    for (uint32_t v : {2u, 3u, 4u, 8u, 9u})
        EXPECT_TRUE(set.Contains(v)) << v;
    for (uint32_t v : {0u, 1u, 5u, 7u, 10u, MAX})
        EXPECT_FALSE(set.Contains(v)) << v;
    EXPECT_EQ(*set.Find(3), Interval(2, 4));
    EXPECT_EQ(set.Find(6), set.end());

    // The same values reached in another order give an equal set.
    IntervalSet other(Interval(8, 8));
    // Inserting 8, 2-3, 9 and 4 in this order merges to 2-4 8-9, so equality compares the
    // canonical stored intervals rather than the insertion order.
    other.Insert(Interval(2, 3));
    other.Insert(Interval(9, 9));
    other.Insert(Interval(4, 4));
    EXPECT_EQ(set, other);
    other.Erase(Interval(9, 9));
    EXPECT_FALSE(set == other);

    IntervalSet all;
    // Insert also takes a whole IntervalSet; 5-7 then bridges 2-4 and 8-9 into the single interval
    // 2-9.
    all.Insert(set);
    all.Insert(IntervalSet(Interval(5, 7)));
    EXPECT_EQ(Text(all), "2-9");
    all.Clear();
    EXPECT_TRUE(all.IsEmpty());
    EXPECT_EQ(all.GetCount(), 0u);
    // Constructing from the invalid interval 4-3 stores nothing.
    EXPECT_TRUE(IntervalSet(Interval(4, 3)).IsEmpty());
}

// An inclusive block of rows r1 to r2 and columns c1 to c2, added when add is set and removed
// otherwise.
struct Block {
    bool add;
    uint32_t r1, r2, c1, c2;
};

// count is the expected GetCount: the number of rows holding at least one selected column, as the
// random test below also checks.
struct MapCase {
    const char* name;
    std::vector<Block> blocks;
    const char* expected;
    uint32_t count;
};

TEST(SelectionMap, AddAndRemoveBlocks)
{
    // Adding a block splits existing bands at its row edges, unions its columns into each
    // overlapped band and makes new bands in the gaps. Touching bands that end up with equal
    // columns join, and bands left without columns vanish. Blocks with inverted rows or columns,
    // or with the whole row range 0-MAX, leave the map empty.
    const MapCase cases[] = {
        {"overlapping columns split the rows",
         {{true, 0, 9, 2, 2}, {true, 5, 14, 3, 3}},
         "0-4:{2-2} 5-9:{2-3} 10-14:{3-3}",
         15},
        {"the same columns inside a band", {{true, 0, 9, 1, 1}, {true, 3, 5, 1, 1}}, "0-9:{1-1}", 10},
        {"touching bands with the same columns join", {{true, 0, 4, 1, 1}, {true, 5, 9, 1, 1}}, "0-9:{1-1}", 10},
        {"a cell removed from a column", {{true, 0, 9, 3, 3}, {false, 5, 5, 3, 3}}, "0-4:{3-3} 6-9:{3-3}", 9},
        {"a column removed from the middle rows",
         {{true, 0, 9, 1, 3}, {false, 2, 4, 2, 2}},
         "0-1:{1-3} 2-4:{1-1 3-3} 5-9:{1-3}",
         10},
        {"a block across bands and gaps",
         {{true, 0, 9, 1, 1}, {true, 20, 29, 1, 1}, {true, 5, 24, 2, 2}},
         "0-4:{1-1} 5-9:{1-2} 10-19:{2-2} 20-24:{1-2} 25-29:{1-1}",
         30},
        {"removal across a gap", {{true, 0, 4, 1, 1}, {true, 10, 14, 1, 1}, {false, 0, 14, 1, 1}}, "", 0},
        {"removal beyond the bands", {{true, 5, 9, 1, 1}, {false, 0, 100, 0, 5}}, "", 0},
        {"a removed cell put back", {{true, 0, 9, 1, 2}, {false, 5, 5, 2, 2}, {true, 5, 5, 2, 2}}, "0-9:{1-2}", 10},
        {"removing columns that are not there", {{true, 0, 9, 1, 1}, {false, 3, 4, 5, 5}}, "0-9:{1-1}", 10},
        {"removing from an empty map", {{false, 0, 9, 1, 1}}, "", 0},
        {"invalid and empty blocks", {{true, 5, 3, 0, 0}, {true, 0, MAX, 0, 0}, {true, 1, 1, 4, 2}}, "", 0},
        {"rows at the top", {{true, MAX - 1, MAX, 0, 0}, {false, MAX, MAX, 0, 0}}, "4294967294-4294967294:{0-0}", 1},
        {"a block covering a band exactly", {{true, 3, 5, 0, 0}, {true, 3, 5, 1, 1}}, "3-5:{0-1}", 3},
    };
    for (const MapCase& c : cases) {
        SelectionMap map;
        for (const Block& b : c.blocks) {
            if (b.add)
                map.AddBlock(b.r1, b.r2, b.c1, b.c2);
            else
                map.RemoveBlock(b.r1, b.r2, b.c1, b.c2);
        }
        EXPECT_EQ(Text(map), c.expected) << c.name;
        EXPECT_EQ(map.GetCount(), c.count) << c.name;
        EXPECT_EQ(map.IsEmpty(), std::string(c.expected).empty()) << c.name;
    }
}

// ANY_COLUMN asks whether a row has any selected column: rows 0 to 14 do, row 15 does not, and
// none do after Clear.
TEST(SelectionMap, ContainsCellsAndAnyColumn)
{
    SelectionMap map;
    map.AddBlock(0, 9, 2, 2);
    map.AddBlock(5, 14, 3, 3);
    EXPECT_TRUE(map.Contains(0, 2));
    EXPECT_FALSE(map.Contains(0, 3));
    EXPECT_TRUE(map.Contains(7, 3));
    EXPECT_TRUE(map.Contains(14, 3));
    EXPECT_FALSE(map.Contains(15, 3));
    for (uint32_t row = 0; row <= 14; ++row)
        EXPECT_TRUE(map.Contains(row, SelectionMap::ANY_COLUMN)) << row;
    EXPECT_FALSE(map.Contains(15, SelectionMap::ANY_COLUMN));
    map.Clear();
    EXPECT_FALSE(map.Contains(0, SelectionMap::ANY_COLUMN));
    EXPECT_EQ(map.GetCount(), 0u);
}

// GetFirstBlock reports false on an empty map and otherwise gives the lowest band, whatever order
// the blocks were added in.
TEST(SelectionMap, BlocksAreReadInRowOrder)
{
    SelectionMap map;
    Interval rows;
    IntervalSet columns;
    EXPECT_FALSE(map.GetFirstBlock(rows, columns));

    map.AddBlock(20, 29, 1, 1);
    map.AddBlock(0, 9, 2, 3);
    ASSERT_TRUE(map.GetFirstBlock(rows, columns));
    EXPECT_EQ(rows, Interval(0, 9));
    EXPECT_EQ(Text(columns), "2-3");
    // GetNextBlock reads rows as input: it finds the band holding rows.last and returns the band
    // after it, or false when there is none.
    ASSERT_TRUE(map.GetNextBlock(rows, columns));
    EXPECT_EQ(rows, Interval(20, 29));
    EXPECT_EQ(Text(columns), "1-1");
    EXPECT_FALSE(map.GetNextBlock(rows, columns));

    // The band after the one holding the given interval's last row.
    rows = Interval(0, 3);
    // Row 3 lies in band 0-9, so the next band is 20-29 even though the input matches no whole
    // band.
    ASSERT_TRUE(map.GetNextBlock(rows, columns));
    EXPECT_EQ(rows, Interval(20, 29));
    rows = Interval(12, 12);  // in no band
    // Row 12 lies in no band, so there is nothing to step from and false comes back.
    EXPECT_FALSE(map.GetNextBlock(rows, columns));
}

TEST(SelectionMap, RowsAndColumnsReplaceWhatTheTargetHeld)
{
    SelectionMap map;
    map.AddBlock(0, 9, 2, 2);
    map.AddBlock(5, 14, 3, 3);
    map.AddBlock(20, 20, 7, 8);

    // The targets start with unrelated contents to show that GetRows and GetColumns overwrite
    // rather than add.
    IntervalSet rows(Interval(100, 200));
    IntervalSet columns(Interval(50, 60));
    map.GetRows(rows);
    map.GetColumns(columns);
    // Rows merge across bands: 0-9 and 5-14 join into 0-14, while columns 2, 3, 7 and 8 give 2-3
    // 7-8.
    EXPECT_EQ(Text(rows), "0-14 20-20");
    EXPECT_EQ(Text(columns), "2-3 7-8");

    map.Clear();
    map.GetRows(rows);
    map.GetColumns(columns);
    EXPECT_TRUE(rows.IsEmpty());
    EXPECT_TRUE(columns.IsEmpty());
}

// The model against a plain bit table, over random blocks in a small grid: the same cells,
// the count, and the canonical form (bands in order, disjoint, non-empty, touching bands with
// different columns), so that equal selections are stored alike.
TEST(SelectionMap, AgreesWithACellTableOverRandomBlocks)
{
    // The grid is small, 48 by 6, so every cell can be checked after each step.
    constexpr uint32_t ROWS = 48, COLUMNS = 6;
    // The fixed seed makes every run draw the same blocks.
    std::mt19937 random(14);
    // coin spans 0 to 2 and only 0 means remove, so two blocks in three are added.
    std::uniform_int_distribution<uint32_t> row(0, ROWS - 1), column(0, COLUMNS - 1), coin(0, 2);
    for (int round = 0; round < 200; ++round) {
        SelectionMap map;
        std::vector<std::bitset<COLUMNS>> cells(ROWS);
        for (int step = 0; step < 12; ++step) {
            uint32_t r1 = row(random), r2 = row(random), c1 = column(random), c2 = column(random);
            // Corners are drawn separately and sorted so that each block is valid.
            if (r1 > r2)
                std::swap(r1, r2);
            if (c1 > c2)
                std::swap(c1, c2);
            const bool add = coin(random) != 0;
            if (add)
                map.AddBlock(r1, r2, c1, c2);
            else
                map.RemoveBlock(r1, r2, c1, c2);
            // The table takes the same overwrite: every cell in the block becomes add, matching
            // what AddBlock or RemoveBlock does to the map.
            for (uint32_t r = r1; r <= r2; ++r)
                for (uint32_t c = c1; c <= c2; ++c)
                    cells[r][c] = add;

            // A row counts once if any of its cells is set, which is what GetCount must return.
            uint32_t rowsSelected = 0;
            for (uint32_t r = 0; r < ROWS; ++r) {
                rowsSelected += cells[r].any();
                EXPECT_EQ(map.Contains(r, SelectionMap::ANY_COLUMN), cells[r].any()) << round << ' ' << r;
                for (uint32_t c = 0; c < COLUMNS; ++c)
                    ASSERT_EQ(map.Contains(r, c), bool(cells[r][c])) << round << ' ' << r << ',' << c;
            }
            EXPECT_EQ(map.GetCount(), rowsSelected);

            // These pointers keep the previous band and its columns from the map's iteration so
            // that neighbouring bands can be compared.
            const Interval* previous = nullptr;
            const IntervalSet* previousColumns = nullptr;
            for (const auto& [rows, columns] : map) {
                EXPECT_TRUE(rows.IsValid() && !rows.IsEmpty());
                EXPECT_FALSE(columns.IsEmpty());
                if (previous != nullptr) {
                    EXPECT_GT(rows.first, previous->last);
                    // Touching bands must differ in their columns; equal ones should have been
                    // joined, so that equal selections are stored alike.
                    if (rows.first == previous->last + 1) {
                        EXPECT_FALSE(columns == *previousColumns) << "touching bands with equal columns";
                    }
                }
                previous = &rows;
                previousColumns = &columns;
            }
        }
    }
}

TEST(IntervalSet, AgreesWithABitTableOverRandomSteps)
{
    // 96 values, with ten random Insert or Erase steps per round, each result compared value by
    // value with a std::bitset.
    constexpr uint32_t VALUES = 96;
    std::mt19937 random(5);
    // coin is 0 or 1, so inserts and erases are equally likely.
    std::uniform_int_distribution<uint32_t> value(0, VALUES - 1), coin(0, 1);
    for (int round = 0; round < 300; ++round) {
        IntervalSet set;
        std::bitset<VALUES> bits;
        for (int step = 0; step < 10; ++step) {
            uint32_t a = value(random), b = value(random);
            if (a > b)
                std::swap(a, b);
            const bool insert = coin(random) != 0;
            if (insert)
                set.Insert(Interval(a, b));
            else
                set.Erase(Interval(a, b));
            for (uint32_t v = a; v <= b; ++v)
                bits[v] = insert;
            for (uint32_t v = 0; v < VALUES; ++v)
                ASSERT_EQ(set.Contains(v), bool(bits[v])) << round << ' ' << v;
            EXPECT_EQ(set.GetCount(), bits.count());
            // Stored intervals are apart: neither overlapping nor touching.
            uint64_t nextFree = 0;
            for (const Interval& interval : set) {
                EXPECT_GE(interval.first, nextFree);
                nextFree = uint64_t{interval.last} + 2;
            }
        }
    }
}

}  // namespace
