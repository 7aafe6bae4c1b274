#include "platform/host/key_decoder.h"

#include "base/key_codes.h"

namespace {
const uint8_t Esc = 0x1B;

// The BIOS code of each byte a terminal sends for a key of the main
// keyboard: the character with its US-layout scan code, control
// characters as Ctrl and the letter, DEL as Backspace, LF as Enter.
// + and - are the gray keys: under NumLock the keypad sends them as plain
// characters, and many keyboards have no keypad at all.
const uint16_t ByteCodes[128] = {
    0x0300, 0x1E01, 0x3002, 0x2E03, 0x2004, 0x1205, 0x2106, 0x2207,
    BackspaceKey, TabKey, EnterKey, 0x250B, 0x260C, EnterKey, 0x310E, 0x180F,
    0x1910, 0x1011, 0x1312, 0x1F13, 0x1414, 0x1615, 0x2F16, 0x1117,
    0x2D18, 0x1519, 0x2C1A, EscKey, 0x2B1C, 0x1B1D, 0x071E, 0x0C1F,
    SpaceKey, 0x0221, 0x2822, 0x0423, 0x0524, 0x0625, 0x0826, 0x2827,
    0x0A28, 0x0B29, 0x092A, GrayPlusKey, 0x332C, GrayMinusKey, 0x342E, 0x352F,
    0x0B30, 0x0231, 0x0332, 0x0433, 0x0534, 0x0635, 0x0736, 0x0837,
    0x0938, 0x0A39, 0x273A, 0x273B, 0x333C, 0x0D3D, 0x343E, 0x353F,
    0x0340, 0x1E41, 0x3042, 0x2E43, 0x2044, 0x1245, 0x2146, 0x2247,
    0x2348, 0x1749, 0x244A, 0x254B, 0x264C, 0x324D, 0x314E, 0x184F,
    0x1950, 0x1051, 0x1352, 0x1F53, 0x1454, 0x1655, 0x2F56, 0x1157,
    0x2D58, 0x1559, 0x2C5A, 0x1A5B, 0x2B5C, 0x1B5D, 0x075E, 0x0C5F,
    0x2960, 0x1E61, 0x3062, 0x2E63, 0x2064, 0x1265, 0x2166, 0x2267,
    0x2368, 0x1769, 0x246A, 0x256B, 0x266C, 0x326D, 0x316E, 0x186F,
    0x1970, 0x1071, 0x1372, 0x1F73, 0x1474, 0x1675, 0x2F76, 0x1177,
    0x2D78, 0x1579, 0x2C7A, 0x1A7B, 0x2B7C, 0x1B7D, 0x297E, BackspaceKey,
};

// Cursor and function keys as xterm-likes, the linux console and tmux send
// them, in normal and application mode, and the keypad in application mode.
const KeySequence BuiltInSequences[] = {
    {"\x1B[A", UpKey}, {"\x1BOA", UpKey}, {"\x1B[B", DownKey}, {"\x1BOB", DownKey},
    {"\x1B[C", RightKey}, {"\x1BOC", RightKey}, {"\x1B[D", LeftKey}, {"\x1BOD", LeftKey},
    {"\x1B[H", HomeKey}, {"\x1BOH", HomeKey}, {"\x1B[1~", HomeKey}, {"\x1B[7~", HomeKey},
    {"\x1B[F", EndKey}, {"\x1BOF", EndKey}, {"\x1B[4~", EndKey}, {"\x1B[8~", EndKey},
    {"\x1B[2~", InsertKey}, {"\x1B[3~", DeleteKey}, {"\x1B[5~", PageUpKey}, {"\x1B[6~", PageDownKey},
    {"\x1B[Z", ShiftTabKey},
    {"\x1BOP", F1Key}, {"\x1B[11~", F1Key}, {"\x1B[[A", F1Key},
    {"\x1BOQ", F2Key}, {"\x1B[12~", F2Key}, {"\x1B[[B", F2Key},
    {"\x1BOR", F3Key}, {"\x1B[13~", F3Key}, {"\x1B[[C", F3Key},
    {"\x1BOS", F4Key}, {"\x1B[14~", F4Key}, {"\x1B[[D", F4Key},
    {"\x1B[15~", F5Key}, {"\x1B[[E", F5Key}, {"\x1B[17~", F6Key}, {"\x1B[18~", F7Key},
    {"\x1B[19~", F8Key}, {"\x1B[20~", F9Key}, {"\x1B[21~", F10Key},
    {"\x1BOk", GrayPlusKey}, {"\x1BOl", GrayPlusKey}, {"\x1BOm", GrayMinusKey}, {"\x1BOj", 0x372A},
    {"\x1BOo", 0x352F}, {"\x1BOM", EnterKey}, {"\x1BOn", 0x532E},
    {"\x1BOp", 0x5230}, {"\x1BOq", 0x4F31}, {"\x1BOr", 0x5032}, {"\x1BOs", 0x5133},
    {"\x1BOt", 0x4B34}, {"\x1BOu", 0x4C35}, {"\x1BOv", 0x4D36}, {"\x1BOw", 0x4737},
    {"\x1BOx", 0x4838}, {"\x1BOy", 0x4939},
};
const uint8_t BuiltInCount = sizeof BuiltInSequences / sizeof BuiltInSequences[0];

enum class Match : uint8_t { None, Prefix, Whole };

// Whole: the sequence is at the start of bytes. Prefix: bytes are all a
// start of the sequence.
Match Compare(const char* sequence, const uint8_t* bytes, uint8_t count, uint8_t& length) {
    length = 0;
    while (sequence[length] != '\0') {
        if (length == count) return Match::Prefix;
        if (static_cast<uint8_t>(sequence[length]) != bytes[length]) return Match::None;
        ++length;
    }
    return Match::Whole;
}

struct Search {
    bool prefix;
    uint8_t length;
    uint16_t code;
};

void SearchTable(const KeySequence* table, uint8_t size, const uint8_t* bytes, uint8_t count,
                 Search& found) {
    for (uint8_t i = 0; i < size; ++i) {
        uint8_t length;
        Match match = Compare(table[i].bytes, bytes, count, length);
        if (match == Match::Prefix) found.prefix = true;
        if (match == Match::Whole && length > found.length) {
            found.length = length;
            found.code = table[i].code;
        }
    }
}

// The length of an escape sequence no table knows (CSI parameters and a
// final byte, or SS3 and one byte); 0 while it is not complete.
uint8_t UnknownSequenceLength(const uint8_t* bytes, uint8_t count) {
    if (bytes[1] == 'O') return count >= 3 ? 3 : 0;
    for (uint8_t i = 2; i < count; ++i)
        if (bytes[i] >= 0x40 && bytes[i] <= 0x7E) return static_cast<uint8_t>(i + 1);
    return 0;
}

DecodedKey Result(DecodeStatus status, uint16_t code, uint8_t used, Skip skip = Skip::None) {
    DecodedKey key = {status, code, used, skip};
    return key;
}

// The introducers of the control strings, after ESC.
bool OpensString(uint8_t byte) {
    return byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X';
}
}  // namespace

