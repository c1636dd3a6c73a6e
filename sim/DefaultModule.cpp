#include "sim/DefaultModule.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace sim {

bool SimulatorEnabled() {
    const char* setting = std::getenv("TALLINOR_SIMULATOR");
    return setting == nullptr || std::strcmp(setting, "0") != 0;
}

void ApplyStartSettings(ModuleState& state) {
    const char* pin1 = std::getenv("TALLINOR_SIM_PIN1");
    if (pin1 == nullptr || *pin1 == '\0') return;
    if (std::strcmp(pin1, "locked") == 0)
        state.pin1.status = kPinEnabledNotVerified;
    else
        std::fprintf(stderr, "TALLINOR_SIM_PIN1=%s is not a setting of the simulated module (only \"locked\")\n",
                     pin1);
}

namespace {

// A module with the start settings, not yet plugged in.
std::unique_ptr<SimulatedDriver> MakeModule() {
    auto driver = std::make_unique<SimulatedDriver>();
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
    SimulatedDriver* driver = driver_.get();
    control_ = std::make_unique<ControlPipe>(
        path, [driver](const ControlCommand& command) { driver->Control(command); },
        [](const std::string& complaint) { std::fprintf(stderr, "TALLINOR_SIM_CONTROL=%s\n", complaint.c_str()); },
        [](const std::string& answer) { std::fprintf(stderr, "simulated module: %s\n", answer.c_str()); });
}

DefaultModule::~DefaultModule() {
    control_.reset();
}

}  // namespace sim
