// The Linux console's palette from boot on: the kernel's parameters
// vt.default_red, vt.default_grn and vt.default_blu, each sixteen decimal
// values in the console's color order (the ANSI order), on one line for
// the boot loader's kernel command line.
#include "host_programs/rgbtheme/formats.h"

namespace {

struct Parameter {
    const char* name;
    uint8_t Rgb::*beam;
};

const Parameter Parameters[3] = {
    {"vt.default_red", &Rgb::red},
    {"vt.default_grn", &Rgb::green},
    {"vt.default_blu", &Rgb::blue},
};

}  // namespace

std::string WriteLinuxCmdline(const Theme& theme) {
    std::string out = "# " + theme.name +
                      ": add this line to the kernel command line (GRUB_CMDLINE_LINUX in\n"
                      "# /etc/default/grub, then update-grub)\n";
    for (const Parameter& parameter : Parameters) {
        if (&parameter != Parameters) out += ' ';
        out += parameter.name;
        for (int n = 0; n < 16; ++n) out += (n == 0 ? "=" : ",") + std::to_string(theme.ansi[n].*parameter.beam);
    }
    return out + "\n";
}
