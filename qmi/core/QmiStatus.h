#pragma once

#include <string>

// Publishes a warning text of the message model (level ST_WARNING) through
// MessageManager::PublishStatus, on the calling thread.
void PublishWarning(const std::string& text);

// The warnings of a TLV that is not taken. `label` names the TLV (null: only its type).
// A TLV whose declared length runs past the bytes that remain:
void WarnTlvPastEnd(const char* label, unsigned int type, unsigned int declared, unsigned int remaining);
// A TLV whose bytes are too few for its fields:
void WarnTlvShort(const char* label, unsigned int type, unsigned int size);
