#include "platform/keyboard.h"

#include "base/key_codes.h"
#include "platform/host/key_decoder.h"
#include "platform/host/key_wait.h"
#include "platform/host/terminal.h"

namespace {
// Long enough for a sequence's bytes to arrive together, short enough that
// Esc answers at once.
const int EscapeDelayMilliseconds = 30;

// Room for the longest attributes answer, which is skipped whole.
uint8_t pending[64];
uint8_t pendingCount = 0;
// A terminal's answer being skipped, however long.
Skip skipping = Skip::None;

void Consume(uint8_t count) {
    for (uint8_t i = count; i < pendingCount; ++i) pending[i - count] = pending[i];
    pendingCount = static_cast<uint8_t>(pendingCount - count);
}
}  // namespace

bool KeyArrivesWithin(int milliseconds) { return pendingCount > 0 || TerminalByteWithin(milliseconds); }

uint16_t ReadKey() {
    bool finalBytes = false;
    for (;;) {
        if (skipping != Skip::None && pendingCount > 0) {
            const uint8_t used = SkippedBytes(skipping, pending, pendingCount);
            Consume(used);
            if (used > 0) continue;
        }
        if (skipping == Skip::None && pendingCount > 0) {
            uint8_t terminalCount;
            const KeySequence* terminalSequences = TerminalKeySequences(terminalCount);
            const DecodedKey key =
                DecodeKey(pending, pendingCount, finalBytes || pendingCount == sizeof pending,
                          terminalSequences, terminalCount);
            if (key.status != DecodeStatus::NeedMore) {
                Consume(key.used);
                finalBytes = false;
                skipping = key.skip;
                // While the terminal is too small to show the screen, a
                // key would act unseen: only Esc does.
                if (key.status == DecodeStatus::Key && (key.code == EscKey || !TerminalTooSmall()))
                    return key.code;
                continue;
            }
        }
        const int byte =
            ReadTerminalByte(pendingCount == 0 && skipping == Skip::None ? -1 : EscapeDelayMilliseconds);
        // A new size or a return from a stop: the terminal is drawn anew
        // by the terminal's own events, not the program's.
        if (byte == TerminalResized) {
            PresentScreen();
        } else if (byte == TerminalClosed) {
            if (pendingCount == 0) return EscKey;
            finalBytes = true;
        } else if (byte == TerminalTimeout) {
            // An answer comes in one burst: a pause ends what was skipped.
            finalBytes = skipping == Skip::None;
            skipping = Skip::None;
        } else {
            pending[pendingCount++] = static_cast<uint8_t>(byte);
        }
    }
}
