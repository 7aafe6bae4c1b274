#include "platform/host/key_decoder.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "base/key_codes.h"

namespace {
DecodedKey Decode(const std::string& bytes, bool finalBytes = false, const KeySequence* terminal = nullptr,
                  uint8_t terminalCount = 0) {
    return DecodeKey(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint8_t>(bytes.size()),
                     finalBytes, terminal, terminalCount);
}

TEST(KeyDecoder, TerminalSequencesGiveBiosCodes) {
    struct Case {
        const char* bytes;
        uint16_t code;
    } const cases[] = {
        {"\x1BOk", GrayPlusKey}, {"\x1BOm", GrayMinusKey}, {"+", GrayPlusKey}, {"-", GrayMinusKey},
        {"\x1B[A", UpKey}, {"\x1BOA", UpKey}, {"\x1B[B", DownKey}, {"\x1B[C", RightKey},
        {"\x1B[D", LeftKey}, {"\x1BOD", LeftKey}, {"\x1B[H", HomeKey}, {"\x1B[1~", HomeKey},
        {"\x1B[F", EndKey}, {"\x1B[4~", EndKey}, {"\x1B[5~", PageUpKey}, {"\x1B[6~", PageDownKey},
        {"\x1B[3~", DeleteKey}, {"\x1BOP", F1Key}, {"\x1BOQ", F2Key}, {"\x1BOR", F3Key}, {"\x1BOS", F4Key},
        {"\x1B[15~", F5Key}, {"\x1B[[E", F5Key}, {"\x1B[21~", F10Key}, {"\x1B[12~", F2Key},
        {"\x1B[13~", F3Key}, {"\r", EnterKey}, {"\n", EnterKey}, {"\x7F", BackspaceKey},
        {"\b", BackspaceKey}, {"\t", TabKey}, {"\x03", 0x2E03}, {" ", SpaceKey}, {"a", 0x1E61},
        {"A", 0x1E41}, {"z", 0x2C7A}, {"0", 0x0B30}, {"9", 0x0A39}, {".", 0x342E}, {"*", 0x092A},
        {"\\", 0x2B5C}, {"~", 0x297E}, {":", 0x273A}, {"?", 0x353F},
    };
    for (const Case& c : cases) {
        const DecodedKey key = Decode(c.bytes);
        EXPECT_EQ(key.status, DecodeStatus::Key) << c.bytes + 1;
        EXPECT_EQ(key.code, c.code) << std::hex << c.code;
        EXPECT_EQ(key.used, strlen(c.bytes)) << std::hex << c.code;
    }
}

TEST(KeyDecoder, LoneEscWaitsForTheDelayThenIsEsc) {
    EXPECT_EQ(Decode("\x1B").status, DecodeStatus::NeedMore);
    const DecodedKey esc = Decode("\x1B", true);
    EXPECT_EQ(esc.status, DecodeStatus::Key);
    EXPECT_EQ(esc.code, EscKey);
    EXPECT_EQ(esc.used, 1);
}

TEST(KeyDecoder, IncompleteSequencesAskForMore) {
    for (const char* bytes : {"\x1B[", "\x1BO", "\x1B[1", "\x1B[2", "\x1B[["})
        EXPECT_EQ(Decode(bytes).status, DecodeStatus::NeedMore) << bytes + 1;
}

TEST(KeyDecoder, EscFollowedByAnotherKeyIsEscAlone) {
    const DecodedKey first = Decode("\x1B\x1B[C");
    EXPECT_EQ(first.code, EscKey);
    EXPECT_EQ(first.used, 1);
    const DecodedKey second = Decode("\x1Bx");
    EXPECT_EQ(second.code, EscKey);
    EXPECT_EQ(second.used, 1);
}

TEST(KeyDecoder, OnlyTheFirstKeyIsTaken) {
    const DecodedKey key = Decode("\x1B[Cab");
    EXPECT_EQ(key.code, RightKey);
    EXPECT_EQ(key.used, 3);
}

TEST(KeyDecoder, UnknownSequencesAreSkippedWhole) {
    struct Case {
        const char* bytes;
        uint8_t used;
    } const cases[] = {{"\x1B[1;5C", 6}, {"\x1B[200~x", 6}, {"\x1BOz", 3}};
    for (const Case& c : cases) {
        const DecodedKey key = Decode(c.bytes);
        EXPECT_EQ(key.status, DecodeStatus::Skipped) << c.bytes + 1;
        EXPECT_EQ(key.used, c.used) << c.bytes + 1;
    }
    const DecodedKey cut = Decode("\x1B[1;", true);
    EXPECT_EQ(cut.status, DecodeStatus::Skipped);
    EXPECT_EQ(cut.used, 4);
    const DecodedKey utf8 = Decode("\xC3\xA9");
    EXPECT_EQ(utf8.status, DecodeStatus::Skipped);
}

// A terminal's answer that comes when keys are read (an OSC color answer,
// a DCS string) is opened by its first two bytes and skipped to its end,
// however long: it never gives Esc or the characters inside it.
TEST(KeyDecoder, TerminalAnswersAreNoKeys) {
    const char* const openers[] = {"\x1B]4;0;rgb:0000/0000/0000\x1B\\", "\x1BP1$r0m\x1B\\", "\x1B_x", "\x1B^x",
                                   "\x1BXx"};
    for (const char* bytes : openers) {
        const DecodedKey key = Decode(bytes);
        EXPECT_EQ(key.status, DecodeStatus::Opened) << bytes + 1;
        EXPECT_EQ(key.used, 2) << bytes + 1;
        EXPECT_EQ(key.skip, Skip::ControlString) << bytes + 1;
    }
    struct Case {
        const char* bytes;
        uint8_t used;
        bool ended;
    } const cases[] = {
        {"4;0;rgb:0000/0000/0000\x1B\\a", 24, true},  // ESC \ ends it, the key after stays
        {"4;0;rgb:00/00/00\aa", 17, true},             // so does BEL
        {"4;0;rgb:0000/0000/0000\x1B\x1B[A", 22, true},  // an ESC before anything else: what follows is a key
        {"4;0;rgb:0000/00", 15, false},                 // more to come
        {"0000\x1B", 4, false},                         // its last ESC waits for the backslash
        {"", 0, false},
    };
    for (const Case& c : cases) {
        Skip skip = Skip::ControlString;
        const uint8_t used = SkippedBytes(skip, reinterpret_cast<const uint8_t*>(c.bytes),
                                          static_cast<uint8_t>(strlen(c.bytes)));
        EXPECT_EQ(used, c.used) << c.bytes;
        EXPECT_EQ(skip == Skip::None, c.ended) << c.bytes;
    }
    // The attributes answer is an unknown sequence, skipped whole.
    const DecodedKey attributes = Decode("\x1B[?64;1;2;6;9;15;16;17;18;21;22;28c");
    EXPECT_EQ(attributes.status, DecodeStatus::Skipped);
    EXPECT_EQ(attributes.used, 35);
}

TEST(KeyDecoder, TheTerminalsOwnSequencesComeFirst) {
    // A terminal whose keypad minus shares F4's sequence elsewhere.
    const KeySequence terminal[] = {{"\x1BOS", GrayMinusKey}, {"\x1B[99~", GrayPlusKey}};
    EXPECT_EQ(Decode("\x1BOS", false, terminal, 2).code, GrayMinusKey);
    EXPECT_EQ(Decode("\x1B[99~", false, terminal, 2).code, GrayPlusKey);
    EXPECT_EQ(Decode("\x1B[9", false, terminal, 2).status, DecodeStatus::NeedMore);
    EXPECT_EQ(Decode("\x1BOP", false, terminal, 2).code, F1Key);
}

TEST(KeyDecoder, EveryByteBelow80hIsAKeyWithAScanCode) {
    for (int byte = 0; byte < 0x80; ++byte) {
        if (byte == 0x1B) continue;
        const std::string bytes(1, static_cast<char>(byte));
        const DecodedKey key = Decode(bytes);
        EXPECT_EQ(key.status, DecodeStatus::Key) << byte;
        EXPECT_NE(key.code >> 8, 0) << byte;
        if (byte >= 0x20 && byte < 0x7F) {
            EXPECT_EQ(key.code & 0xFF, byte);
        }
    }
}

// The named codes are what a PC keyboard BIOS gives: the key's scan code
// from the IBM layout, and its character (none for cursor and function
// keys). Every layer feeds and compares these names, so only this table
// would catch a wrong one before a real keyboard does.
TEST(KeyCodes, AreTheBiosScanCodesAndCharacters) {
    struct Case {
        uint16_t code;
        uint8_t scan;
        char character;
    } const cases[] = {
        {CtrlBreakKey, 0x00, 0},     {EscKey, 0x01, 27},        {MainMinusKey, 0x0C, '-'},
        {MainPlusKey, 0x0D, '+'},    {BackspaceKey, 0x0E, 8},   {TabKey, 0x0F, 9},
        {ShiftTabKey, 0x0F, 0},      {EnterKey, 0x1C, 13},      {SpaceKey, 0x39, ' '},
        {HomeKey, 0x47, 0},          {UpKey, 0x48, 0},          {PageUpKey, 0x49, 0},
        {GrayMinusKey, 0x4A, '-'},   {LeftKey, 0x4B, 0},        {RightKey, 0x4D, 0},
        {GrayPlusKey, 0x4E, '+'},    {EndKey, 0x4F, 0},         {DownKey, 0x50, 0},
        {PageDownKey, 0x51, 0},      {InsertKey, 0x52, 0},      {DeleteKey, 0x53, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.code >> 8, c.scan) << std::hex << c.code;
        EXPECT_EQ(c.code & 0xFF, static_cast<uint8_t>(c.character)) << std::hex << c.code;
    }
    // F1 to F10 are scan codes 3Bh to 44h, without a character.
    const uint16_t functionKeys[] = {F1Key, F2Key, F3Key, F4Key, F5Key, F6Key, F7Key, F8Key, F9Key, F10Key};
    for (int n = 0; n < 10; ++n) EXPECT_EQ(functionKeys[n], (0x3B + n) << 8) << "F" << n + 1;
}
}  // namespace
