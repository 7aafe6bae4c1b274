// What the structured readers (JSON, TOML, YAML, property lists) make of a
// file: a tree of objects, arrays, strings, numbers and booleans, each
// value with the line it starts on, for messages. Every reader is bounded
// the same way (ReaderLimits): the input's size, the depth of nesting and
// the number of values, so that no file makes one recurse, allocate or
// work without end; beyond them a reader throws a Refusal with the line.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

enum class ValueKind { Null, Bool, Number, String, Array, Object };

struct Value {
    ValueKind kind = ValueKind::Null;
    int line = 0;
    std::string key;        // its key in the object that holds it
    std::string text;       // a string's text; a number's as the file writes it
    double number = 0;      // a number's value (always finite)
    bool boolean = false;
    std::vector<Value> items;  // an array's values, or an object's in file order

    bool Is(ValueKind k) const { return kind == k; }
    // The object's member of that key (the last one where a format allows
    // a key twice); nullptr when absent or when this is no object.
    const Value* Member(std::string_view name) const;
    // The member at a path of keys, nullptr where any step is missing.
    const Value* At(std::initializer_list<std::string_view> path) const;
    // What a message shows of the value: a string quoted and cut, a
    // number as written, "an object", "an array".
    std::string Shown() const;
};

namespace ReaderLimits {
// Far more than any scheme: the same bound as the files rgbtheme reads.
const size_t LargestInput = 1 << 20;
// A scheme nests three or four levels deep.
const int DeepestNesting = 64;
// Values in one file.
const size_t MostValues = 100000;
}  // namespace ReaderLimits

// Counts the values a reader makes and the depth it is at, and refuses
// (with the line) the input that goes beyond the limits.
class ValueBudget {
public:
    explicit ValueBudget(size_t inputSize);
    void Made(int line);
    void Enter(int line) { Descend(1, line); }
    void Leave() { --depth_; }
    // Several levels at once, as a dotted key goes down.
    void Descend(int levels, int line);
    void Ascend(int levels) { depth_ -= levels; }

private:
    size_t made_ = 0;
    int depth_ = 0;
};
