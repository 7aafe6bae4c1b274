// Windows registry files (.reg) as regedit writes and imports them: a
// first line naming the editor's version, [KEY] lines, and "Name"=value
// lines. regedit writes UTF-16 with a byte-order mark; plain text is read
// too, as people write them by hand.
#pragma once
#include <string>
#include <string_view>
#include <vector>

struct RegistryValue {
    int line;
    std::string key;         // the [KEY] it is under
    std::string name;        // without its quotes
    std::string_view value;  // as it stands after the "="
};

// The values of a registry file, or a Refusal for a file that is not one.
// The text they point into lives in text, which may be rewritten (from
// UTF-16).
std::vector<RegistryValue> RegistryValues(std::string& text);
// The first line of what this program writes.
extern const char* const RegistryHeader;
// A DWORD value as regedit writes it: "dword:" and eight hex digits.
std::string RegistryDword(unsigned long value);
