// Reads screenshots of the real program for the real-window test, and tells it where the
// controls of a dialog lie.
//
//     window_shot_check main <shot.png> <x> <y> <least caption width> <most caption width>
//                            [lock|offline|no-service]
//         The main window, its client area at x,y: the background, the signal bars at four
//         bars, the UMTS radio picture, the width of the Connect button's caption (0 for a
//         disabled button) within the bounds given, and the PIN lock picture shown when
//         "lock" is given, the background in its place when not. With "offline" (no module
//         ready) the background shows in place of the bars and the radio picture; with
//         "no-service" the bars show no signal and the background shows in place of the
//         radio picture.
//     window_shot_check text <shot.png> <x> <y> <dialog> <control> <expected text> <other text>...
//                            [-- <dialog> <control> <expected text> <other text>...]...
//         The dialog of template <dialog>, its client area at x,y: its control <control>
//         shows <expected text> rather than any of the others (and so on for each group
//         after "--"). Each text is put into the control of a hidden copy of the dialog made
//         from the same template, and the copy's rendering of the inside of the control is
//         compared with the screenshot's.
//     window_shot_check rects
//         Prints the geometry of every dialog template in pixels: "<dialog> size <width>
//         <height>" for its client area, and "<dialog> <control> <x> <y> <width> <height>"
//         for each control that has an id.
//     window_shot_check box <shot.png> <caption> error|warning|information <expected text> <other text>...
//         A message box (the screenshot its client area) of that caption and icon and an OK
//         button shows <expected text> rather than any of the others: the program's box is
//         made with each text, and its rendering compared with the screenshot.
//
// Prints what it measured; exit status 0 when everything matches, 1 when not, 2 for bad input.
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/App.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MessageBox.h"
#include "tests/app/WindowLook.h"

namespace {

int Usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s main <shot.png> <x> <y> <least caption width> <most caption width> "
                 "[lock|offline|no-service]\n"
                 "       %s text <shot.png> <x> <y> <dialog> <control> <expected text> <other text>... "
                 "[-- <dialog> <control> <expected text> <other text>...]...\n"
                 "       %s rects\n"
                 "       %s box <shot.png> <caption> error|warning|information <expected text> <other text>...\n",
                 program, program, program, program);
    return 2;
}

bool Number(const char* text, int& value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < -100000 || parsed > 100000)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

QImage LoadShot(const char* file)
{
    const QImage shot(QString::fromLocal8Bit(file));
    if (shot.isNull())
        std::fprintf(stderr, "%s is not a picture\n", file);
    return shot;
}

// What the main window shows beside the caption.
enum class MainLook { Ready, Lock, Offline, NoService };

int CheckMain(const QImage& shot, QPoint origin, int least, int most, MainLook look)
{
    if (origin.x() < 0 || origin.y() < 0 || origin.x() + MainLayout::Width > shot.width() ||
        origin.y() + MainLayout::Height > shot.height()) {
        std::fprintf(stderr, "the window is not inside the screenshot\n");
        return 2;
    }
    std::string why;
    const bool background = look::BackgroundShows(shot, origin, &why);
    const bool offline = look == MainLook::Offline;
    const bool lock = look == MainLook::Lock;
    const int barsPicture = offline ? -1 : look == MainLook::NoService ? Art::SIGNAL_0 : Art::SIGNAL_4;
    const bool radioShown = !offline && look != MainLook::NoService;
    const double bars = look::Mismatch(shot, origin, MainLayout::SignalBars, barsPicture);
    const double radio = look::Mismatch(shot, origin, MainLayout::RadioInterface, radioShown ? Art::RADIO_UMTS : -1);
    const double lockArea = look::Mismatch(shot, origin, MainLayout::PinLock, lock ? Art::PIN_LOCK : -1);
    const int caption = look::CaptionWidth(shot, origin);
    std::printf("background %s\n%s differ %.3f\n%s differs %.3f\n%s differs %.3f\ncaption %d\n",
                background ? "ok" : why.c_str(),
                offline ? "background without the signal bars" : barsPicture == Art::SIGNAL_0 ? "empty signal bars"
                                                                                              : "signal bars",
                bars, radioShown ? "radio" : "background without the radio picture", radio,
                lock ? "lock" : "background without the lock", lockArea, caption);
    return background && bars < 0.02 && radio < 0.02 && lockArea < 0.02 && caption >= least && caption <= most ? 0
                                                                                                              : 1;
}

// One control and the texts it may show, the expected one first.
struct TextCheck {
    int dialog = 0;
    int control = 0;
    std::vector<std::string> texts;
};

