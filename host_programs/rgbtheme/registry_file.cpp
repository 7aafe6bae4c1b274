#include "host_programs/rgbtheme/registry_file.h"

#include <cstdio>

#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/text_lines.h"
#include "host_programs/rgbtheme/theme.h"

const char* const RegistryHeader = "Windows Registry Editor Version 5.00";

std::vector<RegistryValue> RegistryValues(std::string& text) {
    text = FromUtf16(text);
    std::vector<NumberedLine> lines = LinesOf(text);
    if (lines.empty() || (lines[0].text != RegistryHeader && lines[0].text != "REGEDIT4"))
        throw Refusal{std::string("not a registry file: its first line is not \"") +
                          RegistryHeader + "\"",
                      1};
    std::vector<RegistryValue> values;
    std::string key;
    for (const NumberedLine& line : lines) {
        if (line.number == 1 || line.text.empty() || line.text[0] == ';') continue;
        if (line.text[0] == '[') {
            if (line.text.back() != ']') throw Refusal{"a key line without its \"]\"", line.number};
            key = std::string(line.text.substr(1, line.text.size() - 2));
            continue;
        }
        if (line.text[0] != '"') continue;
        const size_t close = line.text.find('"', 1);
        std::string_view rest = close == std::string_view::npos ? std::string_view()
                                                                : Trimmed(line.text.substr(close + 1));
        if (rest.empty() || rest[0] != '=')
            throw Refusal{"a value line is \"Name\"=value", line.number};
        values.push_back({line.number, key, std::string(line.text.substr(1, close - 1)),
                          Trimmed(rest.substr(1))});
    }
    return values;
}

std::string RegistryDword(unsigned long value) {
    char digits[16];
    (void)std::snprintf(digits, sizeof digits, "%08lx", value);
    return std::string("dword:") + digits;
}
