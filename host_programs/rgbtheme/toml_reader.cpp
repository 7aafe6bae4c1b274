#include "host_programs/rgbtheme/toml_reader.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/text_cursor.h"

namespace {

// The tables while the file is read: found by key in logarithmic time
// and kept where they are, so that a header deep in a long file costs no
// more than its own length. A finished value (string, number, array,
// inline table) is a leaf and cannot be added to.
struct Node {
    enum { Table, TableArray, Leaf } kind = Table;
    int line = 0;
    int depth = 0;  // below the document's (or an inline table's) top
    bool headed = false;  // defined by its own [header]
    Value leaf;
    std::vector<std::pair<std::string, std::unique_ptr<Node>>> members;  // in file order
    std::map<std::string, Node*, std::less<>> index;
    std::vector<std::unique_ptr<Node>> tables;  // of a TableArray
};

// The tables become values once read; their leaves move into the values
// (a copy of a leaf, an inline table or array, would copy its whole tree).
// NOLINTNEXTLINE(misc-no-recursion): once per level of nesting, which ValueBudget bounds
Value ValueOf(Node& node) {
    if (node.kind == Node::Leaf) return std::move(node.leaf);
    Value value;
    value.line = node.line;
    if (node.kind == Node::TableArray) {
        value.kind = ValueKind::Array;
        for (auto& table : node.tables) value.items.push_back(ValueOf(*table));
        return value;
    }
    value.kind = ValueKind::Object;
    for (auto& [key, member] : node.members) {
        value.items.push_back(ValueOf(*member));
        value.items.back().key = key;
    }
    return value;
}

bool BareKeyChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

class TomlReader {
public:
    explicit TomlReader(std::string_view text) : in_(text), budget_(text.size()) {}

    Value Document() {
        Node* table = &root_;
        for (;;) {
            in_.SkipBlanks(false);
            if (in_.AtEnd()) break;
            const char c = in_.Peek();
            if (c == '\n') {
                in_.Advance();
                continue;
            }
            if (c == '#') {
                LineEnd();
                continue;
            }
            if (c == '[') {
                table = Header();
            } else {
                KeyValue(*table);
            }
            LineEnd();
        }
        return ValueOf(root_);
    }

private:
    TextCursor in_;
    ValueBudget budget_;
    Node root_;

    [[noreturn]] void Refuse(const std::string& why) const { in_.Refuse("not TOML: " + why); }
    [[noreturn]] void NestsTooDeep() const {
        in_.Refuse("nests deeper than " + std::to_string(ReaderLimits::DeepestNesting) +
                   " levels, deeper than any color scheme");
    }

    // After a statement: blanks, perhaps a comment, then the line's end
    // (LF or CR LF).
    void LineEnd() {
        in_.SkipBlanks(false);
        if (in_.Peek() == '#')
            while (!in_.AtEnd() && in_.Peek() != '\n' && !in_.LooksAt("\r\n")) {
                if (static_cast<unsigned char>(in_.Peek()) < 0x20 && in_.Peek() != '\t')
                    Refuse("a control character in a comment");
                in_.Advance();
            }
        if (in_.AtEnd()) return;
        if (!in_.Take("\r\n") && !in_.Take("\n")) Refuse("more on the line after its value");
    }

    std::vector<std::string> DottedKey() {
        std::vector<std::string> parts;
        for (;;) {
            in_.SkipBlanks(false);
            const char c = in_.Peek();
            if (c == '"' || c == '\'') {
                parts.push_back(String());
            } else {
                const size_t start = in_.Place();
                while (BareKeyChar(in_.Peek())) in_.Advance();
                if (in_.Place() == start) Refuse("no key here");
                parts.emplace_back(in_.From(start));
            }
            if (parts.size() > static_cast<size_t>(ReaderLimits::DeepestNesting))
                Refuse("a key of more than " + std::to_string(ReaderLimits::DeepestNesting) +
                       " dotted parts");
            in_.SkipBlanks(false);
            if (!in_.Take(".")) return parts;
        }
    }

    // A value's node counts as its value already has; a table's counts here.
    Node* NewMember(Node& table, const std::string& key, int line, bool isTable = true) {
        if (isTable) budget_.Made(line);
        auto node = std::make_unique<Node>();
        node->line = line;
        node->depth = table.depth + 1;
        if (node->depth > ReaderLimits::DeepestNesting) NestsTooDeep();
        Node* made = node.get();
        table.members.emplace_back(key, std::move(node));
        table.index.emplace(key, made);
        return made;
    }

