// The simulated module the program runs on by default.
//
// The executable keeps one DefaultModule for its whole run: it plugs one simulated
// module in at start-up unless the environment variable TALLINOR_SIMULATOR is "0", and
// pulls it out when it goes away.
#pragma once

#include <memory>

#include "sim/SimulatedDriver.h"

namespace sim {

// False only when TALLINOR_SIMULATOR is set to "0".
bool SimulatorEnabled();

class DefaultModule {
public:
    DefaultModule();
    ~DefaultModule();
    DefaultModule(const DefaultModule&) = delete;
    DefaultModule& operator=(const DefaultModule&) = delete;

    // The plugged-in module's driver; null when the simulator is turned off.
    SimulatedDriver* Driver() const { return driver_.get(); }

private:
    std::unique_ptr<SimulatedDriver> driver_;
};

// The same as a function: the plugged-in driver, or null when turned off.
std::unique_ptr<SimulatedDriver> StartDefaultModule();

}  // namespace sim
