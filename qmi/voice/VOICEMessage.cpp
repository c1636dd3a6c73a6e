/*
 * Gives each VOICE request its printed form: the base Message text with an extra line break after
 * the opening brace.
 */
#include "qmi/voice/VOICEMessage.h"

#include <ostream>
#include <sstream>

std::ostream& VOICERequest::Print(std::ostream& os) const
{
    std::ostringstream text;
    Message::Print(text);
    std::string printed = text.str();
    // The search stops at the first newline-brace-newline. Inserting at brace + 3 puts the new
    // line right after that sequence, and text without such a sequence is left as it was.
    const std::size_t brace = printed.find("\n{\n");
    if (brace != std::string::npos)
        printed.insert(brace + 3, "\n");
    return os << printed;
}
