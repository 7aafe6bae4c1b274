#include "host_programs/rgbtheme/commands.h"

#include <cstdio>
#include <new>
#include <optional>

#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/format_detection.h"
#include "host_programs/rgbtheme/formats.h"
#include "host_programs/rgbtheme/host_files.h"
#include "host_programs/rgbtheme/palette_check.h"
#include "host_programs/rgbtheme/palette_conversion.h"
#include "host_programs/rgbtheme/register_file_bytes.h"
#include "host_programs/rgbtheme/terminal_capture.h"

const char* const RgbthemeUsage =
    "Usage: rgbtheme import [--format FORMAT] THEME FILE.vga\n"
    "       rgbtheme export FILE.vga FORMAT [OUT]\n"
    "       rgbtheme capture FILE.vga\n"
    "       rgbtheme check [--strict] FILE.vga\n"
    "       rgbtheme --help | --version\n";

namespace {

// Under a limit of the address space a large file may not fit.
const Refusal OutOfMemory{"needs more memory than this process may have"};

int CommandLineError(const std::string& message) {
    (void)std::fprintf(stderr, "rgbtheme: %s\n%s", Printable(message).c_str(), RgbthemeUsage);
    return 2;
}

int Refused(const std::string& file, const Refusal& refusal, const char* after = "") {
    std::string where = refusal.line > 0 ? file + ":" + std::to_string(refusal.line) : file;
    (void)std::fprintf(stderr, "rgbtheme: %s: %s%s\n", Printable(where).c_str(),
                       Printable(refusal.message).c_str(), after);
    return 1;
}

// The scheme's name from the register file's: its last path part without
// ".vga", with anything but printable ASCII made "_", so that it is safe
// in every format's comment or string.
std::string SchemeName(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".vga") == 0) name.resize(name.size() - 4);
    for (char& c : name)
        if (c < 0x20 || c > 0x7E) c = '_';
    return name;
}

int Import(const std::vector<std::string>& args) {
    const ThemeFormat* named = nullptr;
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string value;
        if (arg == "--format") {
            if (i + 1 == args.size()) return CommandLineError("--format needs a format name");
            value = args[++i];
        } else if (arg.rfind("--format=", 0) == 0) {
            value = arg.substr(9);
        } else {
            files.push_back(arg);
            continue;
        }
        named = FormatNamed(value);
        if (named == nullptr) return CommandLineError("no format named \"" + value + "\"");
        if (named->read == nullptr)
            return CommandLineError(std::string(named->name) + " is written only, never read");
    }
    if (files.size() != 2) return CommandLineError("import takes a theme file and a register file");
    const std::string& themePath = files[0];
    const std::string& registerPath = files[1];
    std::string bytes;
    try {
        std::string text = ReadInputFile(themePath);
        // A UTF-8 byte order mark, which Windows editors put first, is no
        // part of any format's text.
        if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
        const ThemeFormat& format = named != nullptr ? *named : DetectedFormat(text);
        bytes = BytesOfRegisters(RegistersOf(format.read(text)));
    } catch (const Refusal& refusal) {
        return Refused(themePath, refusal, "; no register file written");
    } catch (const std::bad_alloc&) {
        return Refused(themePath, OutOfMemory, "; no register file written");
    }
    try {
        WriteNewFile(registerPath, bytes);
    } catch (const Refusal& refusal) {
        return Refused(registerPath, refusal);
    }
    return 0;
}

