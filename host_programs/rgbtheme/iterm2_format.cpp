// An iTerm2 color preset (.itermcolors): a property list, XML or binary,
// whose dict holds "Ansi 0 Color" .. "Ansi 15 Color", each a dict of red,
// green and blue components from 0 to 1 in the color space it names.
#include <cmath>
#include <cstdio>
#include <optional>

#include "host_programs/rgbtheme/color_spaces.h"
#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/formats.h"
#include "host_programs/rgbtheme/plist_reader.h"

namespace {

const char* const Iterm2Names[16] = {
    "Ansi 0 Color",  "Ansi 1 Color",  "Ansi 2 Color",  "Ansi 3 Color",
    "Ansi 4 Color",  "Ansi 5 Color",  "Ansi 6 Color",  "Ansi 7 Color",
    "Ansi 8 Color",  "Ansi 9 Color",  "Ansi 10 Color", "Ansi 11 Color",
    "Ansi 12 Color", "Ansi 13 Color", "Ansi 14 Color", "Ansi 15 Color",
};
const char* const ComponentNames[3] = {"Red Component", "Green Component", "Blue Component"};

// The color spaces a preset names, and what is done with each. Calibrated
// is Apple's Generic RGB, which iTerm2 also takes for a color that names
// none; its components are taken as sRGB, as the other terminals' forms
// of the same schemes are made.
const struct {
    const char* name;  // nullptr: the key is missing
    bool p3;
} ColorSpaces[] = {{"sRGB", false}, {"P3", true}, {"Calibrated", false}, {nullptr, false}};

Rgb ColorValue(const std::string& name, const Value& dict) {
    if (!dict.Is(ValueKind::Object)) throw Refusal{name + " is not a dict", dict.line};
    double beams[3];
    for (int beam = 0; beam < 3; ++beam) {
        const Value* value = dict.Member(ComponentNames[beam]);
        if (value == nullptr) throw Refusal{name + " has no " + ComponentNames[beam], dict.line};
        if (!value->Is(ValueKind::Number) || !(value->number >= 0.0 && value->number <= 1.0))
            throw Refusal{name + " " + ComponentNames[beam] + " is not a number from 0 to 1: " +
                              value->Shown(),
                          value->line};
        beams[beam] = value->number;
    }
    const Value* space = dict.Member("Color Space");
    for (const auto& known : ColorSpaces) {
        if (known.name == nullptr ? space != nullptr
                                  : space == nullptr || !space->Is(ValueKind::String) || space->text != known.name)
            continue;
        if (known.p3) DisplayP3ToSrgb(beams);
        return Rgb{EightBit(beams[0]), EightBit(beams[1]), EightBit(beams[2])};
    }
    throw Refusal{name + " is in the color space " + space->Shown() +
                      "; rgbtheme reads sRGB, P3 and Calibrated",
                  space->line};
}

std::string Component(uint8_t value) {
    char text[32];
    // Ten digits come back to the same byte whatever reads them.
    (void)std::snprintf(text, sizeof text, "%.10g", value / 255.0);
    return text;
}

}  // namespace

Theme ReadIterm2(const std::string& text) {
    const Value root = ReadPlist(text);
    if (!root.Is(ValueKind::Object)) throw Refusal{"not a property list holding a dict", root.line};
    FoundColors found;
    for (int n = 0; n < 16; ++n)
        if (const Value* color = root.Member(Iterm2Names[n])) found.ansi[n] = ColorValue(Iterm2Names[n], *color);
    return Completed(found, Iterm2Names);
}

std::string WriteIterm2(const Theme& theme) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    auto addColor = [&](const char* name, const Rgb& rgb) {
        const uint8_t beams[3] = {rgb.red, rgb.green, rgb.blue};
        out += std::string("\t<key>") + name + "</key>\n\t<dict>\n";
        out += "\t\t<key>Alpha Component</key>\n\t\t<real>1</real>\n";
        out += "\t\t<key>Color Space</key>\n\t\t<string>sRGB</string>\n";
        for (int beam = 0; beam < 3; ++beam)
            out += std::string("\t\t<key>") + ComponentNames[beam] + "</key>\n\t\t<real>" +
                   Component(beams[beam]) + "</real>\n";
        out += "\t</dict>\n";
    };
    for (int n = 0; n < 16; ++n) addColor(Iterm2Names[n], theme.ansi[n]);
    addColor("Background Color", theme.ansi[0]);
    addColor("Foreground Color", theme.ansi[7]);
    return out + "</dict>\n</plist>\n";
}