DecodedKey DecodeKey(const uint8_t* bytes, uint8_t count, bool finalBytes,
                     const KeySequence* terminalSequences, uint8_t terminalCount) {
    if (count == 0) return Result(DecodeStatus::NeedMore, 0, 0);
    if (count >= 2 && bytes[0] == Esc && OpensString(bytes[1]))
        return Result(DecodeStatus::Opened, 0, 2, Skip::ControlString);
    if (bytes[0] != Esc) {
        if (bytes[0] >= 0x80) return Result(DecodeStatus::Skipped, 0, 1);
        return Result(DecodeStatus::Key, ByteCodes[bytes[0]], 1);
    }
    Search terminal = {false, 0, 0};
    SearchTable(terminalSequences, terminalCount, bytes, count, terminal);
    Search found = {false, 0, 0};
    SearchTable(BuiltInSequences, BuiltInCount, bytes, count, found);
    if ((terminal.prefix || found.prefix) && !finalBytes) return Result(DecodeStatus::NeedMore, 0, 0);
    if (terminal.length > 0) found = terminal;
    if (found.length > 0) return Result(DecodeStatus::Key, found.code, found.length);
    if (count >= 2 && (bytes[1] == '[' || bytes[1] == 'O')) {
        uint8_t length = UnknownSequenceLength(bytes, count);
        if (length > 0) return Result(DecodeStatus::Skipped, 0, length);
        if (!finalBytes) return Result(DecodeStatus::NeedMore, 0, 0);
        return Result(DecodeStatus::Skipped, 0, count);
    }
    if (count == 1 && !finalBytes) return Result(DecodeStatus::NeedMore, 0, 0);
    return Result(DecodeStatus::Key, EscKey, 1);
}

uint8_t SkippedBytes(Skip& skip, const uint8_t* bytes, uint8_t count) {
    for (uint8_t i = 0; i < count; ++i) {
        const uint8_t byte = bytes[i];
        if (byte == 0x07) {
            skip = Skip::None;
            return static_cast<uint8_t>(i + 1);
        }
        if (byte != Esc) continue;
        if (i + 1 == count) return i;
        skip = Skip::None;
        // ESC \ ends the string; an ESC before anything else starts what follows.
        return static_cast<uint8_t>(bytes[i + 1] == '\\' ? i + 2 : i);
    }
    return count;
}
