// A Wex body as text, field by field, for people reading push frames:
// one line per field with its tag, type and value (strings as text,
// byte blocks as hex, nested messages, lists and maps indented). No
// message class is needed, so every field prints as it came, tokens
// included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The text, and false when the body is malformed (the text then ends
// with what went wrong and where).
bool HVWexDump(const uint8_t* data, size_t size, std::string* text);
