// pcadapter: the simulated PC's adapter as a user sees and "reboots" it,
// and the terminal that shows it.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "common/names.h"
#include "platform/host/adapter_store.h"
#include "platform/host/terminal_colors.h"

namespace {

const char UsageText[] =
    "Usage: pcadapter show | paint | release | reset | class N\n"
    "  show      the sixteen text colors as the adapter shows them\n"
    "  paint     paints this terminal from the adapter (for a shell's start-up file)\n"
    "  release   gives this terminal its own colors back; the adapter stays as it is\n"
    "  reset     every register at its power-on value\n"
    "  class N   another adapter: 0 Hercules, 1 CGA, 2 MCGA, 3 EGA, 4 VGA, 5 PGC,\n"
    "            6 to 255 one that no BIOS service knows\n";

void PrintText(const Text& text) { (void)fwrite(text.chars, 1, text.length, stdout); }

// A few cells in the ANSI color that shows the text color: what the
// terminal paints them with is what the screen shows.
void PrintSwatch(uint8_t ansi) {
    printf("\033[%um    \033[0m  ", ansi < 8 ? 40u + ansi : 100u + ansi - 8);
}

// A class number: 0 to 255 in decimal digits only.
bool ClassNumber(const char* text, uint8_t& number) {
    if (*text == '\0') return false;
    unsigned value = 0;
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9') return false;
        value = value * 10 + static_cast<unsigned>(*text - '0');
        if (value > 255) return false;
    }
    number = static_cast<uint8_t>(value);
    return true;
}

void Show() {
    const AdapterState& state = HeldAdapter();
    const bool swatches = isatty(STDOUT_FILENO) != 0;
    printf("Adapter class %u (", state.adapterClass);
    PrintText(AdapterClassName(state.adapterClass));
    printf(")\ncolor  palette  red  green  blue  #rrggbb  %sname\n", swatches ? "shown " : "");
    for (uint8_t color = 0; color < 16; ++color) {
        const uint8_t value = state.palette[color];
        const uint8_t* rgb = state.dac[value];
        char register_[4];
        (void)snprintf(register_, sizeof register_, "%02Xh", value);
        printf("%5d  %7s  %3d  %5d  %4d  #%02x%02x%02x  ", color, register_, rgb[0], rgb[1], rgb[2],
               ScaledBeam(rgb[0]), ScaledBeam(rgb[1]), ScaledBeam(rgb[2]));
        if (swatches) PrintSwatch(PcToAnsi[color]);
        PrintText(ColorName(color));
        printf("\n");
    }
}

bool HasTerminal() {
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) {
        (void)fputs("pcadapter: there is no terminal to paint\n", stderr);
        return false;
    }
    close(tty);
    return true;
}

// A release that could not give everything back says so and fails; a
// terminal that cannot change its colors at all has said so already.
int Released(Release release) {
    const char* term = getenv("TERM");
    if (release == Release::Partly)
        (void)fprintf(stderr, "pcadapter: this terminal's default colors could not be given back (TERM=%s)\n",
                      term == nullptr ? "" : term);
    else if (release == Release::Nothing && TerminalTakesColors())
        (void)fprintf(stderr, "pcadapter: this terminal's own colors were not kept, so they cannot be given back (TERM=%s)\n",
                      term == nullptr ? "" : term);
    return release == Release::Done ? 0 : 1;
}

bool Is(const char* argument, const char* verb) { return strcmp(argument, verb) == 0; }

int Run(int argc, char** argv) {
    if (argc == 1) {
        (void)fputs(UsageText, stdout);
        return 0;
    }
    if (argc == 2 && Is(argv[1], "show")) {
        Show();
        return 0;
    }
    if (argc == 2 && Is(argv[1], "paint")) {
        if (!HasTerminal()) return 1;
        ShowAdapterColors(HeldAdapter());
        return TerminalTakesColors() ? 0 : 1;
    }
    if (argc == 2 && Is(argv[1], "release")) return HasTerminal() ? Released(ReleaseTerminalColors()) : 1;
    if (argc == 2 && Is(argv[1], "reset")) {
        ResetAdapter();
        return 0;
    }
    uint8_t number;
    if (argc == 3 && Is(argv[1], "class") && ClassNumber(argv[2], number)) {
        SetAdapterClass(number);
        return 0;
    }
    (void)fputs(UsageText, stderr);
    return 1;
}

// A listing cut short (a full disk, the file-size limit) is a failure,
// never a success with part of the output.
bool OutputWritten() {
    if (fflush(stdout) == 0 && ferror(stdout) == 0) return true;
    (void)fprintf(stderr, "pcadapter: its output cannot be written: %s\n", strerror(errno));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const int code = Run(argc, argv);
    return OutputWritten() ? code : 1;
}
