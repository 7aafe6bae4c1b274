// The register files when one DOS request fails: the open, the read at
// each kind of offset, the create, the write, the close. The result names
// the request and the offset, the pass ends there, every handle is closed,
// what was read before the failure is kept and a file cut short while
// written is removed.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "common/color_file.h"
#include "common/palette_file.h"
#include "tests/support/failing_dos_files.h"

namespace {

using namespace failing_dos_files;

// Each family's file as bytes, and its reader and writer over them.
struct Family {
    const char* name;
    uint8_t header;
    uint8_t count;  // value bytes after the header
    FileResult (*read)(const Text& name, std::string& values);
    FileResult (*write)(const Text& name, const std::string& values);
};

template <typename Set>
std::string BytesOf(const Set& set) {
    return std::string(reinterpret_cast<const char*>(&set), sizeof set);
}

template <typename Set>
Set SetOf(const std::string& bytes) {
    Set set;
    memcpy(&set, bytes.data(), sizeof set);
    return set;
}

template <typename Set, FileResult (*Read)(const Text&, Set&)>
FileResult ReadAs(const Text& name, std::string& values) {
    Set set = SetOf<Set>(values);
    const FileResult result = Read(name, set);
    values = BytesOf(set);
    return result;
}

template <typename Set, FileResult (*Write)(const Text&, const Set&)>
FileResult WriteAs(const Text& name, const std::string& values) {
    return Write(name, SetOf<Set>(values));
}

static_assert(sizeof(ColorRegisterSet) == 48 && sizeof(PaletteRegisterSet) == 16, "sets are their file's bytes");

const Family Families[] = {
    {"color", ColorFileHeader, 48, ReadAs<ColorRegisterSet, ReadColorFile>,
     WriteAs<ColorRegisterSet, WriteColorFile>},
    {"palette", PaletteFileHeader, 16, ReadAs<PaletteRegisterSet, ReadPaletteFile>,
     WriteAs<PaletteRegisterSet, WritePaletteFile>},
};

// Where in the file the failing request is: its header, its first value
// byte, its last one, or after the whole file (the close).
enum Place { Header, FirstValue, LastValue, AfterAll };

uint16_t OffsetOf(Place place, const Family& family) {
    const uint16_t offsets[] = {0, 1, family.count, static_cast<uint16_t>(family.count + 1)};
    return offsets[place];
}

struct FaultCase {
    const char* what;
    DosCall call;
    Place place;  // the request that fails: the one for this offset
    uint8_t error;
    uint8_t expected;  // the result's error
    FileStep step;
};

// Values that a good file holds, distinct from every byte the set held before.
std::string Values(uint8_t count, uint8_t first) {
    std::string values;
    for (uint8_t i = 0; i < count; ++i) values += static_cast<char>(first + i);
    return values;
}

// After the failing request the pass only closes what it opened, then a
// writer removes the file it cut short, when that is on a disk.
void ExpectOnlyTheEndAfterTheFailure(DosCall call, const char* removed = nullptr) {
    std::vector<DosCall> after;
    bool failed = false;
    for (const LoggedCall& logged : Log()) {
        if (failed) after.push_back(logged.call);
        failed = failed || (logged.call == call && logged.answer != 0);
    }
    if (removed != nullptr && !after.empty()) {
        EXPECT_EQ(after.back(), DosCall::Delete) << "the last request is not the removal";
        EXPECT_EQ(Log().back().name, removed);
        after.pop_back();
    }
    for (DosCall request : after) EXPECT_EQ(request, DosCall::Close) << "a request after the failure";
    EXPECT_EQ(OpenHandles(), 0);
}

TEST(RegisterFileFaults, ReadingStopsAtTheFailedRequestAndKeepsWhatCameBefore) {
    const FaultCase cases[] = {
        {"open, file not found", DosCall::Open, Header, 2, 2, StepOpen},
        {"open, a critical error", DosCall::Open, Header, 152, 152, StepOpen},
        {"read of the header, access denied", DosCall::Read, Header, 5, 5, StepRead},
        {"read of the first value, a critical error", DosCall::Read, FirstValue, 152, 152, StepRead},
        {"read of the last value moves nothing", DosCall::Read, LastValue, 0, 100, StepRead},
        {"read of the last value, a critical error", DosCall::Read, LastValue, 157, 157, StepRead},
        {"close, a critical error", DosCall::Close, AfterAll, 152, 152, StepClose},
    };
    for (const Family& family : Families) {
        for (const FaultCase& c : cases) {
            SCOPED_TRACE(std::string(family.name) + ": " + c.what);
            const std::string good = Values(family.count, 0x10);
            Reset({{"IN", static_cast<char>(family.header) + good}});
            const uint16_t offset = OffsetOf(c.place, family);
            // One read request per byte: the one for offset N is the (N + 1)th.
            FailOn({c.call, c.call == DosCall::Read ? offset + 1 : 1, c.error});
            std::string values(family.count, '\xAA');
            const FileResult result = family.read(TextOf("IN"), values);
            EXPECT_EQ(result.error, c.expected);
            EXPECT_EQ(result.step, c.step);
            EXPECT_EQ(result.position, c.step == StepOpen ? 0 : offset);
            EXPECT_FALSE(result.badHeader);
            // Value i is byte i + 1 of the file: stored when read before the failure.
            const size_t kept = c.step == StepOpen ? 0 : std::min<size_t>(offset == 0 ? 0 : offset - 1, family.count);
            EXPECT_EQ(values.substr(0, kept), good.substr(0, kept));
            EXPECT_EQ(values.substr(kept), std::string(family.count - kept, '\xAA'));
            ExpectOnlyTheEndAfterTheFailure(c.call);
        }
    }
}

TEST(RegisterFileFaults, WritingStopsAtTheFailedRequestAndRemovesWhatItCut) {
    const FaultCase cases[] = {
        {"create, path not found", DosCall::Create, Header, 3, 3, StepCreate},
        {"create, no free handle", DosCall::Create, Header, 4, 4, StepCreate},
        {"write of the header, a critical error", DosCall::Write, Header, 152, 152, StepWrite},
        {"write of the first value moves nothing", DosCall::Write, FirstValue, 0, 101, StepWrite},
        {"write of the last value, access denied", DosCall::Write, LastValue, 5, 5, StepWrite},
        {"close, a critical error", DosCall::Close, AfterAll, 152, 152, StepClose},
    };
    for (const Family& family : Families) {
        for (const FaultCase& c : cases) {
            SCOPED_TRACE(std::string(family.name) + ": " + c.what);
            Reset({{"OUT", "old"}});
            const uint16_t offset = OffsetOf(c.place, family);
            FailOn({c.call, c.call == DosCall::Write ? offset + 1 : 1, c.error});
            const std::string values = Values(family.count, 0x20);
            const FileResult result = family.write(TextOf("OUT"), values);
            EXPECT_EQ(result.error, c.expected);
            EXPECT_EQ(result.step, c.step);
            EXPECT_EQ(result.position, c.step == StepCreate ? 0 : offset);
            // A file that was never created is the old one; one cut short is gone.
            if (c.step == StepCreate)
                EXPECT_EQ(Files().at("OUT"), "old");
            else
                EXPECT_EQ(Files().count("OUT"), 0u) << "a cut-off register file is left";
            ExpectOnlyTheEndAfterTheFailure(c.call, c.step == StepCreate ? nullptr : "OUT");

            // A device is written to, never removed.
            if (c.step == StepCreate) continue;
            Reset({}, {"NUL"});
            FailOn({c.call, c.call == DosCall::Write ? offset + 1 : 1, c.error});
            EXPECT_EQ(family.write(TextOf("NUL"), values).step, c.step);
            EXPECT_EQ(Files().count("NUL"), 1u);
            ExpectOnlyTheEndAfterTheFailure(c.call);
        }
    }
}

}  // namespace