int CheckText(const QImage& shot, QPoint origin, const TextCheck& check)
{
    if (!look::HasControl(check.dialog, check.control)) {
        std::fprintf(stderr, "no control %d in dialog %d\n", check.control, check.dialog);
        return 2;
    }
    std::string report;
    const bool shows = look::ShowsText(shot, origin, check.dialog, check.control, check.texts, &report);
    std::printf("%s", report.c_str());
    return shows ? 0 : 1;
}

// The program's message box with each text in turn.
int CheckBox(const QImage& shot, const char* caption, UINT icon, const std::vector<std::string>& texts)
{
    std::vector<double> differences;
    for (const std::string& text : texts) {
        ui::MessageBoxRequest request;
        request.caption = caption;
        request.text = text;
        request.type = MB_OK | icon;
        const std::unique_ptr<QWidget> box(ui::MakeMessageBoxForTesting(request));
        box->setAttribute(Qt::WA_DontShowOnScreen);
        box->show();
        const QImage rendering = box->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        box->hide();
        // A box of another size shows another text.
        differences.push_back(rendering.size() == shot.size() ? look::Difference(shot, QPoint(0, 0), rendering) : 1.0);
        std::printf("box %dx%d \"%s\" (%dx%d) differs %.4f\n", shot.width(), shot.height(), text.c_str(),
                    rendering.width(), rendering.height(), differences.back());
    }
    return look::FirstIsBest(differences) ? 0 : 1;
}

void PrintRects()
{
    for (const ui::DialogTemplate& dialog : ui::ProgramDialogTemplates()) {
        const QSize size = ui::DialogClientSize(dialog);
        std::printf("%d size %d %d\n", dialog.id, size.width(), size.height());
        for (const ui::ControlTemplate& control : dialog.controls) {
            if (control.id == IDC_STATIC)
                continue;
            const QRect r = ui::ControlRect(dialog, control);
            std::printf("%d %d %d %d %d %d\n", dialog.id, control.id, r.x(), r.y(), r.width(), r.height());
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage(argv[0]);
    const std::string mode = argv[1];
    int x = 0, y = 0, a = 0, b = 0;  // numbers of the arguments
    if (mode == "main") {
        MainLook look = MainLook::Ready;
        if (argc == 8) {
            const std::string word = argv[7];
            if (word == "lock")
                look = MainLook::Lock;
            else if (word == "offline")
                look = MainLook::Offline;
            else if (word == "no-service")
                look = MainLook::NoService;
            else
                return Usage(argv[0]);
        }
        if ((argc != 7 && argc != 8) || !Number(argv[3], x) || !Number(argv[4], y) || !Number(argv[5], a) ||
            !Number(argv[6], b))
            return Usage(argv[0]);
        ui::Application app(argc, argv);
        const QImage shot = LoadShot(argv[2]);
        return shot.isNull() ? 2 : CheckMain(shot, QPoint(x, y), a, b, look);
    }
    if (mode == "text") {
        if (argc < 9 || !Number(argv[3], x) || !Number(argv[4], y))
            return Usage(argv[0]);
        // The groups: dialog, control, at least two texts; "--" between groups.
        std::vector<TextCheck> checks;
        for (int i = 5; i < argc;) {
            TextCheck check;
            if (i + 3 >= argc || !Number(argv[i], check.dialog) || !Number(argv[i + 1], check.control))
                return Usage(argv[0]);
            for (i += 2; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
                check.texts.emplace_back(argv[i]);
            if (check.texts.size() < 2)
                return Usage(argv[0]);
            checks.push_back(check);
            if (i < argc)
                ++i;  // the "--"
        }
        ui::Application app(argc, argv);
        const QImage shot = LoadShot(argv[2]);
        if (shot.isNull())
            return 2;
        int result = 0;
        for (const TextCheck& check : checks)
            result = std::max(result, CheckText(shot, QPoint(x, y), check));
        return result;
    }
    if (mode == "rects") {
        if (argc != 2)
            return Usage(argv[0]);
        ui::Application app(argc, argv);
        PrintRects();
        return 0;
    }
    if (mode == "box") {
        const UINT icon = argc < 5 ? 0
                          : std::strcmp(argv[4], "error") == 0 ? MB_ICONERROR
                          : std::strcmp(argv[4], "warning") == 0 ? MB_ICONWARNING
                          : std::strcmp(argv[4], "information") == 0 ? MB_ICONINFORMATION
                                                                     : 0;
        if (argc < 7 || icon == 0)
            return Usage(argv[0]);
        ui::Application app(argc, argv);
        const QImage shot = LoadShot(argv[2]);
        return shot.isNull() ? 2 : CheckBox(shot, argv[3], icon, std::vector<std::string>(argv + 5, argv + argc));
    }
    return Usage(argv[0]);
}