    // The table at key inside table, made when missing; into an array of
    // tables' last table, as TOML has it.
    Node* Subtable(Node& table, const std::string& key, int line) {
        auto found = table.index.find(key);
        if (found == table.index.end()) return NewMember(table, key, line);
        Node* node = found->second;
        if (node->kind == Node::TableArray) return node->tables.back().get();
        if (node->kind != Node::Table) Refuse(Quoted(key) + " is a value, not a table");
        return node;
    }

    Node* Header() {
        const int line = in_.Line();
        const bool array = in_.Take("[[");
        if (!array) in_.Advance();
        std::vector<std::string> parts = DottedKey();
        if (!in_.Take(array ? "]]" : "]")) Refuse(array ? "no \"]]\" after the header" : "no \"]\" after the header");
        Node* table = &root_;
        for (size_t i = 0; i + 1 < parts.size(); ++i) table = Subtable(*table, parts[i], line);
        const std::string& last = parts.back();
        auto found = table->index.find(last);
        if (array) {
            Node* list = found == table->index.end() ? NewMember(*table, last, line) : found->second;
            if (found == table->index.end()) list->kind = Node::TableArray;
            if (list->kind != Node::TableArray) Refuse(Quoted(last) + " is not an array of tables");
            budget_.Made(line);
            list->tables.push_back(std::make_unique<Node>());
            list->tables.back()->line = line;
            list->tables.back()->depth = list->depth + 1;
            if (list->depth + 1 > ReaderLimits::DeepestNesting) NestsTooDeep();
            return list->tables.back().get();
        }
        Node* node = Subtable(*table, last, line);
        if (node->headed || (found != table->index.end() && found->second->kind == Node::TableArray))
            Refuse("the table " + Quoted(last) + " is defined twice");
        node->headed = true;
        return node;
    }

    // NOLINTNEXTLINE(misc-no-recursion): once per level of nesting, which ValueBudget bounds
    void KeyValue(Node& table) {
        const int line = in_.Line();
        std::vector<std::string> parts = DottedKey();
        if (!in_.Take("=")) Refuse("no \"=\" after the key");
        Node* into = &table;
        for (size_t i = 0; i + 1 < parts.size(); ++i) into = Subtable(*into, parts[i], line);
        if (into->index.count(parts.back()) != 0)
            Refuse("the key " + Quoted(parts.back()) + " is defined twice");
        in_.SkipBlanks(false);
        // The value lies as deep as its key: a level below its table.
        budget_.Descend(into->depth + 1, line);
        Value value = Parsed();
        budget_.Ascend(into->depth + 1);
        Node* node = NewMember(*into, parts.back(), line, false);
        node->kind = Node::Leaf;
        node->leaf = std::move(value);
    }

    // Between values of an array: blanks, line ends and comments.
    void SkipSpaceAndComments() {
        for (;;) {
            in_.SkipBlanks(true);
            if (in_.Peek() != '#') return;
            while (!in_.AtEnd() && in_.Peek() != '\n') in_.Advance();
        }
    }

    // NOLINTNEXTLINE(misc-no-recursion): once per level of nesting, which ValueBudget bounds
    Value Parsed() {
        Value value;
        value.line = in_.Line();
        budget_.Made(value.line);
        const char c = in_.Peek();
        if (c == '"' || c == '\'') {
            value.kind = ValueKind::String;
            value.text = String();
        } else if (c == '[') {
            Array(value);
        } else if (c == '{') {
            InlineTable(value);
        } else if (in_.Take("true") || in_.Take("false")) {
            value.kind = ValueKind::Bool;
            value.boolean = c == 't';
        } else {
            Bare(value);
        }
        return value;
    }

    // NOLINTNEXTLINE(misc-no-recursion): once per level of nesting, which ValueBudget bounds
    void Array(Value& value) {
        value.kind = ValueKind::Array;
        budget_.Enter(value.line);
        in_.Advance();
        for (;;) {
            SkipSpaceAndComments();
            if (in_.Take("]")) break;
            if (in_.AtEnd()) Refuse("an array without its \"]\"");
            value.items.push_back(Parsed());
            SkipSpaceAndComments();
            if (in_.Take("]")) break;
            if (!in_.Take(",")) Refuse("no \",\" or \"]\" in the array");
        }
        budget_.Leave();
    }

