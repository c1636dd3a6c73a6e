// The program: the simulated module (unless TALLINOR_SIMULATOR=0), the display and the
// application object, which runs the main window until it closes.
#include "app/Tallinor.h"
#include "sim/DefaultModule.h"

// The one application object.
Tallinor theApp;

int main(int argc, char** argv)
{
    sim::DefaultModule module;
    return AfxWinMain(argc, argv);
}
