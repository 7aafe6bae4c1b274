// A PuTTY session's colors as a registry file: "Colour0" .. "Colour21" as
// "r,g,b" strings, in PuTTY's own order (default foreground and its bold,
// default background and its bold, cursor text and cursor, then each ANSI
// color followed by its bold, that is bright, form).
#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/formats.h"
#include "host_programs/rgbtheme/registry_file.h"

namespace {

const int ColourCount = 22;

// The ANSI color behind each of PuTTY's colours.
const int ColourAnsi[ColourCount] = {7, 15, 0, 8, 0, 7, 0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15};

// The name of the colour that holds ANSI color n.
const char* const ColourNames[16] = {
    "Colour6",  "Colour8",  "Colour10", "Colour12", "Colour14", "Colour16", "Colour18", "Colour20",
    "Colour7",  "Colour9",  "Colour11", "Colour13", "Colour15", "Colour17", "Colour19", "Colour21",
};

// The session name as PuTTY keeps it in the registry: anything but
// letters, digits and "-_." as %XX.
std::string SessionKey(const std::string& name) {
    std::string key;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.';
        key += plain ? std::string(1, c) : "%" + HexByte(static_cast<uint8_t>(c));
    }
    return key;
}

}  // namespace

Theme ReadPutty(const std::string& bytes) {
    std::string text = bytes;
    FoundColors found;
    const std::string* session = nullptr;
    for (const RegistryValue& value : RegistryValues(text)) {
        for (int n = 0; n < 16; ++n) {
            if (value.name != ColourNames[n]) continue;
            if (session != nullptr && *session != value.key)
                throw Refusal{"colors of two sessions; keep one: [" + value.key + "]", value.line};
            session = &value.key;
            std::string_view quoted = value.value;
            auto color = quoted.size() >= 2 && quoted.front() == '"' && quoted.back() == '"'
                             ? ParseDecimalTriple(quoted.substr(1, quoted.size() - 2))
                             : std::nullopt;
            if (!color)
                throw Refusal{value.name + " is not a color \"r,g,b\": " + Quoted(quoted), value.line};
            found.ansi[n] = color;
        }
    }
    return Completed(found, ColourNames);
}

std::string WritePutty(const Theme& theme) {
    std::string out = std::string(RegistryHeader) + "\r\n\r\n";
    out += "; " + theme.name + ": the colors of the PuTTY session \"" + theme.name +
           "\"; load with regedit, then open the session\r\n";
    out += "[HKEY_CURRENT_USER\\Software\\SimonTatham\\PuTTY\\Sessions\\" + SessionKey(theme.name) + "]\r\n";
    for (int colour = 0; colour < ColourCount; ++colour)
        out += "\"Colour" + std::to_string(colour) + "\"=\"" + DecimalTriple(theme.ansi[ColourAnsi[colour]]) + "\"\r\n";
    return out;
}
