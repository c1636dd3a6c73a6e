// Checks a screenshot of the real program's main window by sampled pixels (the real-window
// test runs it): the background, the signal bars at four bars, the UMTS radio picture and
// the width of the Connect button's caption, which must lie within the bounds given.
//
//     window_shot_check <screenshot.png> <window x> <window y> <least caption width> <most caption width>
//
// Prints what it measured; exit status 0 when everything matches, 1 when not, 2 for bad input.
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/app/WindowLook.h"

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s <screenshot.png> <x> <y> <least caption width> <most caption width>\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QImage shot(QString::fromLocal8Bit(argv[1]));
    const QPoint origin(std::atoi(argv[2]), std::atoi(argv[3]));
    const int least = std::atoi(argv[4]), most = std::atoi(argv[5]);
    if (shot.isNull() || origin.x() < 0 || origin.y() < 0 || origin.x() + MainLayout::Width > shot.width() ||
        origin.y() + MainLayout::Height > shot.height()) {
        std::fprintf(stderr, "the window is not inside the screenshot\n");
        return 2;
    }
    std::string why;
    const bool background = look::BackgroundShows(shot, origin, &why);
    const double bars = look::Mismatch(shot, origin, MainLayout::SignalBars, Art::SIGNAL_4);
    const double radio = look::Mismatch(shot, origin, MainLayout::RadioInterface, Art::RADIO_UMTS);
    const int caption = look::CaptionWidth(shot, origin);
    std::printf("background %s\nsignal bars differ %.3f\nradio differs %.3f\ncaption %d\n",
                background ? "ok" : why.c_str(), bars, radio, caption);
    return background && bars < 0.02 && radio < 0.02 && caption >= least && caption <= most ? 0 : 1;
}
