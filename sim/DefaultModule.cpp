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

std::unique_ptr<SimulatedDriver> StartDefaultModule() {
    if (!SimulatorEnabled()) return nullptr;
    auto driver = std::make_unique<SimulatedDriver>();
    driver->ConfigureState(ApplyStartSettings);
    driver->PlugIn();
    return driver;
}

DefaultModule::DefaultModule() : driver_(StartDefaultModule()) {
    const char* path = std::getenv("TALLINOR_SIM_CONTROL");
    if (!driver_ || path == nullptr || *path == '\0') return;
    SimulatedDriver* driver = driver_.get();
    control_ = std::make_unique<ControlPipe>(
        path, [driver](const ControlCommand& command) { driver->Control(command); },
        [](const std::string& complaint) { std::fprintf(stderr, "TALLINOR_SIM_CONTROL=%s\n", complaint.c_str()); });
}

DefaultModule::~DefaultModule() {
    control_.reset();
}

}  // namespace sim
