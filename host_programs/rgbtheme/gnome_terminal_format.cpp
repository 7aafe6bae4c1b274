// A GNOME Terminal profile as "dconf load" takes it: the keys of one
// profile in the [/] section, for loading under a new profile's path. The
// path's name is made from the scheme, so that the same scheme exported
// twice is the same profile.
#include <cstdint>
#include <cstdio>

#include "host_programs/rgbtheme/formats.h"

namespace {

std::string RgbText(const Rgb& color) {
    return "'rgb(" + std::to_string(color.red) + "," + std::to_string(color.green) + "," +
           std::to_string(color.blue) + ")'";
}

// A GVariant string: the name between single quotes, with a quote or
// backslash in it escaped.
std::string VariantString(const std::string& name) {
    std::string text = "'";
    for (char c : name) {
        if (c == '\'' || c == '\\') text += '\\';
        text += c;
    }
    return text + "'";
}

// A UUID (version 4 in form) from FNV-1a hashes of the name and colors.
std::string ProfileId(const Theme& theme) {
    uint64_t halves[2] = {0xcbf29ce484222325ULL, 0x84222325cbf29ce4ULL};
    auto mix = [&](uint8_t byte) {
        for (uint64_t& half : halves) half = (half ^ byte) * 0x100000001b3ULL;
    };
    for (char c : theme.name) mix(static_cast<uint8_t>(c));
    for (const Rgb& color : theme.ansi) {
        mix(color.red);
        mix(color.green);
        mix(color.blue);
    }
    halves[0] = (halves[0] & ~0xF000ULL) | 0x4000ULL;
    halves[1] = (halves[1] & ~(3ULL << 62)) | 2ULL << 62;
    char id[40];
    (void)std::snprintf(id, sizeof id, "%08llx-%04llx-%04llx-%04llx-%012llx",
                        static_cast<unsigned long long>(halves[0] >> 32),
                        static_cast<unsigned long long>(halves[0] >> 16 & 0xFFFF),
                        static_cast<unsigned long long>(halves[0] & 0xFFFF),
                        static_cast<unsigned long long>(halves[1] >> 48),
                        static_cast<unsigned long long>(halves[1] & 0xFFFFFFFFFFFFULL));
    return id;
}

}  // namespace

std::string WriteGnomeTerminal(const Theme& theme) {
    const std::string id = ProfileId(theme);
    const std::string profiles = "/org/gnome/terminal/legacy/profiles:/";
    std::string out = "# " + theme.name + ": a new GNOME Terminal profile. Load it, then add it to the list:\n";
    out += "#   dconf load " + profiles + ":" + id + "/ < FILE\n";
    out += "#   and add '" + id + "' to the list in " + profiles + "list\n";
    out += "[/]\n";
    out += "visible-name=" + VariantString(theme.name) + "\n";
    out += "use-theme-colors=false\n";
    out += "foreground-color=" + RgbText(theme.ansi[7]) + "\n";
    out += "background-color=" + RgbText(theme.ansi[0]) + "\n";
    out += "palette=[";
    for (int n = 0; n < 16; ++n) out += (n > 0 ? ", " : "") + RgbText(theme.ansi[n]);
    out += "]\n";
    return out;
}