    // NOLINTNEXTLINE(misc-no-recursion): once per level of nesting, which ValueBudget bounds
    void InlineTable(Value& value) {
        budget_.Enter(value.line);
        in_.Advance();
        Node table;
        table.line = value.line;
        in_.SkipBlanks(false);
        if (!in_.Take("}")) {
            for (;;) {
                KeyValue(table);
                in_.SkipBlanks(false);
                if (in_.Take("}")) break;
                if (!in_.Take(",")) Refuse("no \",\" or \"}\" in the inline table");
            }
        }
        value = ValueOf(table);
        budget_.Leave();
    }

    // A number, or a date or time kept as its text.
    void Bare(Value& value) {
        const size_t start = in_.Place();
        while (BareKeyChar(in_.Peek()) || in_.Peek() == '+' || in_.Peek() == '.' || in_.Peek() == ':')
            in_.Advance();
        std::string token(in_.From(start));
        if (token.empty()) Refuse(in_.AtEnd() || in_.Peek() == '\n' ? "no value after \"=\"" : "no value here");
        value.text = token;
        std::string digits;
        for (char d : token)
            if (d != '_') digits += d;
        const bool sign = digits[0] == '+' || digits[0] == '-';
        const std::string body = digits.substr(sign ? 1 : 0);
        if (body == "inf" || body == "nan") {
            value.kind = ValueKind::Number;
            value.number = 0;
            return;
        }
        char* end = nullptr;
        if (body.rfind("0x", 0) == 0 || body.rfind("0o", 0) == 0 || body.rfind("0b", 0) == 0) {
            const int base = body[1] == 'x' ? 16 : body[1] == 'o' ? 8 : 2;
            value.number = static_cast<double>(std::strtoull(body.c_str() + 2, &end, base));
            if (sign || body.size() == 2 || *end != '\0') Refuse("not a number: " + Quoted(token));
        } else {
            value.number = std::strtod(digits.c_str(), &end);
            if (*end != '\0' || digits.find_first_of("xX") != std::string::npos) {
                if (token.find_first_of("-:") == std::string::npos || !(token[0] >= '0' && token[0] <= '9'))
                    Refuse("not a value: " + Quoted(token));
                value.kind = ValueKind::String;  // a date or time
                return;
            }
            if (!std::isfinite(value.number)) Refuse("the number " + Quoted(token) + " is too large");
        }
        value.kind = ValueKind::Number;
    }

    void Escape(std::string& text) {
        const char escape = in_.Peek();
        in_.Advance();
        switch (escape) {
            case '"': case '\\': text += escape; return;
            case 'b': text += '\b'; return;
            case 't': text += '\t'; return;
            case 'n': text += '\n'; return;
            case 'f': text += '\f'; return;
            case 'r': text += '\r'; return;
            case 'e': text += '\x1b'; return;
            case 'u': case 'U': {
                unsigned long point = 0;
                for (int i = 0; i < (escape == 'u' ? 4 : 8); ++i) {
                    const int digit = HexDigitValue(in_.Peek());
                    if (digit < 0) Refuse("\\u and \\U take hex digits");
                    point = point << 4 | static_cast<unsigned long>(digit);
                    in_.Advance();
                }
                if (point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
                    Refuse("\\u names no character");
                AppendUtf8(text, point);
                return;
            }
            default: break;
        }
        if (escape == ' ' || escape == '\t' || escape == '\r' || escape == '\n') {
            in_.SkipBlanks(true);  // a line-ending backslash in a multi-line string
            return;
        }
        Refuse("an unknown escape in a string");
    }

    std::string String() {
        const char quote = in_.Peek();
        const std::string triple(3, quote);
        const bool multi = in_.Take(triple);
        if (!multi) in_.Advance();
        // A line end right after the opening quotes is no part of the string.
        if (multi && !in_.Take("\r\n")) in_.Take("\n");
        std::string text;
        for (;;) {
            if (in_.AtEnd()) Refuse("a string without its closing quote");
            const char c = in_.Peek();
            if (multi ? in_.LooksAt(triple) && in_.Peek(3) != quote : c == quote) break;
            if (c == '\n' && !multi) Refuse("a string without its closing quote");
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                Refuse("a control character in a string");
            in_.Advance();
            if (c == '\\' && quote == '"')
                Escape(text);
            else
                text += c;
        }
        in_.Advance(multi ? 3 : 1);
        return text;
    }
};

}  // namespace

Value ReadToml(std::string_view text) { return TomlReader(text).Document(); }