int Export(const std::vector<std::string>& args) {
    if (args.size() != 2 && args.size() != 3)
        return CommandLineError("export takes a register file, a format and perhaps an output file");
    const std::string& registerPath = args[0];
    const ThemeFormat* format = FormatNamed(args[1]);
    if (format == nullptr) return CommandLineError("no format named \"" + args[1] + "\"");
    if (format->write == nullptr)
        return CommandLineError(std::string(format->name) + " is read only, never written");
    std::string text;
    try {
        Theme theme = ThemeOf(RegistersFromBytes(ReadInputFile(registerPath)));
        theme.name = SchemeName(registerPath);
        text = format->write(theme);
    } catch (const Refusal& refusal) {
        return Refused(registerPath, refusal, "; nothing written");
    } catch (const std::bad_alloc&) {
        return Refused(registerPath, OutOfMemory, "; nothing written");
    }
    if (args.size() == 2) {
        if (WriteStandardOutput(text)) return 0;
        (void)std::fprintf(stderr, "rgbtheme: standard output cannot take the scheme\n");
        return 1;
    }
    try {
        WriteNewFile(args[2], text);
    } catch (const Refusal& refusal) {
        return Refused(args[2], refusal);
    }
    return 0;
}

// One line on standard output for a default color that is not the text
// color the host paints it with.
void SayDefault(const char* what, const std::optional<Rgb>& shown, int color, const Rgb& painted) {
    if (!shown || *shown == painted) return;
    (void)std::printf("the terminal's default %s %s is not color %d (%s, %s); the register\n"
                      "file holds color %d, which the textpal programs paint the %s with\n",
                      what, HexColor(*shown).c_str(), color, AnsiNames[color], HexColor(painted).c_str(), color, what);
}

int Capture(const std::vector<std::string>& args) {
    if (args.size() != 1) return CommandLineError("capture takes the register file to write");
    const std::string& registerPath = args[0];
    TerminalAnswers answers;
    Theme theme;
    try {
        answers = AskedTerminalColors();
        std::string missing;
        int told = 16;
        for (int n = 0; n < 16; ++n)
            if (!answers.colors.ansi[n]) {
                missing += (missing.empty() ? "" : ", ") + std::to_string(n);
                --told;
            }
        if (told == 0 && answers.unnumbered > 0)
            throw Refusal{"the terminal answers without the colors' numbers (as tmux 3.3 does), so which "
                          "colors they are is not known"};
        if (told == 0) throw Refusal{"the terminal does not tell its colors (it answers no OSC 4 query)"};
        if (told < 16) throw Refusal{"the terminal did not tell its colors " + missing};
        theme = Completed(answers.colors, ColorNumberNames);
    } catch (const Refusal& refusal) {
        return Refused(registerPath, refusal, "; no register file written");
    }
    try {
        WriteNewFile(registerPath, BytesOfRegisters(RegistersOf(theme)));
    } catch (const Refusal& refusal) {
        return Refused(registerPath, refusal);
    }
    SayDefault("foreground", answers.foreground, 7, theme.ansi[7]);
    SayDefault("background", answers.background, 0, theme.ansi[0]);
    return 0;
}

int Check(const std::vector<std::string>& args) {
    bool strict = false;
    std::vector<std::string> files;
    for (const std::string& arg : args) {
        if (arg == "--strict")
            strict = true;
        else
            files.push_back(arg);
    }
    if (files.size() != 1) return CommandLineError("check takes one register file");
    PaletteCheck check;
    try {
        check = CheckedPalette(RegistersFromBytes(ReadInputFile(files[0])));
    } catch (const Refusal& refusal) {
        return Refused(files[0], refusal);
    }
    if (!WriteStandardOutput(check.report)) {
        (void)std::fprintf(stderr, "rgbtheme: standard output cannot take the report\n");
        return 1;
    }
    return strict && !check.strictPasses ? 1 : 0;
}

}  // namespace

int RunRgbthemeCommand(const std::vector<std::string>& words) {
    if (words.empty()) return CommandLineError("import, export, capture or check?");
    const std::string& command = words[0];
    const std::vector<std::string> args(words.begin() + 1, words.end());
    try {
        if (command == "import") return Import(args);
        if (command == "export") return Export(args);
        if (command == "capture") return Capture(args);
        if (command == "check") return Check(args);
    } catch (const std::bad_alloc&) {
        (void)std::fprintf(stderr, "rgbtheme: out of memory\n");
        return 1;
    }
    return CommandLineError("no command \"" + command + "\"");
}
