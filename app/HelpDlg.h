// The information dialog: the connected device's name, its firmware revision and the
// current network. Modeless: the main window creates it hidden (Create(222, parent)),
// shows it from its Information button and writes its lines: the device (m_device,
// 1288), the revision (m_revision, 1286) and the current network (item 1301). OK and
// Enter leave it shown; the close box and Escape hide it.
#pragma once

#include "platform/ui/Dialog.h"
#include "platform/ui/Static.h"

class CHelpDlg : public CDialog {
public:
    explicit CHelpDlg(CWnd* parent);

    CStatic m_device;    // 1288
    CStatic m_revision;  // 1286

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
};
