/*
 * Keeps the networks table as a vector of text rows plus one selected row index, and posts an
 * event through the EventPublisher base after every change. Row changes go out through
 * PostRowCount and selection changes through PostSelection. SetSelection validates a selection and
 * skips one that is unchanged, while SwapRows writes the selection directly.
 */
#include "controls/NetworksData.h"

#include <utility>

NetworksData::NetworksData() : EventPublisher(true) {}

NetworksData::~NetworksData() = default;

void NetworksData::PostRowCount()
{
    // Posted after every change of the rows, even when the count stays the same (SetRow, SetCell,
    // swaps), so a subscriber that resets its row count from it also redraws.
    Post(new Rc::Heap<NetworksDataChange>(GetRowCount()));
}

void NetworksData::PostSelection()
{
    Post(new Rc::Heap<NetworksSelChange>(m_selected));
}

void NetworksData::Clear()
{
    m_rows.clear();
    // The selection is cleared before the count is posted, so subscribers learn of the cleared
    // selection first; SetRows keeps the same order.
    SetSelection(NO_ROW);
    PostRowCount();
}

void NetworksData::SetRows(std::vector<Row> rows)
{
    m_rows = std::move(rows);
    SetSelection(NO_ROW);
    PostRowCount();
}

void NetworksData::AddRow(Row row)
{
    m_rows.push_back(std::move(row));
    PostRowCount();
}

void NetworksData::SetRow(Row row, uint32_t index)
{
    if (index >= m_rows.size())
        return;
    m_rows[index] = std::move(row);
    PostRowCount();
}

void NetworksData::RemoveRow(uint32_t index)
{
    if (index >= m_rows.size())
        return;
    m_rows.erase(m_rows.begin() + index);
    // Example: three rows with row 2 selected; removing row 2 leaves two rows, index 2 now lies
    // past the end, so row 1 becomes selected.
    if (m_rows.empty())
        SetSelection(NO_ROW);
    else if (index >= m_rows.size() || (m_selected != NO_ROW && m_selected >= m_rows.size()))
        SetSelection(GetRowCount() - 1);
    PostRowCount();
}

std::string NetworksData::GetCell(uint32_t row, uint32_t column) const
{
    if (row >= m_rows.size() || column >= m_rows[row].size())
        return std::string();
    return m_rows[row][column];
}

void NetworksData::SetCell(const std::string& text, uint32_t row, uint32_t column)
{
    if (row >= m_rows.size() || column >= m_rows[row].size())
        return;
    m_rows[row][column] = text;
    PostRowCount();
}

void NetworksData::SwapRows(uint32_t upper, uint32_t selected)
{
    // Precondition: upper + 1 is an existing row; the two Move methods check this before calling.
    // The selection is written and posted even when it is unchanged.
    std::swap(m_rows[upper], m_rows[upper + 1]);
    m_selected = selected;
    PostSelection();
    // The rows changed too: a view showing them draws them again.
    PostRowCount();
}

void NetworksData::MoveRowDown(uint32_t index)
{
    // Written so that an index of 0xFFFFFFFF cannot wrap round to row 0.
    if (index >= m_rows.size() || index + 1 >= m_rows.size())
        return;
    SwapRows(index, index + 1);
}

void NetworksData::MoveRowUp(uint32_t index)
{
    if (index < 1 || index >= m_rows.size())
        return;
    // The moved row lands at index - 1, which is both the upper row of the swapped pair and the
    // new selection.
    SwapRows(index - 1, index - 1);
}

void NetworksData::SetSelection(uint32_t row)
{
    if (row != NO_ROW && row >= m_rows.size())
        return;
    if (row == m_selected)
        return;
    m_selected = row;
    PostSelection();
}

int NetworksData::FindRow(const std::vector<std::pair<uint32_t, std::string>>& match) const
{
    if (match.empty())
        return -1;
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        bool matches = true;
        for (const auto& [column, text] : match) {
            if (column >= m_rows[row].size() || m_rows[row][column] != text) {
                matches = false;
                break;
            }
        }
        if (matches)
            return static_cast<int>(row);
    }
    return -1;
}
