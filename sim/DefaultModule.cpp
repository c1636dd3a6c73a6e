/*
 * Reads environment variables to decide whether a simulated module starts plugged in, whether its
 * SIM asks for PIN1, and whether a control pipe drives it. DefaultModule builds the driver first
 * and then the pipe. The pipe's callbacks forward commands to that driver and print complaints and
 * answers on standard error. The destructor drops the pipe before the driver, so the pipe stops
 * before the driver it calls goes away.
 */
#include "sim/DefaultModule.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace sim {

bool SimulatorEnabled() {
    const char* setting = std::getenv("TALLINOR_SIMULATOR");
    // Unset counts as enabled, and so does any value other than exactly "0" (for example "00" or
    // "false").
    return setting == nullptr || std::strcmp(setting, "0") != 0;
}

void ApplyStartSettings(ModuleState& state) {
    const char* pin1 = std::getenv("TALLINOR_SIM_PIN1");
    // Unset or empty leaves the state as the driver built it.
    if (pin1 == nullptr || *pin1 == '\0') return;
    if (std::strcmp(pin1, "locked") == 0)
        state.pin1.status = kPinEnabledNotVerified;
    else
        std::fprintf(stderr, "TALLINOR_SIM_PIN1=%s is not a setting of the simulated module (only \"locked\")\n",
                     pin1);
}

std::chrono::milliseconds ControlDelay() {
    const char* setting = std::getenv("TALLINOR_SIM_CONTROL_DELAY");
    if (setting == nullptr || *setting == '\0') return std::chrono::milliseconds(0);
    const char* end = setting + std::strlen(setting);
    long long milliseconds = 0;
    const auto [ptr, ec] = std::from_chars(setting, end, milliseconds);
    // from_chars must consume the whole string, so "5ms" or " 5" is refused. For example "250"
    // gives 250 ms, while "10001" is above the cap and falls through to the message and zero.
    if (ec == std::errc() && ptr == end && milliseconds >= 0 && milliseconds <= kMaxControlDelay.count())
        return std::chrono::milliseconds(milliseconds);
    std::fprintf(stderr,
                 "TALLINOR_SIM_CONTROL_DELAY=%s is not a setting of the simulated module (a delay in milliseconds "
                 "from 0 to %lld): its pipe is read without one\n",
                 setting, static_cast<long long>(kMaxControlDelay.count()));
    return std::chrono::milliseconds(0);
}

namespace {

// A module with the start settings, not yet plugged in.
std::unique_ptr<SimulatedDriver> MakeModule() {
    auto driver = std::make_unique<SimulatedDriver>();
    // This only changes state and does not plug in, so the settings are in place before any
    // PlugIn.
    driver->ConfigureState(ApplyStartSettings);
    return driver;
}

}  // namespace

std::unique_ptr<SimulatedDriver> StartDefaultModule() {
    if (!SimulatorEnabled()) return nullptr;
    std::unique_ptr<SimulatedDriver> driver = MakeModule();
    driver->PlugIn();
    return driver;
}

DefaultModule::DefaultModule() {
    const char* path = std::getenv("TALLINOR_SIM_CONTROL");
    const bool controlled = path != nullptr && *path != '\0';
    // Turned off, the module is there only for the pipe, which may plug it in.
    driver_ = SimulatorEnabled() ? StartDefaultModule() : controlled ? MakeModule() : nullptr;
    if (!controlled) return;
    // When a pipe is named, driver_ is never null here: it is either the started module or an
    // unplugged one. That lets the command callback dereference it.
    SimulatedDriver* driver = driver_.get();
    control_ = std::make_unique<ControlPipe>(
        path, [driver](const ControlCommand& command) { driver->Control(command); },
        [](const std::string& complaint) { std::fprintf(stderr, "TALLINOR_SIM_CONTROL=%s\n", complaint.c_str()); },
        [](const std::string& answer) { std::fprintf(stderr, "simulated module: %s\n", answer.c_str()); },
        ControlDelay());
}

DefaultModule::~DefaultModule() {
    // Stops the pipe explicitly before driver_ is destroyed, so its callback cannot reach a driver
    // that is going away.
    control_.reset();
}

}  // namespace sim
