// DOSBox-X's TrueType output colors: the "colors =" line of its [ttf]
// section, the sixteen text colors in the PC's order as "#rrggbb".
#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/formats.h"
#include "platform/host/ansi_colors.h"

std::string WriteDosboxX(const Theme& theme) {
    std::string out = "# " + theme.name + ": DOSBox-X's text colors with output=ttf; put this\n"
                      "# section's line into the [ttf] section of dosbox-x.conf\n[ttf]\ncolors =";
    for (int color = 0; color < 16; ++color) out += " " + HexColor(theme.ansi[PcToAnsi[color]]);
    return out + "\n";
}
