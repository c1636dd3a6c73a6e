#include "sim/DefaultModule.h"

#include <cstdlib>
#include <cstring>

namespace sim {

bool SimulatorEnabled() {
    const char* setting = std::getenv("TALLINOR_SIMULATOR");
    return setting == nullptr || std::strcmp(setting, "0") != 0;
}

std::unique_ptr<SimulatedDriver> StartDefaultModule() {
    if (!SimulatorEnabled()) return nullptr;
    auto driver = std::make_unique<SimulatedDriver>();
    driver->PlugIn();
    return driver;
}

DefaultModule::DefaultModule() : driver_(StartDefaultModule()) {}

DefaultModule::~DefaultModule() = default;

}  // namespace sim
