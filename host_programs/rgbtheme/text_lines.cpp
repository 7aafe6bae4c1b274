#include "host_programs/rgbtheme/text_lines.h"

#include <algorithm>

#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/theme.h"

std::vector<NumberedLine> LinesOf(const std::string& text) {
    if (text.find('\0') != std::string::npos) throw Refusal{"holds a NUL byte: not a text file"};
    std::vector<NumberedLine> lines;
    lines.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::string_view rest(text);
    for (int number = 1; !rest.empty(); ++number) {
        size_t end = rest.find('\n');
        lines.push_back({number, Trimmed(rest.substr(0, end))});
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return lines;
}

bool SplitAt(std::string_view text, char separator, std::string_view& name,
             std::string_view& value) {
    size_t at = separator == ' ' ? text.find_first_of(" \t") : text.find(separator);
    if (at == std::string_view::npos) return false;
    name = Trimmed(text.substr(0, at));
    value = Trimmed(text.substr(at + 1));
    return true;
}

std::string FromUtf16(const std::string& bytes) {
    if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xFE)
        return bytes;
    if (bytes.size() % 2 != 0) throw Refusal{"UTF-16 text of an odd number of bytes"};
    std::string text;
    text.reserve(bytes.size() / 2);
    for (size_t at = 2; at < bytes.size(); at += 2) {
        const unsigned unit = static_cast<unsigned char>(bytes[at]) |
                              static_cast<unsigned char>(bytes[at + 1]) << 8;
        if (unit == 0) throw Refusal{"holds a NUL character: not a text file"};
        text += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return text;
}
