#include "host_programs/rgbtheme/value_colors.h"

#include "host_programs/rgbtheme/color_text.h"

Rgb ColorOfValue(const Value& value, const std::string& name) {
    auto color = value.Is(ValueKind::String) ? ParseColor(value.text) : std::nullopt;
    if (!color) throw Refusal{name + " is not a color: " + value.Shown(), value.line};
    return *color;
}

void TakeColorArray(const Value* array, const std::string& name, int count, int first, FoundColors& found) {
    if (array == nullptr) return;
    if (!array->Is(ValueKind::Array) || array->items.size() != static_cast<size_t>(count))
        throw Refusal{name + " is a list of " + std::to_string(count) + " colors, not " +
                          (array->Is(ValueKind::Array) ? std::to_string(array->items.size())
                                                       : array->Shown()),
                      array->line};
    for (int i = 0; i < count; ++i)
        found.ansi[first + i] = ColorOfValue(array->items[i], name + "[" + std::to_string(i) + "]");
}
