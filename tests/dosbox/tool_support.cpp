#include "tests/dosbox/tool_support.h"

#include "platform/dos/interrupt.h"
#include "platform/dos_files.h"

namespace {

// Finds word `index`: its first character and the one after it.
bool FindWord(const Text& tail, uint8_t index, uint8_t& begin, uint8_t& end) {
    uint8_t i = 0;
    for (;;) {
        while (i < tail.length && static_cast<uint8_t>(tail.chars[i]) <= ' ') ++i;
        if (i == tail.length) return false;
        begin = i;
        while (i < tail.length && static_cast<uint8_t>(tail.chars[i]) > ' ') ++i;
        end = i;
        if (index-- == 0) return true;
    }
}

}  // namespace

void ReadTail(Text& tail) {
    uint8_t length = PeekFarByte(CodeSegment(), 0x80);
    tail.length = length > 127 ? 127 : length;
    for (uint8_t i = 0; i < tail.length; ++i)
        tail.chars[i] = static_cast<char>(PeekFarByte(CodeSegment(), static_cast<uint16_t>(0x81 + i)));
}

void ToAsciiz(const Text& text, AsciizName& name) {
    for (uint8_t i = 0; i < text.length; ++i) name.chars[i] = text.chars[i];
    name.chars[text.length] = '\0';
}

bool TailWord(const Text& tail, uint8_t index, Text& word) {
    word.length = 0;
    uint8_t begin, end;
    if (!FindWord(tail, index, begin, end)) return false;
    for (uint8_t i = begin; i < end; ++i) AppendChar(word, tail.chars[i]);
    return true;
}

void TailAfterWord(const Text& tail, uint8_t index, Text& rest) {
    rest.length = 0;
    uint8_t begin, end;
    if (!FindWord(tail, index, begin, end)) return;
    for (uint8_t i = end; i < tail.length; ++i) AppendChar(rest, tail.chars[i]);
}

void AppendDecimal(Text& text, uint16_t value) {
    char digits[5];
    uint8_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value = static_cast<uint16_t>(value / 10);
    } while (value != 0);
    while (count != 0) AppendChar(text, digits[--count]);
}

uint8_t WriteWholeFile(const Text& name, const void* bytes, uint16_t count) {
    FileHandle handle;
    uint8_t error = DosCreate(name, handle);
    if (error != 0) return error;
    uint16_t done;
    error = DosWrite(handle, bytes, count, done);
    uint8_t closed = DosClose(handle);
    if (error == 0 && done != count) error = 101;
    return error != 0 ? error : closed;
}
