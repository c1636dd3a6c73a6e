// The about box (template 100): product name, version and legal notice from the
// executable's version block. Modal, without a parent.
#pragma once

#include "platform/ui/Dialog.h"
#include "platform/ui/Static.h"

class AboutDlg : public CDialog {
public:
    AboutDlg();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    CStatic m_version;      // 1059
    CStatic m_copyright;    // 1060
    CStatic m_productName;  // 1058
};
