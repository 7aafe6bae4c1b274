#include "tests/support/scripted_keys.h"

#include <stdio.h>
#include <stdlib.h>

#include <deque>
#include <utility>

#include "base/key_codes.h"
#include "platform/frame.h"
#include "platform/keyboard.h"

namespace {
std::deque<uint16_t> queue;
std::function<void()> observer;
int readsPastEnd = 0;
bool framed = false;
size_t readsWithoutFrame = 0;
const int ReadsPastEndLimit = 100;

// US-layout scan codes of the printable characters 20h..7Eh.
const uint8_t ScanCodes[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,
};
}  // namespace

void ScriptKeys(std::initializer_list<uint16_t> codes) {
    queue.assign(codes.begin(), codes.end());
    readsPastEnd = 0;
    framed = false;
    readsWithoutFrame = 0;
}

void ScriptKey(uint16_t code) { queue.push_back(code); }

void ScriptTypedText(const char* text) {
    for (; *text != '\0'; ++text) {
        const uint8_t c = static_cast<uint8_t>(*text);
        const uint8_t scan = c >= 0x20 && c < 0x7F ? ScanCodes[c - 0x20] : 0;
        queue.push_back(static_cast<uint16_t>(scan << 8 | c));
    }
}

size_t ScriptedKeysLeft() { return queue.size(); }

void WhenKeyRead(std::function<void()> look) { observer = std::move(look); }

bool ScriptRanOut() { return readsPastEnd > 0; }

size_t KeyReadsWithoutFrame() { return readsWithoutFrame; }

void PresentFrame() { framed = true; }

uint16_t ReadKey() {
    if (!framed) ++readsWithoutFrame;
    framed = false;
    if (observer) observer();
    if (queue.empty()) {
        if (readsPastEnd++ == 0) (void)fputs("scripted keys: ReadKey called after the last key; Esc given\n", stderr);
        if (readsPastEnd > ReadsPastEndLimit) {
            (void)fputs("scripted keys: the program under test does not stop reading keys\n", stderr);
            abort();
        }
        return EscKey;
    }
    const uint16_t code = queue.front();
    queue.pop_front();
    return code;
}
