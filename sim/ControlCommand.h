// The commands of the simulated module's test interface, one a line:
//
//   unplug | plug                       the module is pulled out / plugged in again
//   drop <reason>                       the network ends the data call (call-end reason, 0-65535)
//   reconnect                           the module brings a data call up by itself, with
//                                       service and PIN1 disabled or verified (turning the
//                                       automatic connection off ends it)
//   refuse-start <error>                the next start-network request gets that QMI error (1-65535)
//   hold-start | release                the next start-network request is held until release
//   lose-start                          the next start-network request is carried out, its answer lost
//   hold-profile                        the next profile-settings read is held until release
//   service none|gsm|umts               registration and radio interface change
//   signal <dBm>                        the signal strength changes (-128 to 127)
//   pin1 locked|blocked|permanently-blocked|disabled
//                                       the SIM's PIN1 state changes
//
// Words are separated by blanks; numbers are decimal. A line of blanks is no command.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

struct ControlCommand {
    enum class Kind {
        Unplug, Plug, Drop, Reconnect, RefuseStart, HoldStart, LoseStart, HoldProfile, Release, Service, Signal, Pin1
    };
    Kind kind = Kind::Plug;
    // Drop: the call-end reason. RefuseStart: the QMI error. Service: the radio interface
    // (0 for none, 4 GSM, 5 UMTS). Signal: the dBm. Pin1: the PIN status.
    int value = 0;
    bool operator==(const ControlCommand&) const = default;
};

// The command of one line (without its line feed; a carriage return before it is
// allowed). Nothing for a blank line (with `why` empty) or for a line that is not a
// command (with `why` saying what is wrong).
std::optional<ControlCommand> ParseControlLine(std::string_view line, std::string& why);

}  // namespace sim
