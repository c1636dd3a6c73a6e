// NetworksList: a grid showing a NetworksData model, one cell per text of a row. A row the
// user selects becomes the model's selected row, and a row the model selects becomes the
// grid's selection, without either echoing the other.
//
//     NetworksData data;                      // outlives the list
//     NetworksList list(&data);
//     list.Create(WS_CHILD | WS_VISIBLE, rect, parent, 1500);   // shows data's rows
//     list.SetColumnCount(2);
//     data.AddRow({"Tallinor Net", "26201"});  // the list shows one row
//
// UI thread only.
#pragma once

#include "controls/NetworksData.h"
#include "controls/VirtualList.h"

class NetworksList : public Ctrl::VirtualList {
public:
    // Subscribes to the model's row and selection changes.
    explicit NetworksList(NetworksData* data, bool autoDelete = false);
    ~NetworksList() override;

    // The window, showing as many rows as the model has.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    bool GetCellInfo(uint32_t row, uint32_t column, Ctrl::CellInfo* cell) override;
    // Selects as the grid does and makes a new anchor row the model's selected row.
    void Select(bool add, uint32_t r1, uint32_t r2, uint32_t c1, uint32_t c2) override;

    void OnDataChange(const Rc::Pointer<Event>& event);
    void OnSelChange(const Rc::Pointer<Event>& event);

private:
    NetworksData* m_data;
};
