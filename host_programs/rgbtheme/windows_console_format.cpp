// The Windows console's colors as a registry file: "ColorTable00" ..
// "ColorTable15" under [HKEY_CURRENT_USER\Console], DWORDs 0x00BBGGRR in
// the PC's order of text colors (1 blue, 4 red, 6 brown), the console's own.
#include <charconv>
#include <cstdio>

#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/formats.h"
#include "host_programs/rgbtheme/registry_file.h"
#include "platform/host/ansi_colors.h"

namespace {

// The name of the value that holds ANSI color n.
const char* const TableNames[16] = {
    "ColorTable00", "ColorTable04", "ColorTable02", "ColorTable06", "ColorTable01", "ColorTable05",
    "ColorTable03", "ColorTable07", "ColorTable08", "ColorTable12", "ColorTable10", "ColorTable14",
    "ColorTable09", "ColorTable13", "ColorTable11", "ColorTable15",
};

std::optional<Rgb> DwordColor(std::string_view value) {
    const std::string_view prefix = "dword:";
    if (value.substr(0, prefix.size()) != prefix || value.size() != prefix.size() + 8) return std::nullopt;
    value.remove_prefix(prefix.size());
    unsigned long dword = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), dword, 16);
    if (error != std::errc() || end != value.data() + value.size() || dword > 0xFFFFFF) return std::nullopt;
    return Rgb{static_cast<uint8_t>(dword), static_cast<uint8_t>(dword >> 8), static_cast<uint8_t>(dword >> 16)};
}

}  // namespace

Theme ReadWindowsConsole(const std::string& bytes) {
    std::string text = bytes;
    FoundColors found;
    for (const RegistryValue& value : RegistryValues(text)) {
        for (int n = 0; n < 16; ++n) {
            if (value.name != TableNames[n]) continue;
            auto color = DwordColor(value.value);
            if (!color)
                throw Refusal{value.name + " is not a color \"dword:00bbggrr\": " + Quoted(value.value),
                              value.line};
            found.ansi[n] = color;
        }
    }
    return Completed(found, TableNames);
}

std::string WriteWindowsConsole(const Theme& theme) {
    std::string out = std::string(RegistryHeader) + "\r\n\r\n";
    out += "; " + theme.name + ": the colors of every new console window; load with regedit\r\n";
    out += "[HKEY_CURRENT_USER\\Console]\r\n";
    for (int color = 0; color < 16; ++color) {
        const Rgb& rgb = theme.ansi[PcToAnsi[color]];
        char name[16];
        (void)std::snprintf(name, sizeof name, "ColorTable%02d", color);
        out += "\"" + std::string(name) + "\"=" +
               RegistryDword(static_cast<unsigned long>(rgb.blue) << 16 | rgb.green << 8 | rgb.red) + "\r\n";
    }
    // Light gray text on black, the colors the table's 7 and 0 are for.
    out += "\"ScreenColors\"=" + RegistryDword(0x07) + "\r\n";
    return out;
}
