#include "host_programs/rgbtheme/value_tree.h"

#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/theme.h"

const Value* Value::Member(std::string_view name) const {
    if (kind != ValueKind::Object) return nullptr;
    const Value* found = nullptr;
    for (const Value& item : items)
        if (item.key == name) found = &item;
    return found;
}

const Value* Value::At(std::initializer_list<std::string_view> path) const {
    const Value* value = this;
    for (std::string_view name : path) {
        value = value->Member(name);
        if (value == nullptr) return nullptr;
    }
    return value;
}

std::string Value::Shown() const {
    switch (kind) {
        case ValueKind::String: return Quoted(text);
        case ValueKind::Number: return text;
        case ValueKind::Bool: return boolean ? "true" : "false";
        case ValueKind::Array: return "an array";
        case ValueKind::Object: return "an object";
        case ValueKind::Null: break;
    }
    return "null";
}

ValueBudget::ValueBudget(size_t inputSize) {
    if (inputSize > ReaderLimits::LargestInput)
        throw Refusal{"is larger than any color scheme (over 1 MiB)"};
}

void ValueBudget::Made(int line) {
    if (++made_ > ReaderLimits::MostValues)
        throw Refusal{"holds more than " + std::to_string(ReaderLimits::MostValues) +
                          " values, more than any color scheme",
                      line};
}

void ValueBudget::Descend(int levels, int line) {
    depth_ += levels;
    if (depth_ > ReaderLimits::DeepestNesting)
        throw Refusal{"nests deeper than " + std::to_string(ReaderLimits::DeepestNesting) +
                          " levels, deeper than any color scheme",
                      line};
}
