// The simulated module the program runs on by default.
//
// The executable keeps one DefaultModule for its whole run: it plugs one simulated
// module in at start-up unless the environment variable TALLINOR_SIMULATOR is "0", and
// pulls it out when it goes away. With "0" and a control pipe (below) the module starts
// pulled out, and the pipe's `plug` plugs it in.
//
// For trying the program out and for its tests, TALLINOR_SIM_PIN1=locked starts the
// module with its SIM asking for PIN1 (enabled, not verified; the PIN is the module's
// default, PinState's "1234"). Unset or empty, PIN1 starts disabled; another value is
// named on standard error and ignored.
//
// TALLINOR_SIM_CONTROL=<path> names a named pipe (made by whoever starts the program) from
// which the module takes commands for its whole run, one a line (ControlCommand.h); a line
// that is not a command is named on standard error with its number, and skipped. Each line,
// once dealt with, is answered on standard error with its number (counted from 1 over the
// run): "simulated module: line 3 taken: hold-start" once the command has been carried out,
// "simulated module: line 4 skipped" for a blank line or one that is not a command. A test
// that waits for the answer to its line knows the module has acted on it.
//
// TALLINOR_SIM_CONTROL_DELAY=<milliseconds> (0 to 10000) makes the module read its pipe late:
// it waits that long before it deals with each line, so that a test that goes on before the
// answer to its line has come finds the command not yet carried out. Unset or empty, each line
// is dealt with at once; another value is named on standard error and ignored.
#pragma once

#include <chrono>
#include <memory>

#include "sim/ControlPipe.h"
#include "sim/SimulatedDriver.h"

namespace sim {

// False only when TALLINOR_SIMULATOR is set to "0".
bool SimulatorEnabled();

// The start settings the environment gives the module (TALLINOR_SIM_PIN1).
void ApplyStartSettings(ModuleState& state);

// The delay before each line of the control pipe (TALLINOR_SIM_CONTROL_DELAY); 0 when unset,
// empty, or not a number of milliseconds from 0 to kMaxControlDelay (said on standard error).
inline constexpr std::chrono::milliseconds kMaxControlDelay{10000};
std::chrono::milliseconds ControlDelay();

class DefaultModule {
public:
    DefaultModule();
    ~DefaultModule();
    DefaultModule(const DefaultModule&) = delete;
    DefaultModule& operator=(const DefaultModule&) = delete;

    // The module's driver, plugged in at start-up; when the simulator is turned off, null,
    // or pulled out at start-up with a control pipe.
    SimulatedDriver* Driver() const { return driver_.get(); }

private:
    std::unique_ptr<SimulatedDriver> driver_;
    std::unique_ptr<ControlPipe> control_;  // stops before the driver goes
};

// The same as a function: the plugged-in driver, or null when turned off.
std::unique_ptr<SimulatedDriver> StartDefaultModule();

}  // namespace sim
