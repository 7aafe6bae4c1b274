#include "keeper/keeper_program.h"

#include "common/command_line.h"
#include "common/command_parameter.h"
#include "common/standard_output.h"
#include "platform/console.h"

namespace {

// "/X" in either case.
bool IsOption(const Text& parameter, char letter) {
    return parameter.length == 2 && parameter.chars[0] == '/' && (parameter.chars[1] | 0x20) == (letter | 0x20);
}

[[noreturn]] void EndWith(const char* line) {
    WriteCheckedLine(line);
    ExitProgram(0);
}

[[noreturn]] void Remove() {
    uint8_t multiplex;
    const KeeperCopy copy = FindKeeper(multiplex);
    if (copy == NoKeeper) EndWith("No keeper resident.");
    switch (RemoveKeeper(copy)) {
    case KeeperRemoved:
        EndWith("Keeper removed.");
    case KeeperVectorsTaken:
        EndWith("Keeper not removed: interrupts taken.");
    case KeeperMemoryRefused:
        break;
    }
    EndWith("Keeper not removed: DOS refused.");
}

}  // namespace

void RunKeeper(const KeeperFamily& family) {
    InstallCommandLineHandlers();
    WriteBannerLine(family.banner);
    Text tail, name;
    ReadCommandTail(tail);
    const bool given = CommandParameter(tail, 0, name);
    if (given && IsOption(name, 'U')) Remove();
    // On DOS a slash begins a switch: /? and any switch but /U give the
    // usage rather than a file that is not there.
    if (!given || name.chars[0] == '/') EndWith(family.usage);
    const FileResult read = family.read(name);
    if (read.badHeader) EndWith("Error in file.\a");
    StopOnFileFailure(read);

    uint8_t multiplex;
    const KeeperCopy resident = FindKeeper(multiplex);
    if (resident != NoKeeper) {
        HandKeptSet(resident, family.set, family.bytes);
        EndWith("Registers updated.");
    }
    if (multiplex == 0) EndWith("No free multiplex number.");
    // The line comes first: once the vectors are hooked, nothing may fail.
    WriteCheckedLine("Registers kept.");
    (void)FlushStandardOutput();
    StayResident(multiplex, family.set, family.bytes);
}
