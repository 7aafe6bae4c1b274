// Property lists as iTerm2 writes them: the XML form (no entities beyond
// XML's five and character references, no DTD loaded or read, UTF-8
// only) and the binary form (bplist00). A dict becomes an object, an
// array an array, a string a string, a real, integer or date a number,
// true and false booleans, and data its bytes as a string.
#pragma once
#include <string_view>

#include "host_programs/rgbtheme/value_tree.h"

// Whether the bytes start as a binary property list.
bool IsBinaryPlist(std::string_view bytes);

// The list's top value, or a Refusal "not an XML property list: ..." with
// the line, or "not a binary property list: ..." with the byte offset in
// the message, as for every input over the reader limits.
Value ReadPlist(std::string_view bytes);
Value ReadXmlPlist(std::string_view text);
Value ReadBinaryPlist(std::string_view bytes);
