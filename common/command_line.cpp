#include "common/command_line.h"

#include "platform/console.h"

const char BannerNotice[] = "textpal 1.0";

static bool IsSeparator(char c) { return static_cast<uint8_t>(c) <= 0x20; }

bool CommandParameter(const Text& tail, uint8_t index, Text& param) {
    param.length = 0;
    uint8_t i = 0;
    for (;;) {
        while (i < tail.length && IsSeparator(tail.chars[i])) ++i;
        if (i == tail.length) return false;
        if (index == 0) break;
        while (i < tail.length && !IsSeparator(tail.chars[i])) ++i;
        --index;
    }
    while (i < tail.length && !IsSeparator(tail.chars[i])) AppendChar(param, tail.chars[i++]);
    return true;
}

static uint16_t linesWritten = 0;

void WriteCheckedLine(const Text& line) {
    ++linesWritten;
    const uint8_t error = WriteOutputLine(line);
    if (error != 0) RunError(error, OutputLineStep, linesWritten);
}

void WriteCheckedLine(const char* line) { WriteCheckedLine(TextOf(line)); }

void StopOnFileFailure(const FileResult& result) {
    if (result.error != 0) RunError(result.error, result.step, result.position);
}

void WriteBannerLine(const char* text) {
    Text line = TextOf(text);
    Append(line, BannerNotice);
    WriteCheckedLine(line);
}
