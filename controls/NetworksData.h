// The networks table model: rows of text cells and one selected row. Every change is
// announced through the model's EventPublisher: a change of the rows as NetworksDataChange
// with the row count after it, a change of the selected row as NetworksSelChange. An
// operation that clears the selection and changes the rows announces the selection first.
//
//     NetworksData data;
//     data.Subscribe(typeid(Rc::Heap<NetworksDataChange>), Delegate::Make<&View::OnDataChange>(&view));
//     data.AddRow({"Tallinor Net", "26201"});       // view.OnDataChange sees row count 1
//
// Every row and column index that comes from outside is checked against the table.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "controls/EventPublisher.h"

// The row count after a change of the rows.
class NetworksDataChange : public Event {
public:
    explicit NetworksDataChange(uint32_t rowCount) : m_rowCount(rowCount) {}
    uint32_t GetRowCount() const { return m_rowCount; }

private:
    uint32_t m_rowCount;
};

// The selected row after a change of the selection (NetworksData::NO_ROW: none).
class NetworksSelChange : public Event {
public:
    explicit NetworksSelChange(uint32_t row) : m_row(row) {}
    uint32_t GetRow() const { return m_row; }

private:
    uint32_t m_row;
};

class NetworksData : public EventPublisher {
public:
    using Row = std::vector<std::string>;
    static constexpr uint32_t NO_ROW = 0xFFFFFFFFu;

    // Several handlers per event type are allowed.
    NetworksData();
    virtual ~NetworksData();

    uint32_t GetRowCount() const { return static_cast<uint32_t>(m_rows.size()); }
    uint32_t GetSelection() const { return m_selected; }

    // Empties the rows and clears the selection.
    void Clear();
    // Replaces all rows and clears the selection.
    void SetRows(std::vector<Row> rows);
    void AddRow(Row row);
    // Replaces an existing row; nothing for an index past the rows.
    void SetRow(Row row, uint32_t index);
    // Removes an existing row. With no rows left the selection is cleared; when the removed
    // row was the last one, or the selected row would lie past the end, the new last row is
    // selected.
    void RemoveRow(uint32_t index);
    // The cell's text, or an empty text when the row or column does not exist.
    std::string GetCell(uint32_t row, uint32_t column) const;
    // Sets an existing cell; nothing otherwise.
    void SetCell(const std::string& text, uint32_t row, uint32_t column);
    // Swaps the row with the next one and selects the moved row; nothing without a next row.
    void MoveRowDown(uint32_t index);
    // Swaps the row with the previous one and selects the moved row; nothing for row 0.
    void MoveRowUp(uint32_t index);
    // NO_ROW is always accepted; a row past the rows is ignored; an unchanged value is not
    // announced.
    void SetSelection(uint32_t row);
    // The first row in which every listed column exists and holds exactly the listed text;
    // -1 when none matches or the list is empty.
    int FindRow(const std::vector<std::pair<uint32_t, std::string>>& match) const;
    // An empty row.
    static Row NewRow() { return Row(); }

private:
    void PostRowCount();
    void PostSelection();
    // Swaps rows `upper` and `upper + 1` and selects `selected`.
    void SwapRows(uint32_t upper, uint32_t selected);

    std::vector<Row> m_rows;
    uint32_t m_selected = NO_ROW;
};
