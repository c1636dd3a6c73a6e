#pragma once

// Checks of how the main window looks, on a picture of its client area (a headless
// rendering, or the part of a screenshot the window covers): the skin's background where
// nothing lies over it, the signal-bar and radio-interface pictures over the background,
// and the Connect button's caption, measured by the columns its white letters take. And
// what a dialog's controls show, on a picture of the dialog's client area.

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Png.h"
#include "platform/ui/Resources.h"
#include "res/Art.h"
#include "res/MainLayout.h"

namespace look {

inline QImage Picture(ui::ResourceKind kind, int id)
{
    const ui::ResourceData data = ui::FindResourceData(kind, id);
    return data ? ui::DecodePng(data.data, data.size) : QImage();
}

inline QImage Background()
{
    return Picture(ui::ResourceKind::Bitmap, Art::BACKGROUND);
}

inline bool Near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// How `window` (the client area, at `origin` within `shot`) matches, at `area`, picture `id`
// drawn over the background (the background alone for a negative id): the share of
// pixels that differ by more than a little.
inline double Mismatch(const QImage& shot, QPoint origin, const MainLayout::Rect& area, int id)
{
    QImage expected = Background().copy(area.x, area.y, area.w, area.h).convertToFormat(QImage::Format_ARGB32);
    if (id >= 0) {
        QPainter painter(&expected);
        painter.drawImage(QRect(0, 0, area.w, area.h), Picture(ui::ResourceKind::Png, id));
    }
    int differing = 0;
    for (int y = 0; y < area.h; ++y)
        for (int x = 0; x < area.w; ++x)
            if (!Near(shot.pixel(origin.x() + area.x + x, origin.y() + area.y + y), expected.pixel(x, y), 24))
                ++differing;
    return static_cast<double>(differing) / (area.w * area.h);
}

// The columns of the Connect button's caption area (right of the face's antenna) that hold
// near-white pixels: the caption's width (0 for the dimmed caption of a disabled button).
inline int CaptionWidth(const QImage& shot, QPoint origin)
{
    const MainLayout::Rect& c = MainLayout::Connect;
    int first = -1, last = -1;
    for (int x = c.x + 48; x < c.x + c.w - 4; ++x)
        for (int y = c.y + c.h / 4; y < c.y + 3 * c.h / 4; ++y) {
            const QRgb p = shot.pixel(origin.x() + x, origin.y() + y);
            if (qRed(p) > 215 && qGreen(p) > 215 && qBlue(p) > 215) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    return first < 0 ? 0 : last - first + 1;
}

// Places where only the background shows (the status card's empty middle, the corner
// under the title): they must hold the background's own pixels.
inline bool BackgroundShows(const QImage& shot, QPoint origin, std::string* why = nullptr)
{
    const QImage background = Background();
    const QPoint places[] = {{210, 90}, {180, 130}, {20, 205}, {250, 46}};
    for (QPoint p : places) {
        const QRgb seen = shot.pixel(origin + p), wanted = background.pixel(p);
        if (!Near(seen, wanted, 8)) {
            if (why != nullptr) {
                std::ostringstream text;
                text << "background at " << p.x() << "," << p.y() << ": " << std::hex << seen << " instead of "
                     << wanted;
                *why = text.str();
            }
            return false;
        }
    }
    return true;
}

// ---- dialogs ---------------------------------------------------------------------------------
//
// What a control of a dialog shows is read by comparison: a hidden copy of the dialog, made
// from the same template, is given each candidate content, and its rendering of the inside
// of the control (the frame, which shows the focus, left out) is compared with the picture.

// The share of the pixels of `b` that differ by more than a little from `a` at `at`.
inline double Difference(const QImage& a, QPoint at, const QImage& b)
{
    int differing = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (!Near(a.pixel(at.x() + x, at.y() + y), b.pixel(x, y), 40))
                ++differing;
    return static_cast<double>(differing) / (b.width() * b.height());
}

// Whether the first of the candidates' differences is small and smaller than every other.
inline bool FirstIsBest(const std::vector<double>& differences)
{
    bool best = !differences.empty() && differences[0] < 0.01;
    for (std::size_t i = 1; i < differences.size(); ++i)
        best = best && differences[0] < differences[i];
    return best;
}

// Whether dialog template `dialog` has control `control`.
inline bool HasControl(int dialog, int control)
{
    const ui::DialogTemplate* t = ui::FindDialogTemplate(dialog);
    if (t == nullptr)
        return false;
    for (const ui::ControlTemplate& c : t->controls)
        if (c.id == control)
            return true;
    return false;
}

// One candidate: a name for the report and what it does to the copy.
struct Candidate {
    std::string name;
    std::function<void(CDialog& copy, int control)> apply;
};

// A candidate that puts `text` into the control.
inline Candidate Text(const std::string& text)
{
    return {"\"" + text + "\"", [text](CDialog& copy, int control) { copy.SetDlgItemText(control, text.c_str()); }};
}

// Whether `shot` (the dialog's client area at `origin`) shows in control `control` the first
// of `candidates` rather than any other: the first matches closely and better than the
// rest. `report` receives a line for each candidate.
inline bool Shows(const QImage& shot, QPoint origin, int dialog, int control, const std::vector<Candidate>& candidates,
                  std::string* report = nullptr)
{
    std::vector<double> differences;
    for (const Candidate& candidate : candidates) {
        CDialog copy(static_cast<UINT>(dialog));
        if (!HasControl(dialog, control) || candidates.size() < 2 || !copy.Create(static_cast<UINT>(dialog), nullptr))
            return false;
        // Where the control lies as made (a list without its drop-down part), its frame left out.
        const QRect area = copy.GetDlgItem(control)->GetWidget()->geometry().adjusted(3, 3, -3, -3);
        const QRect seen = area.translated(origin);
        if (area.isEmpty() || !shot.rect().contains(seen)) {
            if (report != nullptr)
                *report += "control " + std::to_string(control) + " of dialog " + std::to_string(dialog) +
                           " is not in the picture\n";
            copy.DestroyWindow();
            return false;
        }
        candidate.apply(copy, control);
        const QImage rendering = copy.GetWidget()->grab().toImage().convertToFormat(QImage::Format_ARGB32).copy(area);
        copy.DestroyWindow();
        differences.push_back(Difference(shot, seen.topLeft(), rendering));
        if (report != nullptr) {
            char line[64];
            std::snprintf(line, sizeof line, " differs %.4f\n", differences.back());
            *report += std::to_string(dialog) + "/" + std::to_string(control) + " " + candidate.name + line;
        }
    }
    return FirstIsBest(differences);
}

inline bool ShowsText(const QImage& shot, QPoint origin, int dialog, int control, const std::vector<std::string>& texts,
                      std::string* report = nullptr)
{
    std::vector<Candidate> candidates;
    for (const std::string& text : texts)
        candidates.push_back(Text(text));
    return Shows(shot, origin, dialog, control, candidates, report);
}

}  // namespace look
