// The lines of a line-oriented theme file, numbered from 1 for messages.
#pragma once
#include <string>
#include <string_view>
#include <vector>

struct NumberedLine {
    int number;
    std::string_view text;  // without its line end, trimmed
};

// Text in UTF-16LE after its byte-order mark, as Windows programs write
// it, as plain text: a character beyond ASCII (only in names, never in a
// color) becomes "?". Any other text as it is.
std::string FromUtf16(const std::string& bytes);
// Refuses text that holds a NUL byte: no theme file does.
std::vector<NumberedLine> LinesOf(const std::string& text);
// "NAME VALUE" or "NAME: VALUE" or "NAME=VALUE": the text split at the
// first separator, both halves trimmed; false when there is none.
bool SplitAt(std::string_view text, char separator, std::string_view& name,
             std::string_view& value);
