#include <cstdio>

#include "sim/DefaultModule.h"

int main()
{
    // The program runs on the simulated module unless TALLINOR_SIMULATOR=0.
    sim::DefaultModule module;
    if (module.Driver() != nullptr)
        std::printf("Simulated module plugged in: %s\n", module.Driver()->Names().adapterName.c_str());
    std::puts("Tallinor: the main window is not built yet.");
    return 0;
}
