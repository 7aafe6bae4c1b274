#include "toolkit/text_ops.h"

Text RepeatChar(uint8_t character, uint8_t count) {
    Text text;
    text.length = count;
    for (uint8_t i = 0; i < count; ++i) text.chars[i] = static_cast<char>(character);
    return text;
}

Text PadRight(const Text& text, uint8_t length) {
    Text padded = text;
    while (padded.length < length) padded.chars[padded.length++] = ' ';
    return padded;
}

Text CenterFill(const Text& text, uint8_t fill, uint8_t width) {
    if (text.length >= width) return text;
    Text line = RepeatChar(fill, static_cast<uint8_t>((width - text.length) / 2));
    Append(line, text);
    while (line.length < width) line.chars[line.length++] = static_cast<char>(fill);
    return line;
}

Text NumberText(int32_t number) {
    // Digits are collected backwards; the magnitude is kept unsigned so that
    // the most negative number has one too.
    uint32_t magnitude = number < 0 ? 0u - static_cast<uint32_t>(number) : static_cast<uint32_t>(number);
    char digits[10];
    uint8_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    Text text;
    text.length = 0;
    if (number < 0) AppendChar(text, '-');
    while (count > 0) AppendChar(text, digits[--count]);
    return text;
}

Text FileNamePart(const Text& path) {
    uint8_t start = 0;
    for (uint8_t i = 0; i < path.length; ++i) {
        char c = path.chars[i];
        if (c == ':' || c == '\\' || c == '/') start = static_cast<uint8_t>(i + 1);
    }
    const uint8_t longest = 64;
    Text name;
    name.length = 0;
    for (uint8_t i = start; i < path.length && name.length < longest; ++i)
        AppendChar(name, path.chars[i]);
    return name;
}
