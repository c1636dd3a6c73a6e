/*
 * Parses one line of the test interface into a ControlCommand. The line is split into
 * blank-separated words, and the first word is looked up in the command table. The matching table
 * entry says whether exactly one argument follows, and Argument checks that word either against a
 * number range or against a table of names. A failure leaves a sentence in `why` naming the
 * command and its expected argument, or naming the unknown word.
 */
#include "sim/ControlCommand.h"

#include <charconv>
#include <vector>

#include "sim/SimulatedModule.h"

namespace sim {

namespace {

// A line feed is not a blank, because the caller has already cut the line there. A carriage return
// is a blank, so a trailing one simply disappears.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The words are views into `line` and are valid only while the caller's text lives. For example, "
// signal  -80\r" gives "signal" and "-80".
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A decimal number within [least, most], the whole word.
std::optional<int> Number(std::string_view word, int least, int most) {
    int value = 0;
    const char* end = word.data() + word.size();
    // from_chars accepts a leading minus but not a plus sign or leading blanks. "-80" gives -80,
    // while "+5" fails on the error and "12x" fails because ptr stops short of end. A value too
    // large for int fails too.
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc() || ptr != end || value < least || value > most) return std::nullopt;
    return value;
}

struct Named {
    std::string_view word;
    int value;
};

// These are the radio interface numbers: 0 for none, 4 for GSM, 5 for UMTS.
constexpr Named kServices[] = {{"none", 0}, {"gsm", 4}, {"umts", 5}};
constexpr Named kPinStates[] = {{"locked", kPinEnabledNotVerified},
                                {"blocked", kPinBlocked},
                                {"permanently-blocked", kPinPermanentlyBlocked},
                                {"disabled", kPinDisabled}};

// The match is exact and case-sensitive, so "GSM" is not found.
template <size_t N>
std::optional<int> Lookup(const Named (&names)[N], std::string_view word) {
    for (const Named& n : names)
        if (n.word == word) return n.value;
    return std::nullopt;
}

struct Syntax {
    std::string_view name;
    ControlCommand::Kind kind;
    const char* argument;  // what the one argument is, or null for none
};

// The table is searched in order by the first word. An entry with a null argument takes no
// argument, and any other entry takes exactly one.
constexpr Syntax kCommands[] = {
    {"unplug", ControlCommand::Kind::Unplug, nullptr},
    {"plug", ControlCommand::Kind::Plug, nullptr},
    {"drop", ControlCommand::Kind::Drop, "a call-end reason from 0 to 65535"},
    {"reconnect", ControlCommand::Kind::Reconnect, nullptr},
    {"refuse-start", ControlCommand::Kind::RefuseStart, "a QMI error code from 1 to 65535"},
    {"hold-start", ControlCommand::Kind::HoldStart, nullptr},
    {"lose-start", ControlCommand::Kind::LoseStart, nullptr},
    {"hold-profile", ControlCommand::Kind::HoldProfile, nullptr},
    {"release", ControlCommand::Kind::Release, nullptr},
    {"service", ControlCommand::Kind::Service, "none, gsm or umts"},
    {"signal", ControlCommand::Kind::Signal, "a signal strength in dBm from -128 to 127"},
    {"pin1", ControlCommand::Kind::Pin1, "locked, blocked, permanently-blocked or disabled"},
};

// Only kinds whose table entry has an argument reach here. Any other kind yields nothing, which
// the caller reports as a bad argument.
std::optional<int> Argument(ControlCommand::Kind kind, std::string_view word) {
    switch (kind) {
        case ControlCommand::Kind::Drop: return Number(word, 0, 65535);
        case ControlCommand::Kind::RefuseStart: return Number(word, 1, 65535);
        case ControlCommand::Kind::Service: return Lookup(kServices, word);
        case ControlCommand::Kind::Signal: return Number(word, -128, 127);
        case ControlCommand::Kind::Pin1: return Lookup(kPinStates, word);
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<ControlCommand> ParseControlLine(std::string_view line, std::string& why) {
    why.clear();
    const std::vector<std::string_view> words = Words(line);
    // A blank line returns nothing, with `why` left empty by the clear above.
    if (words.empty()) return std::nullopt;
    for (const Syntax& s : kCommands) {
        if (s.name != words[0]) continue;
        const std::string name(s.name);
        if (!s.argument) {
            if (words.size() == 1) return ControlCommand{s.kind, 0};
            why = name + " takes no argument";
            return std::nullopt;
        }
        // A wrong word count and a rejected value both fall through to the same message. For
        // example, "signal 200" gives "signal takes a signal strength in dBm from -128 to 127".
        if (words.size() == 2) {
            if (std::optional<int> value = Argument(s.kind, words[1])) return ControlCommand{s.kind, *value};
        }
        why = name + " takes " + s.argument;
        return std::nullopt;
    }
    why = "unknown command \"" + std::string(words[0]) + "\"";
    return std::nullopt;
}

}  // namespace sim
