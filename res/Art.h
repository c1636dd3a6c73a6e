// The program's pictures: every image resource with its kind, id, size and file name. The
// artwork generator (tools/artgen) draws each one at its size into
// res/art/<kind>-<id>-<name>.png; the build embeds those files (res/EmbedFiles.cmake).
// Pictures that fill a control of the main window take that control's size.
#pragma once

#include "platform/ui/Resources.h"
#include "res/MainLayout.h"

namespace Art {

// PNG pictures (resource type "PNG").
inline constexpr int RADIO_GSM = 230;         // radio interface picture 1292, index 0
inline constexpr int RADIO_UMTS = 231;        //   index 1
inline constexpr int RADIO_NONE = 232;        //   index 2: no service
inline constexpr int SIGNAL_NO_SERVICE = 233; // signal bars 1284, index 5: bars crossed out
inline constexpr int SIGNAL_0 = 234;          //   index 0: no signal, every bar unlit
inline constexpr int SIGNAL_1 = 235;          //   index 1 to 4: one to four bars lit
inline constexpr int SIGNAL_2 = 236;
inline constexpr int SIGNAL_3 = 237;
inline constexpr int SIGNAL_4 = 238;
inline constexpr int PIN_LOCK = 239;          // picture 1293: the SIM asks for its PIN
inline constexpr int TITLE_PANEL = 240;       // picture 1295: logo and product name
inline constexpr int BUTTON_HOVER = 241;      // drawn stretched under a button's face while hovered
inline constexpr int BUTTON_PRESSED = 242;    // drawn stretched under a button's face while pressed
inline constexpr int CONNECT = 243;           // face of the Connect button (caption drawn over it)
inline constexpr int CONFIGURATION = 244;     // face of the configuration button
inline constexpr int PIN = 245;               // face of the PIN button
inline constexpr int INFORMATION = 246;       // face of the information button
inline constexpr int STATUS_PANEL = 248;      // picture 1297: decoration of the status card
inline constexpr int CLOSE = 250;             // face of the close button
inline constexpr int MINIMISE = 251;          // face of the minimise button

// Other kinds.
inline constexpr int BACKGROUND = 184;        // bitmap: the main window's whole client area
inline constexpr int APP_ICON = 128;          // icon: window and about box
inline constexpr int CURSOR_MAIN = 189;       // cursor: the main window
inline constexpr int CURSOR_BUTTON = 190;     // cursor: over close and minimise
inline constexpr int CURSOR_SKIN_BUTTON = 223;// cursor: over a bitmap-skinned button

struct Picture {
    ui::ResourceKind kind;
    int id;
    const char* name;  // the file name's last words
    int width;
    int height;
    ui::HotSpot hotSpot;  // cursors only
};

inline constexpr Picture PICTURES[] = {
    {ui::ResourceKind::Png, RADIO_GSM, "radio-gsm", MainLayout::RadioInterface.w, MainLayout::RadioInterface.h, {}},
    {ui::ResourceKind::Png, RADIO_UMTS, "radio-umts", MainLayout::RadioInterface.w, MainLayout::RadioInterface.h, {}},
    {ui::ResourceKind::Png, RADIO_NONE, "radio-none", MainLayout::RadioInterface.w, MainLayout::RadioInterface.h, {}},
    {ui::ResourceKind::Png, SIGNAL_NO_SERVICE, "signal-no-service", MainLayout::SignalBars.w, MainLayout::SignalBars.h, {}},
    {ui::ResourceKind::Png, SIGNAL_0, "signal-0", MainLayout::SignalBars.w, MainLayout::SignalBars.h, {}},
    {ui::ResourceKind::Png, SIGNAL_1, "signal-1", MainLayout::SignalBars.w, MainLayout::SignalBars.h, {}},
    {ui::ResourceKind::Png, SIGNAL_2, "signal-2", MainLayout::SignalBars.w, MainLayout::SignalBars.h, {}},
    {ui::ResourceKind::Png, SIGNAL_3, "signal-3", MainLayout::SignalBars.w, MainLayout::SignalBars.h, {}},
    {ui::ResourceKind::Png, SIGNAL_4, "signal-4", MainLayout::SignalBars.w, MainLayout::SignalBars.h, {}},
    {ui::ResourceKind::Png, PIN_LOCK, "pin-lock", MainLayout::PinLock.w, MainLayout::PinLock.h, {}},
    {ui::ResourceKind::Png, TITLE_PANEL, "title-panel", MainLayout::Title.w, MainLayout::Title.h, {}},
    // The overlays are drawn at the Connect button's size and shrunk for the others.
    {ui::ResourceKind::Png, BUTTON_HOVER, "button-hover", MainLayout::Connect.w, MainLayout::Connect.h, {}},
    {ui::ResourceKind::Png, BUTTON_PRESSED, "button-pressed", MainLayout::Connect.w, MainLayout::Connect.h, {}},
    {ui::ResourceKind::Png, CONNECT, "connect", MainLayout::Connect.w, MainLayout::Connect.h, {}},
    {ui::ResourceKind::Png, CONFIGURATION, "configuration", MainLayout::Configuration.w, MainLayout::Configuration.h, {}},
    {ui::ResourceKind::Png, PIN, "pin", MainLayout::Pin.w, MainLayout::Pin.h, {}},
    {ui::ResourceKind::Png, INFORMATION, "information", MainLayout::Information.w, MainLayout::Information.h, {}},
    {ui::ResourceKind::Png, STATUS_PANEL, "status-panel", MainLayout::StatusPanel.w, MainLayout::StatusPanel.h, {}},
    {ui::ResourceKind::Png, CLOSE, "close", MainLayout::Close.w, MainLayout::Close.h, {}},
    {ui::ResourceKind::Png, MINIMISE, "minimise", MainLayout::Minimise.w, MainLayout::Minimise.h, {}},
    {ui::ResourceKind::Bitmap, BACKGROUND, "background", MainLayout::Width, MainLayout::Height, {}},
    {ui::ResourceKind::Icon, APP_ICON, "tallinor", 64, 64, {}},
    {ui::ResourceKind::Cursor, CURSOR_MAIN, "arrow", 32, 32, {3, 2}},
    {ui::ResourceKind::Cursor, CURSOR_BUTTON, "hand", 32, 32, {11, 2}},
    {ui::ResourceKind::Cursor, CURSOR_SKIN_BUTTON, "hand", 32, 32, {11, 2}},
};

}  // namespace Art
