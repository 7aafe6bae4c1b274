// rgbtheme: terminal color schemes into color register files and back.
//   rgbtheme import [--format NAME] THEME FILE.vga
//   rgbtheme export FILE.vga FORMAT [OUT]
//   rgbtheme capture FILE.vga
//   rgbtheme check [--strict] FILE.vga
// Exit status 0 done, 1 an input or output refused, 2 a wrong command line.
#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host_programs/rgbtheme/commands.h"
#include "host_programs/rgbtheme/formats.h"
#include "platform/host/standard_options.h"

namespace {

[[noreturn]] void AnswerHelp() {
    std::string help = std::string(RgbthemeUsage) +
                       "\nrgbtheme converts terminal color schemes into VGA color register\n"
                       "files (.vga) and back.\n" +
                       "\nimport reads THEME, in the format found from its text or named with\n"
                       "--format, and writes its sixteen colors to the new file FILE.vga.\n"
                       "export writes the colors of FILE.vga as a scheme in FORMAT, to the new\n"
                       "file OUT or to standard output. Neither overwrites a file.\n" +
                       "capture asks the terminal for the sixteen colors it shows now and\n"
                       "writes them to the new file FILE.vga.\n"
                       "check prints the contrast of every text color on every background and\n"
                       "the colors hard to tell apart with a color-vision deficiency; with\n"
                       "--strict it exits 1 when 7 or a bright color on 0 is below 4.5:1.\n\nformats:\n";
    for (size_t i = 0; i < ThemeFormatCount; ++i) {
        std::string name = ThemeFormats[i].name;
        help += "  " + name + std::string(name.size() < 18 ? 18 - name.size() : 1, ' ') + ThemeFormats[i].title + "\n";
    }
    help += "\nThe whole manual: man rgbtheme\n";
    (void)std::fputs(help.c_str(), stdout);
    EndAfterOutput("rgbtheme");
}

}  // namespace

int main(int argc, char** argv) {
    // A closed pipe is a failed write, reported, not a silent death.
    (void)signal(SIGPIPE, SIG_IGN);
    // Likewise a file-size limit: the write fails (EFBIG), and the file
    // that could not be written whole is removed.
    (void)signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--help") AnswerHelp();
    if (args.size() == 1 && args[0] == "--version") AnswerVersion("rgbtheme");
    return RunRgbthemeCommand(args);
}
