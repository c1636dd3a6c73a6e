/*
 * Binds a virtual grid to a NetworksData model. The grid's row count follows the model's change
 * events, its cells are read from the model on demand, and selection flows both ways between the
 * grid's anchor row and the model's selected row. The subscriptions last from construction to
 * destruction, and the destructor calls the model, so the model must outlive the list.
 */
#include "controls/NetworksList.h"

namespace {

// Downcasts a posted event to one event class; the result is null for an empty pointer or for an
// event of another class.
template <class Kind>
const Kind* As(const Rc::Pointer<Event>& event)
{
    return event.IsNull() ? nullptr : dynamic_cast<const Kind*>(event.Get());
}

}  // namespace

NetworksList::NetworksList(NetworksData* data, bool autoDelete) : Ctrl::VirtualList(autoDelete), m_data(data)
{
    m_data->Subscribe(typeid(Rc::Heap<NetworksDataChange>), Delegate::Make<&NetworksList::OnDataChange>(this));
    m_data->Subscribe(typeid(Rc::Heap<NetworksSelChange>), Delegate::Make<&NetworksList::OnSelChange>(this));
}

NetworksList::~NetworksList()
{
    // Removes the same method-and-object delegates that the constructor added.
    m_data->Unsubscribe(typeid(Rc::Heap<NetworksDataChange>), Delegate::Make<&NetworksList::OnDataChange>(this));
    m_data->Unsubscribe(typeid(Rc::Heap<NetworksSelChange>), Delegate::Make<&NetworksList::OnSelChange>(this));
}

BOOL NetworksList::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!Ctrl::VirtualList::Create(style, rect, parent, id))
        return FALSE;
    // The model tells only of changes; the rows it has already are read here.
    SetRowCount(m_data->GetRowCount());
    return TRUE;
}

bool NetworksList::GetCellInfo(uint32_t row, uint32_t column, Ctrl::CellInfo* cell)
{
    if (!cell)
        return false;
    cell->SetText(m_data->GetCell(row, column));
    return true;
}

void NetworksList::Select(bool add, uint32_t r1, uint32_t r2, uint32_t c1, uint32_t c2)
{
    const uint32_t anchor = GetAnchorRow();
    Ctrl::VirtualList::Select(add, r1, r2, c1, c2);
    // Only a change of the anchor reaches the model, so a selection that keeps the anchor posts
    // nothing.
    if (GetAnchorRow() != anchor)
        m_data->SetSelection(GetAnchorRow());
}

void NetworksList::OnDataChange(const Rc::Pointer<Event>& event)
{
    if (const auto* change = As<NetworksDataChange>(event))
        SetRowCount(change->GetRowCount());
}

void NetworksList::OnSelChange(const Rc::Pointer<Event>& event)
{
    const auto* change = As<NetworksSelChange>(event);
    // An event for the row the grid already anchors is the echo of this list's own Select and is
    // dropped.
    if (!change || change->GetRow() == GetAnchorRow())
        return;
    const uint32_t row = change->GetRow();
    // The anchor is set first, so the Select override below compares against row.
    SetAnchorRow(row);
    if (row == NetworksData::NO_ROW) {
        // No row selected: nothing selected in the grid either, and no focus row for the
        // keys to move from.
        SetFocusRow(NONE);
        ClearSelection();
        return;
    }
    Select(false, row, row, 0, ALL_COLUMNS);
    InvalidateGrid();
}
