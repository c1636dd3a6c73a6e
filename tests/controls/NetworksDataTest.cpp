/*
 * Tests the networks table model: its row and cell edits, its selection, and the two kinds of
 * event it publishes to subscribers. A Listener subscribes to both events and writes each as a
 * line, so a case can compare the exact order of announcements. Each case starts from three fresh
 * rows and a chosen selection, and attaches the listener only after that setup, so the setup's own
 * events are not logged. SyncedView stands for a view that feeds selections back into the model
 * and shows that this round trip ends after one announcement.
 */
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "controls/NetworksData.h"

namespace {

using Log = std::vector<std::string>;
// The model's no-selection row value; the log writes it as -1.
constexpr uint32_t NO_ROW = NetworksData::NO_ROW;

// Writes every announcement of a model as "rows <count>" or "sel <row>" (-1 for none).
class Listener {
public:
    // The model is held by reference and must outlive the listener, whose destructor unsubscribes
    // the same delegates; each test declares the listener after the model for this reason.
    explicit Listener(NetworksData& data) : m_data(data)
    {
        m_data.Subscribe(typeid(Rc::Heap<NetworksDataChange>), Delegate::Make<&Listener::OnDataChange>(this));
        m_data.Subscribe(typeid(Rc::Heap<NetworksSelChange>), Delegate::Make<&Listener::OnSelChange>(this));
    }
    ~Listener()
    {
        m_data.Unsubscribe(typeid(Rc::Heap<NetworksDataChange>), Delegate::Make<&Listener::OnDataChange>(this));
        m_data.Unsubscribe(typeid(Rc::Heap<NetworksSelChange>), Delegate::Make<&Listener::OnSelChange>(this));
    }

    void OnDataChange(const Rc::Pointer<Event>& event)
    {
        // The static_cast relies on this handler being subscribed only for the data-change event
        // type.
        log.push_back("rows " + std::to_string(static_cast<const NetworksDataChange&>(*event).GetRowCount()));
    }
    void OnSelChange(const Rc::Pointer<Event>& event)
    {
        const uint32_t row = static_cast<const NetworksSelChange&>(*event).GetRow();
        log.push_back("sel " + (row == NO_ROW ? std::string("-1") : std::to_string(row)));
    }

