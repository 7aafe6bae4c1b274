#include "host_programs/rgbtheme/json_reader.h"

#include <cmath>
#include <cstdlib>

#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/text_cursor.h"

namespace {

class JsonReader {
public:
    explicit JsonReader(std::string_view text) : in_(text), budget_(text.size()) {}

    Value Document() {
        SkipSpace();
        Value root = Parsed();
        SkipSpace();
        if (!in_.AtEnd()) Refuse("more after the value's end");
        return root;
    }

private:
    TextCursor in_;
    ValueBudget budget_;

    [[noreturn]] void Refuse(const std::string& why) const { in_.Refuse("not JSON: " + why); }

    void SkipSpace() {
        for (;;) {
            in_.SkipBlanks(true);
            if (in_.Take("//")) {
                while (!in_.AtEnd() && in_.Peek() != '\n') in_.Advance();
            } else if (in_.LooksAt("/*")) {
                const int line = in_.Line();
                in_.Advance(2);
                while (!in_.AtEnd() && !in_.LooksAt("*/")) in_.Advance();
                if (!in_.Take("*/")) throw Refusal{"not JSON: a comment without its end", line};
            } else {
                return;
            }
        }
    }

    // NOLINTNEXTLINE(misc-no-recursion): once per level of nesting, which ValueBudget bounds
    Value Parsed() {
        Value value;
        value.line = in_.Line();
        budget_.Made(value.line);
        const char c = in_.Peek();
        if (c == '{' || c == '[') {
            Container(value, c == '{');
        } else if (c == '"') {
            value.kind = ValueKind::String;
            value.text = String();
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            Number(value);
        } else if (in_.Take("true") || in_.Take("false")) {
            value.kind = ValueKind::Bool;
            value.boolean = c == 't';
        } else if (in_.Take("null")) {
            value.kind = ValueKind::Null;
        } else {
            Refuse(in_.AtEnd() ? "the text ends where a value should be" : "no value here");
        }
        return value;
    }

    // NOLINTNEXTLINE(misc-no-recursion): once per level of nesting, which ValueBudget bounds
    void Container(Value& value, bool object) {
        value.kind = object ? ValueKind::Object : ValueKind::Array;
        const char close = object ? '}' : ']';
        budget_.Enter(value.line);
        in_.Advance();
        for (;;) {
            SkipSpace();
            if (in_.Peek() == close) break;
            if (!value.items.empty()) {
                if (in_.Peek() != ',') Refuse(std::string("no \",\" or \"") + close + "\" here");
                in_.Advance();
                SkipSpace();
                if (in_.Peek() == close) break;
            }
            std::string key;
            if (object) {
                if (in_.Peek() != '"') Refuse("an object's key is a string in quotes");
                key = String();
                SkipSpace();
                if (!in_.Take(":")) Refuse("no \":\" after the key");
                SkipSpace();
            }
            value.items.push_back(Parsed());
            value.items.back().key = std::move(key);
        }
        in_.Advance();
        budget_.Leave();
    }

    unsigned Hex4() {
        unsigned point = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = HexDigitValue(in_.Peek());
            if (digit < 0) Refuse("\\u takes four hex digits");
            point = point << 4 | static_cast<unsigned>(digit);
            in_.Advance();
        }
        return point;
    }

    std::string String() {
        in_.Advance();
        std::string text;
        for (;;) {
            if (in_.AtEnd()) Refuse("a string without its closing quote");
            const char c = in_.Peek();
            if (c == '"') break;
            if (static_cast<unsigned char>(c) < 0x20) Refuse("a control character in a string");
            in_.Advance();
            if (c != '\\') {
                text += c;
                continue;
            }
            const char escape = in_.Peek();
            in_.Advance();
            switch (escape) {
                case '"': case '\\': case '/': text += escape; break;
                case 'b': text += '\b'; break;
                case 'f': text += '\f'; break;
                case 'n': text += '\n'; break;
                case 'r': text += '\r'; break;
                case 't': text += '\t'; break;
                case 'u': {
                    unsigned long point = Hex4();
                    if (point >= 0xD800 && point < 0xDC00 && in_.Take("\\u")) {
                        const unsigned low = Hex4();
                        if (low < 0xDC00 || low > 0xDFFF) Refuse("a lone surrogate in \\u");
                        point = 0x10000 + ((point - 0xD800) << 10) + (low - 0xDC00);
                    } else if (point >= 0xD800 && point <= 0xDFFF) {
                        Refuse("a lone surrogate in \\u");
                    }
                    AppendUtf8(text, point);
                    break;
                }
                default: Refuse("an unknown escape in a string");
            }
        }
        in_.Advance();
        return text;
    }

    void Digits() {
        if (!(in_.Peek() >= '0' && in_.Peek() <= '9')) Refuse("a number without its digits");
        while (in_.Peek() >= '0' && in_.Peek() <= '9') in_.Advance();
    }

    void Number(Value& value) {
        const size_t start = in_.Place();
        in_.Take("-");
        if (!in_.Take("0")) Digits();
        if (in_.Take(".")) Digits();
        if (in_.Peek() == 'e' || in_.Peek() == 'E') {
            in_.Advance();
            if (in_.Peek() == '+' || in_.Peek() == '-') in_.Advance();
            Digits();
        }
        value.kind = ValueKind::Number;
        value.text = std::string(in_.From(start));
        value.number = std::strtod(value.text.c_str(), nullptr);
        if (!std::isfinite(value.number))
            throw Refusal{"not JSON: the number " + Quoted(value.text) + " is too large", value.line};
    }
};

}  // namespace

Value ReadJson(std::string_view text) { return JsonReader(text).Document(); }
