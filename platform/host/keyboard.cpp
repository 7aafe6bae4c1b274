#include "platform/keyboard.h"

#include "base/key_codes.h"
#include "platform/host/key_decoder.h"
#include "platform/host/key_wait.h"
#include "platform/host/terminal.h"

namespace {
// Long enough for a sequence's bytes to arrive together, short enough that
// Esc answers at once.
const int EscapeDelayMilliseconds = 30;

uint8_t pending[16];
uint8_t pendingCount = 0;

void Consume(uint8_t count) {
    for (uint8_t i = count; i < pendingCount; ++i) pending[i - count] = pending[i];
    pendingCount = static_cast<uint8_t>(pendingCount - count);
}
}  // namespace

bool KeyArrivesWithin(int milliseconds) { return pendingCount > 0 || TerminalByteWithin(milliseconds); }

uint16_t ReadKey() {
    bool finalBytes = false;
    for (;;) {
        if (pendingCount > 0) {
            uint8_t terminalCount;
            const KeySequence* terminalSequences = TerminalKeySequences(terminalCount);
            const DecodedKey key =
                DecodeKey(pending, pendingCount, finalBytes || pendingCount == sizeof pending,
                          terminalSequences, terminalCount);
            if (key.status != DecodeStatus::NeedMore) {
                Consume(key.used);
                finalBytes = false;
                // While the terminal is too small to show the screen, a
                // key would act unseen: only Esc does.
                if (key.status == DecodeStatus::Key && (key.code == EscKey || !TerminalTooSmall()))
                    return key.code;
                continue;
            }
        }
        const int byte = ReadTerminalByte(pendingCount == 0 ? -1 : EscapeDelayMilliseconds);
        // A new size or a return from a stop: the terminal is drawn anew
        // by the terminal's own events, not the program's.
        if (byte == TerminalResized) {
            PresentScreen();
        } else if (byte == TerminalClosed) {
            if (pendingCount == 0) return EscKey;
            finalBytes = true;
        } else if (byte == TerminalTimeout) {
            finalBytes = true;
        } else {
            pending[pendingCount++] = static_cast<uint8_t>(byte);
        }
    }
}