    Log log;

private:
    NetworksData& m_data;
};

// Two cells each; the first cells start with a, b and c, which is what Firsts reports.
std::vector<NetworksData::Row> ThreeRows()
{
    return {{"a0", "a1"}, {"b0", "b1"}, {"c0", "c1"}};
}

// The first cells of the rows, "a b c".
std::string Firsts(const NetworksData& data)
{
    // Takes the first character of cell 0 of each row, separated by spaces: rows "a0", "b0", "c0"
    // give "a b c".
    std::string text;
    for (uint32_t row = 0; row < data.GetRowCount(); ++row)
        text += (text.empty() ? "" : " ") + data.GetCell(row, 0).substr(0, 1);
    return text;
}

struct Case {
    const char* name;
    // Applied before the listener attaches, so only the change itself is logged.
    uint32_t selectedBefore;  // on the three rows a, b, c
    std::function<void(NetworksData&)> change;
    Log announced;
    const char* rowsAfter;
    uint32_t selectedAfter;
};

TEST(NetworksData, ChangesAndWhatTheyAnnounce)
{
    // In this table a selection change is always announced before the row count, and an
    // out-of-range row, column or index changes nothing and announces nothing. A moved row becomes
    // selected at its new place even with no prior selection. Removing row 2 moves the selection
    // to 1 even when row 0 was selected. Removing row 0 three times with row 0 selected announces
    // the cleared selection only when the last row goes.
    const Case cases[] = {
        {"clear", 1, [](NetworksData& d) { d.Clear(); }, {"sel -1", "rows 0"}, "", NO_ROW},
        {"clear without a selection", NO_ROW, [](NetworksData& d) { d.Clear(); }, {"rows 0"}, "", NO_ROW},
        {"set rows", 2, [](NetworksData& d) { d.SetRows({{"x"}, {"y"}}); }, {"sel -1", "rows 2"}, "x y", NO_ROW},
        {"add a row", 1, [](NetworksData& d) { d.AddRow({"d0"}); }, {"rows 4"}, "a b c d", 1},
        {"set a row", 1, [](NetworksData& d) { d.SetRow({"z"}, 2); }, {"rows 3"}, "a b z", 1},
        {"set a row past the end", 1, [](NetworksData& d) { d.SetRow({"z"}, 3); }, {}, "a b c", 1},
        {"set a cell", NO_ROW, [](NetworksData& d) { d.SetCell("q", 1, 0); }, {"rows 3"}, "a q c", NO_ROW},
        {"set a cell past the row's cells", NO_ROW, [](NetworksData& d) { d.SetCell("q", 1, 2); }, {}, "a b c", NO_ROW},
        {"set a cell past the rows", NO_ROW, [](NetworksData& d) { d.SetCell("q", 3, 0); }, {}, "a b c", NO_ROW},
        {"remove the first row", 2, [](NetworksData& d) { d.RemoveRow(0); }, {"sel 1", "rows 2"}, "b c", 1},
        {"remove the middle row", 0, [](NetworksData& d) { d.RemoveRow(1); }, {"rows 2"}, "a c", 0},
        {"remove the selected last row", 2, [](NetworksData& d) { d.RemoveRow(2); }, {"sel 1", "rows 2"}, "a b", 1},
        {"remove the last row, another selected", 0, [](NetworksData& d) { d.RemoveRow(2); }, {"sel 1", "rows 2"}, "a b", 1},
        {"remove past the end", 1, [](NetworksData& d) { d.RemoveRow(3); }, {}, "a b c", 1},
        {"remove every row", 0,
         [](NetworksData& d) {
             d.RemoveRow(0);
             d.RemoveRow(0);
             d.RemoveRow(0);
         },
         {"rows 2", "rows 1", "sel -1", "rows 0"}, "", NO_ROW},
        {"move down", NO_ROW, [](NetworksData& d) { d.MoveRowDown(0); }, {"sel 1", "rows 3"}, "b a c", 1},
        {"move down the last row", 1, [](NetworksData& d) { d.MoveRowDown(2); }, {}, "a b c", 1},
        {"move down row -1", 1, [](NetworksData& d) { d.MoveRowDown(NO_ROW); }, {}, "a b c", 1},
        {"move up", NO_ROW, [](NetworksData& d) { d.MoveRowUp(2); }, {"sel 1", "rows 3"}, "a c b", 1},
        {"move up the first row", 1, [](NetworksData& d) { d.MoveRowUp(0); }, {}, "a b c", 1},
        {"move up past the end", 1, [](NetworksData& d) { d.MoveRowUp(3); }, {}, "a b c", 1},
        {"select", NO_ROW, [](NetworksData& d) { d.SetSelection(2); }, {"sel 2"}, "a b c", 2},
        {"select the selected row", 2, [](NetworksData& d) { d.SetSelection(2); }, {}, "a b c", 2},
        {"select past the end", 1, [](NetworksData& d) { d.SetSelection(3); }, {}, "a b c", 1},
        {"select none", 1, [](NetworksData& d) { d.SetSelection(NO_ROW); }, {"sel -1"}, "a b c", NO_ROW},
    };
    // A fresh model for each case, so no case sees an earlier one's rows or selection.
    for (const Case& c : cases) {
        NetworksData data;
        data.SetRows(ThreeRows());
        data.SetSelection(c.selectedBefore);
        Listener listener(data);
        c.change(data);
        EXPECT_EQ(listener.log, c.announced) << c.name;
        EXPECT_EQ(Firsts(data), c.rowsAfter) << c.name;
        EXPECT_EQ(data.GetSelection(), c.selectedAfter) << c.name;
    }
}

// Selection 5 does not exist among the three new rows; SetRows clears it and announces "sel -1"
// before "rows 3".
TEST(NetworksData, SetRowsAfterASelectionAnnouncesTheClearedSelectionFirst)
{
    NetworksData data;
    for (int i = 0; i < 6; ++i)
        data.AddRow({std::to_string(i)});
    data.SetSelection(5);
    Listener listener(data);
    data.SetRows(ThreeRows());
    EXPECT_EQ(listener.log, (Log{"sel -1", "rows 3"}));
    EXPECT_EQ(data.GetSelection(), NO_ROW);
}

// Removing a row above the selection shifts it down by one, from 3 to 2, and announces that before
// the row count.
TEST(NetworksData, RemovingARowNeverLeavesTheSelectionPastTheEnd)
{
    NetworksData data;
    data.SetRows({{"a"}, {"b"}, {"c"}, {"d"}});
    data.SetSelection(3);
    Listener listener(data);
    data.RemoveRow(0);
    EXPECT_EQ(data.GetSelection(), 2u);
    EXPECT_EQ(listener.log, (Log{"sel 2", "rows 3"}));
}

// GetCell gives an empty string for any missing row or column. FindRow takes (column, text) pairs
// that must all match exactly and returns the first matching row or -1: column 0 alone matches
// rows 0 and 2 and returns 0, adding column 2 narrows it to row 2, and an empty list never
// matches.
TEST(NetworksData, CellsAndRowSearch)
{
    NetworksData data;
    data.SetRows({{"Tallinor Net", "26201", "GSM"}, {"Other", "26202"}, {"Tallinor Net", "26203", "UMTS"}});
    EXPECT_EQ(data.GetCell(0, 1), "26201");
    EXPECT_EQ(data.GetCell(1, 2), "");
    EXPECT_EQ(data.GetCell(3, 0), "");
    EXPECT_EQ(data.GetCell(NO_ROW, NO_ROW), "");

    using Match = std::vector<std::pair<uint32_t, std::string>>;
    const std::pair<Match, int> cases[] = {
        {{{0, "Tallinor Net"}}, 0},
        {{{0, "Tallinor Net"}, {2, "UMTS"}}, 2},
        {{{1, "26202"}}, 1},
        {{{2, ""}}, -1},                    // row 1 has no column 2: it never matches
        {{{0, "Other"}, {2, "GSM"}}, -1},
        {{{0, "tallinor net"}}, -1},        // exact text only
        {{{7, "x"}}, -1},
        {{}, -1},
    };
    for (const auto& [match, expected] : cases)
        EXPECT_EQ(data.FindRow(match), expected) << (match.empty() ? "empty" : match[0].second);
    // NewRow gives a row with no cells.
    EXPECT_TRUE(NetworksData::NewRow().empty());
}

// A view that keeps its own selected row in step with the model, as the networks list does
// with its anchor row: a user choice goes to the model; the model's announcement comes back
// and, matching the view's row, ends there.
class SyncedView {
public:
    explicit SyncedView(NetworksData& data) : m_data(data)
    {
        m_data.Subscribe(typeid(Rc::Heap<NetworksSelChange>), Delegate::Make<&SyncedView::OnSelChange>(this));
    }
    // Forwards to the model only when the anchor actually changes, which is what stops the echo
    // below.
    void Click(uint32_t row)
    {
        const uint32_t previous = anchor;
        anchor = row;
        if (anchor != previous)
            m_data.SetSelection(anchor);
    }
    // The model's echo of the view's own click matches the anchor and stops here; a selection the
    // model moved by itself differs and is adopted through Click.
    void OnSelChange(const Rc::Pointer<Event>& event)
    {
        ++received;
        const uint32_t row = static_cast<const NetworksSelChange&>(*event).GetRow();
        if (row != anchor)
            Click(row);
    }

    uint32_t anchor = NO_ROW;
    int received = 0;

private:
    NetworksData& m_data;
};

// The click gives one announcement, which the view receives once. MoveRowDown(1) has the model
// announce sel 2; the view adopts 2 and calls SetSelection(2), which, as the same-row case in the
// table shows, announces nothing more.
TEST(NetworksData, AViewSelectionRoundTripAnnouncesOnce)
{
    NetworksData data;
    data.SetRows(ThreeRows());
    SyncedView view(data);
    Listener listener(data);

    view.Click(1);
    EXPECT_EQ(listener.log, (Log{"sel 1"}));
    EXPECT_EQ(view.received, 1);

    listener.log.clear();
    data.MoveRowDown(1);
    EXPECT_EQ(view.anchor, 2u);
    EXPECT_EQ(listener.log, (Log{"sel 2", "rows 3"}));
    EXPECT_EQ(data.GetSelection(), 2u);
}

}  // namespace
