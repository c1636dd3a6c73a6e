/*
 * Keeps templates registered at run time beside the program's and turns template geometry into
 * pixels. Lookup searches the registered templates under the lock first, then the program's.
 * Dialog units convert through the base units of the template's font, x and widths by u.x/4, y and
 * heights by u.y/8.
 */
#include "platform/ui/DialogTemplate.h"

#include "platform/ui/Fonts.h"

#include <algorithm>
#include <list>
#include <mutex>

namespace ui {

namespace {

std::mutex g_lock;
// A list, so a pointer returned by FindDialogTemplate stays valid while other templates are added
// or removed; replacing assigns in place.
std::list<DialogTemplate>& Registered() {
    static std::list<DialogTemplate> registered;
    return registered;
}

BaseUnits UnitsOf(const DialogTemplate& dialog) {
    return DialogBaseUnits(FontFromLogFont(DialogLogFont(dialog.fontFace ? dialog.fontFace : "", dialog.fontPoints)));
}

}  // namespace

const DialogTemplate* FindDialogTemplate(int id) {
    {
        std::lock_guard<std::mutex> lock(g_lock);
        for (const DialogTemplate& t : Registered())
            if (t.id == id) return &t;
    }
    for (const DialogTemplate& t : ProgramDialogTemplates())
        if (t.id == id) return &t;
    return nullptr;
}

void RegisterDialogTemplate(const DialogTemplate& dialog) {
    std::lock_guard<std::mutex> lock(g_lock);
    auto& list = Registered();
    auto it = std::find_if(list.begin(), list.end(), [&](const DialogTemplate& t) { return t.id == dialog.id; });
    if (it != list.end())
        *it = dialog;
    else
        list.push_back(dialog);
}

void UnregisterDialogTemplate(int id) {
    std::lock_guard<std::mutex> lock(g_lock);
    auto& list = Registered();
    list.remove_if([id](const DialogTemplate& t) { return t.id == id; });
}

QRect ControlRect(const DialogTemplate& dialog, const ControlTemplate& control) {
    // Pixel templates are used unchanged.
    if (dialog.pixels) return QRect(control.x, control.y, control.cx, control.cy);
    BaseUnits u = UnitsOf(dialog);
    // With base units 8 by 16, a control at x 10, y 10 lands at 20, 20 pixels.
    return QRect(MulDiv(control.x, u.x, 4), MulDiv(control.y, u.y, 8), MulDiv(control.cx, u.x, 4),
                 MulDiv(control.cy, u.y, 8));
}

QSize DialogClientSize(const DialogTemplate& dialog) {
    if (dialog.pixels) return QSize(dialog.cx, dialog.cy);
    BaseUnits u = UnitsOf(dialog);
    return QSize(MulDiv(dialog.cx, u.x, 4), MulDiv(dialog.cy, u.y, 8));
}

}  // namespace ui
