// The program: the simulated module (plugged in at start unless TALLINOR_SIMULATOR=0, and
// by its control pipe, when it has one, either way), the display and the application
// object, which runs the main window until it closes.
#include "app/Tallinor.h"
#include "sim/DefaultModule.h"

#include <csignal>

// The one application object.
Tallinor theApp;

int main(int argc, char** argv)
{
    // A write past the file-size limit (ulimit -f) fails with EFBIG like a full disk, where the
    // log and the settings file meet it, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    sim::DefaultModule module;
    return AfxWinMain(argc, argv);
}
