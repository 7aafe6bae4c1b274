#include "host_programs/rgbtheme/color_text.h"

#include <charconv>

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

namespace {

// Two hex digits at the start of text.
std::optional<uint8_t> ParsedByte(std::string_view text) {
    if (text.size() < 2) return std::nullopt;
    int high = HexDigitValue(text[0]), low = HexDigitValue(text[1]);
    if (high < 0 || low < 0) return std::nullopt;
    return static_cast<uint8_t>(high << 4 | low);
}

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

}  // namespace

std::optional<Rgb> ParseBareHex(std::string_view text) {
    if (text.size() != 6) return std::nullopt;
    auto r = ParsedByte(text), g = ParsedByte(text.substr(2)), b = ParsedByte(text.substr(4));
    if (!r || !g || !b) return std::nullopt;
    return Rgb{*r, *g, *b};
}

std::optional<Rgb> ParseColor(std::string_view text) {
    if (StartsWith(text, "#")) return ParseBareHex(text.substr(1));
    if (StartsWith(text, "0x")) return ParseBareHex(text.substr(2));
    if (StartsWith(text, "rgb:") && text.size() == 12 && text[6] == '/' && text[9] == '/') {
        auto r = ParsedByte(text.substr(4)), g = ParsedByte(text.substr(7)), b = ParsedByte(text.substr(10));
        if (r && g && b) return Rgb{*r, *g, *b};
    }
    return std::nullopt;
}

std::optional<Rgb> ParseDecimalTriple(std::string_view text) {
    uint8_t beams[3];
    for (int beam = 0; beam < 3; ++beam) {
        if (beam > 0) {
            if (text.empty() || text[0] != ',') return std::nullopt;
            text.remove_prefix(1);
        }
        text = Trimmed(text);
        unsigned value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || value > 255) return std::nullopt;
        beams[beam] = static_cast<uint8_t>(value);
        text = Trimmed(text.substr(static_cast<size_t>(end - text.data())));
    }
    if (!text.empty()) return std::nullopt;
    return Rgb{beams[0], beams[1], beams[2]};
}

std::string DecimalTriple(const Rgb& color) {
    return std::to_string(color.red) + "," + std::to_string(color.green) + "," +
           std::to_string(color.blue);
}

std::string HexByte(uint8_t value) {
    const char* const digits = "0123456789abcdef";
    return {digits[value >> 4], digits[value & 0x0F]};
}

std::string HexColor(const Rgb& color, const char* prefix) {
    return prefix + HexByte(color.red) + HexByte(color.green) + HexByte(color.blue);
}

bool IsDarkColor(const Rgb& color) {
    return color.red * 299 + color.green * 587 + color.blue * 114 < 128000;
}

std::string_view Trimmed(std::string_view text) {
    size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string_view::npos) return {};
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(start, end - start + 1);
}

std::string Quoted(std::string_view text) {
    const size_t longest = 40;
    return "\"" + std::string(text.substr(0, longest)) + (text.size() > longest ? "...\"" : "\"");
}

size_t Utf8Length(std::string_view text, size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length <= 1) return length;
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
    const unsigned char next = static_cast<unsigned char>(text[at + 1]);
    if ((lead == 0xE0 && next < 0xA0) || (lead == 0xED && next >= 0xA0) ||
        (lead == 0xF0 && next < 0x90) || (lead == 0xF4 && next >= 0x90))
        return 0;
    return length;
}

std::string Printable(std::string_view text) {
    std::string shown;
    for (size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        const size_t length = Utf8Length(text, at);
        const bool control = c < 0x20 || c == 0x7F || (length == 0 && c < 0xA0) ||
                             (length == 2 && c == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0);
        if (control)
            shown += '?';
        else
            shown.append(text.substr(at, length > 0 ? length : 1));
        at += length > 0 ? length : 1;
    }
    return shown;
}

std::string JsonQuoted(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            quoted += "\\u00" + HexByte(static_cast<uint8_t>(c));
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}
