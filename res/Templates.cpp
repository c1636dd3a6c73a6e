// The program's dialog templates: 100 about box, 102 main window, 219 configuration,
// 220 PIN, 222 information, 223 PIN entry. Geometry in dialog units of each dialog's
// font, except the main window's, which is in pixels (res/MainLayout.h) so that the
// artwork fills its controls exactly.
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Messages.h"

#include "res/MainLayout.h"

namespace ui {

namespace {

// Every ordinary dialog gets a modal frame with caption and system menu. DS_SETFONT makes the font
// and point size named in each template apply, so that template's dialog units follow that font.
constexpr DWORD kDialog = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// Static texts, icons and group boxes take only visibility. Controls reached with Tab add
// WS_TABSTOP through kTab.
constexpr DWORD kVisible = WS_VISIBLE;
constexpr DWORD kTab = WS_VISIBLE | WS_TABSTOP;
// Drop-down lists carry no WS_VISIBLE of their own, and each use adds kVisible where it wants one.
// Combo box 1275 in dialog 219 leaves it out, so it starts hidden.
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// Edits carry no WS_VISIBLE of their own either; password and number flags are added per field. In
// dialog 219, edit 1304 and the auth_protocol and auth_password labels have no visibility, so they
// start hidden.
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// This is a horizontal etched line, used with a height of 1 as a separator between groups of
// controls.
constexpr DWORD kEtched = SS_ETCHEDHORZ | WS_VISIBLE;

// Copies a main-window rectangle into a control unchanged, so the control covers exactly the
// pixels its picture was drawn for. For example, MainLayout::Connect {16, 146, 196, 52} gives x
// 16, y 146, width 196, height 52.
ControlTemplate Pixels(const char* cls, int id, const char* text, DWORD style, const MainLayout::Rect& r) {
    return ControlTemplate{cls, id, text, style, r.x, r.y, r.w, r.h};
}

// The six templates are named by their numeric ids, not by their order. Control ids are per
// dialog, so one number can name different controls. For example, 1293 is the PIN-lock picture in
// 102, the APN edit in 219, and 1112 is Apply, Submit or OK depending on the dialog.
std::vector<DialogTemplate> Build() {
    std::vector<DialogTemplate> all;

    // The fields run: id, caption, style, font, point size, width, height, a flag, then the
    // controls. The flag is true only for template 102, the one laid out in pixels. The SS_ICON
    // static names its icon "#128", the numeric resource form of Art::APP_ICON.
    all.push_back({100, "About Hestral Tallinor", kDialog, "MS Shell Dlg", 8, 260, 70, false,
                   {
                       {"STATIC", IDC_STATIC, "#128", SS_ICON | kVisible, 12, 12, 20, 20},
                       {"STATIC", 1058, "Product Name", SS_LEFT | SS_NOPREFIX | kVisible, 44, 10, 204, 8},
                       {"STATIC", 1059, "Version", SS_LEFT | kVisible, 44, 22, 204, 8},
                       {"STATIC", 1060, "Copyright", SS_LEFT | kVisible, 44, 34, 204, 8},
                       {"BUTTON", IDOK, "OK", BS_DEFPUSHBUTTON | WS_GROUP | kTab, 198, 50, 50, 14},
                   }});

    // The main window: caption-less at run time, skinned by its pictures.
    all.push_back({102, "Tallinor", DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, "MS Shell Dlg", 8,
                   MainLayout::Width, MainLayout::Height, true,
                   {
                       Pixels("STATIC", 1297, "", kVisible, MainLayout::StatusPanel),
                       Pixels("STATIC", 1295, "", kVisible, MainLayout::Title),
                       Pixels("STATIC", 1284, "", kVisible, MainLayout::SignalBars),
                       Pixels("STATIC", 1292, "", kVisible, MainLayout::RadioInterface),
                       Pixels("STATIC", 1293, "", kVisible, MainLayout::PinLock),
                       Pixels("BUTTON", 1113, "", BS_PUSHBUTTON | kTab, MainLayout::Close),
                       Pixels("BUTTON", 1114, "", BS_PUSHBUTTON | kTab, MainLayout::Minimise),
                       Pixels("BUTTON", 1277, "ddd", BS_PUSHBUTTON | kTab, MainLayout::Connect),
                       Pixels("BUTTON", 1281, "", BS_PUSHBUTTON | kTab, MainLayout::Configuration),
                       Pixels("BUTTON", 1282, "", BS_PUSHBUTTON | kTab, MainLayout::Pin),
                       Pixels("BUTTON", 1283, "", BS_PUSHBUTTON | kTab, MainLayout::Information),
                       Pixels("BUTTON", 1303, "Reset", BS_PUSHBUTTON | WS_TABSTOP, {12, 192, 40, 20}),
                       Pixels("BUTTON", 1304, "Rev", BS_PUSHBUTTON | WS_TABSTOP, {56, 192, 40, 20}),
                       Pixels("BUTTON", 1305, "Auto", BS_PUSHBUTTON | WS_TABSTOP, {100, 192, 40, 20}),
                   }});

    // Each label sits at x 16 with its field at x 112 on the same row, and rows are 16 units apart
    // (20, 36, 52, 68, ...). The height of 60 given to each combo box includes its dropped-down
    // list, not just the closed box.
    all.push_back({219, "Configuration", kDialog, "Microsoft Sans Serif", 8, 260, 186, false,
                   {
                       {"BUTTON", IDOK, "OK", BS_DEFPUSHBUTTON | kTab, 89, 164, 50, 14},
                       {"BUTTON", IDCANCEL, "Cancel", BS_PUSHBUTTON | kTab, 146, 164, 50, 14},
                       {"STATIC", IDC_STATIC, "apn name:", SS_LEFT | kVisible, 16, 22, 92, 8},
                       {"EDIT", 1293, "", kEdit | kVisible, 112, 20, 132, 12},
                       {"STATIC", IDC_STATIC, "user name:", SS_LEFT | kVisible, 16, 38, 92, 8},
                       {"EDIT", 1294, "", kEdit | kVisible, 112, 36, 132, 12},
                       {"STATIC", IDC_STATIC, "password:", SS_LEFT | kVisible, 16, 54, 92, 8},
                       {"EDIT", 1295, "", kEdit | ES_PASSWORD | kVisible, 112, 52, 132, 12},
                       {"BUTTON", 1271, "AutoConnect", BS_AUTOCHECKBOX | kTab, 16, 137, 100, 10},
                       {"COMBOBOX", 1272, "", kList | kVisible, 112, 68, 132, 60},
                       {"STATIC", IDC_STATIC, "pdp type", SS_LEFT | kVisible, 16, 70, 92, 8},
                       {"COMBOBOX", 1273, "", kList | WS_DISABLED | kVisible, 112, 84, 132, 60},
                       {"STATIC", IDC_STATIC, "profile type:", SS_LEFT | kVisible, 16, 86, 92, 8},
                       {"COMBOBOX", 1274, "", kList | kVisible, 112, 100, 132, 60},
                       {"STATIC", IDC_STATIC, "authentication_preference:", SS_LEFT | kVisible, 16, 102, 94, 8},
                       {"COMBOBOX", 1275, "", kList, 112, 116, 132, 60},
                       {"STATIC", IDC_STATIC, "auth_protocol:", SS_LEFT, 16, 118, 92, 8},
                       {"STATIC", IDC_STATIC, "auth_password:", SS_LEFT, 16, 134, 92, 8},
                       {"EDIT", 1304, "", kEdit, 112, 132, 132, 12},
                       {"BUTTON", 1112, "Apply", BS_PUSHBUTTON | kTab, 203, 164, 50, 14},
                       {"BUTTON", IDC_STATIC, "Profile", BS_GROUPBOX | kVisible, 7, 7, 246, 112},
                       {"BUTTON", IDC_STATIC, "Auto", BS_GROUPBOX | kVisible, 7, 124, 120, 30},
                       {"BUTTON", IDC_STATIC, "Debug", BS_GROUPBOX | kVisible, 133, 124, 120, 30},
                       {"BUTTON", 1276, "Debug Open", BS_AUTOCHECKBOX | kTab, 142, 137, 100, 10},
                   }});

    // PIN1 on the left and PIN2 on the right share one layout, shifted by 146 units (13 to 159).
    // The Disable and Enable radio buttons form one group: it starts with the WS_GROUP on 1306 and
    // ends at the next WS_GROUP, on static 1274.
    all.push_back({220, "Verify/Unblock Pin", kDialog, "MS Shell Dlg", 8, 300, 171, false,
                   {
                       {"BUTTON", 1224, "PIN1", BS_GROUPBOX | kVisible, 7, 7, 140, 50},
                       {"STATIC", 1218, "Status:", SS_LEFT | kVisible, 13, 19, 130, 8},
                       {"STATIC", 1220, "Verify Retries Left:", SS_LEFT | kVisible, 13, 30, 130, 8},
                       {"STATIC", 1221, "Unblock Retries Left:", SS_LEFT | kVisible, 13, 41, 130, 8},
                       {"BUTTON", 1225, "PIN2", BS_GROUPBOX | kVisible, 153, 7, 140, 50},
                       {"STATIC", 1219, "Status:", SS_LEFT | kVisible, 159, 19, 130, 8},
                       {"STATIC", 1222, "Verify Retries Left:", SS_LEFT | kVisible, 159, 30, 130, 8},
                       {"STATIC", 1223, "Unblock Retries Left:", SS_LEFT | kVisible, 159, 41, 130, 8},
                       {"STATIC", IDC_STATIC, "", kEtched, 7, 63, 286, 1},
                       {"STATIC", IDC_STATIC, "Action:", SS_LEFT | kVisible, 13, 73, 40, 8},
                       {"COMBOBOX", 1298, "", kList | kVisible, 56, 71, 110, 80},
                       {"STATIC", IDC_STATIC, "Pin:", SS_LEFT | kVisible, 13, 91, 40, 8},
                       {"COMBOBOX", 1272, "", kList | kVisible, 56, 89, 110, 60},
                       {"BUTTON", 1306, "Disable", BS_AUTORADIOBUTTON | WS_GROUP | kTab, 180, 72, 60, 10},
                       {"BUTTON", 1307, "Enable", BS_AUTORADIOBUTTON | kVisible, 180, 90, 60, 10},
                       {"STATIC", 1274, "Puk Value:", SS_LEFT | WS_GROUP | kVisible, 13, 109, 40, 8},
                       {"EDIT", 1296, "", kEdit | ES_PASSWORD | ES_NUMBER | kVisible, 56, 107, 110, 12},
                       {"STATIC", 1299, "New Pin:", SS_LEFT | kVisible, 13, 125, 40, 8},
                       {"EDIT", 1297, "", kEdit | ES_PASSWORD | ES_NUMBER | kVisible, 56, 123, 110, 12},
                       {"STATIC", IDC_STATIC, "", kEtched, 7, 143, 286, 1},
                       {"BUTTON", 1112, "Submit", BS_DEFPUSHBUTTON | kTab, 243, 150, 50, 14},
                       {"BUTTON", 1215, "Button2", BS_PUSHBUTTON | WS_TABSTOP, 7, 150, 50, 14},
                   }});

    // Only statics 1288, 1286 and 1301 have ids of their own, so only they can be reached by id.
    // The first two start as "---" and 1301 starts empty.
    all.push_back({222, "Information", kDialog, "Microsoft Sans Serif", 8, 220, 105, false,
                   {
                       {"STATIC", IDC_STATIC, "Tallinor_V1.0", SS_LEFT | kVisible, 7, 7, 206, 8},
                       {"STATIC", IDC_STATIC, "", kEtched, 7, 19, 206, 1},
                       {"STATIC", IDC_STATIC, "Module information", SS_LEFT | kVisible, 7, 25, 206, 8},
                       {"STATIC", IDC_STATIC, "Device:", SS_LEFT | kVisible, 14, 39, 40, 8},
                       {"STATIC", 1288, "---", SS_LEFT | kVisible, 56, 39, 157, 8},
                       {"STATIC", IDC_STATIC, "Revision:", SS_LEFT | kVisible, 14, 51, 40, 8},
                       {"STATIC", 1286, "---", SS_LEFT | kVisible, 56, 51, 157, 8},
                       {"STATIC", 1301, "", SS_LEFT | kVisible, 14, 63, 199, 8},
                       {"STATIC", IDC_STATIC, "", kEtched, 7, 77, 206, 1},
                       {"BUTTON", IDOK, "OK", BS_DEFPUSHBUTTON | kTab, 163, 84, 50, 14},
                   }});

    // OK and Cancel here carry ids 1112 and 1113, not IDOK and IDCANCEL. Static 1305, beside the
    // retries label, starts as "---".
    all.push_back({223, "Pin Verify", kDialog, "Microsoft Sans Serif", 8, 180, 69, false,
                   {
                       {"STATIC", IDC_STATIC, "Please Input Pin Code:", SS_LEFT | kVisible, 7, 9, 82, 8},
                       {"EDIT", 1257, "", kEdit | ES_PASSWORD | kVisible, 90, 7, 83, 12},
                       {"STATIC", IDC_STATIC, "Number of retries left:", SS_LEFT | kVisible, 7, 27, 82, 8},
                       {"BUTTON", 1112, "OK", BS_PUSHBUTTON | kTab, 69, 48, 50, 14},
                       {"BUTTON", 1113, "Cancel", BS_PUSHBUTTON | kTab, 123, 48, 50, 14},
                       {"STATIC", 1305, "---", SS_LEFT | kVisible, 90, 27, 83, 8},
                   }});
    // The vector is handed back by value and kept in ProgramDialogTemplates' static.
    return all;
}

}  // namespace

// The templates are built on the first call only, and the initialisation of a function-local
// static is thread-safe. Every later call returns the same vector, so the reference stays valid
// for the rest of the run.
const std::vector<DialogTemplate>& ProgramDialogTemplates() {
    static const std::vector<DialogTemplate> templates = Build();
    return templates;
}

}  // namespace ui
