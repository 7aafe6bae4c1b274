#include "host_programs/rgbtheme/yaml_reader.h"

#include <vector>

#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/text_cursor.h"

namespace {

struct YamlLine {
    int number;
    size_t indent;          // leading spaces
    std::string_view text;  // after them, without the line end
};

bool Blank(const YamlLine& line) { return line.text.empty() || line.text[0] == '#'; }

bool SequenceItem(std::string_view text) {
    return !text.empty() && text[0] == '-' && (text.size() == 1 || text[1] == ' ' || text[1] == '\t');
}

std::string_view TrimmedRight(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

std::string_view TrimmedLeft(std::string_view text) {
    while (!text.empty() && (text[0] == ' ' || text[0] == '\t')) text.remove_prefix(1);
    return text;
}

class YamlReader {
public:
    explicit YamlReader(std::string_view text) : budget_(text.size()) {
        if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
        int number = 1;
        bool started = false;
        while (!text.empty()) {
            const size_t end = text.find('\n');
            std::string_view raw = TrimmedRight(text.substr(0, end));
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            const int here = number++;
            if (raw.substr(0, 3) == "---" && (raw.size() == 3 || raw[3] == ' ')) {
                if (started) throw Refusal{"not YAML for a scheme: more than one document", here};
                started = true;
                if (!Blank({here, 0, TrimmedLeft(raw.substr(3))}))
                    throw Refusal{"not YAML for a scheme: a value on the \"---\" line", here};
                continue;
            }
            if (raw == "...") break;
            if (!started && !raw.empty() && raw[0] == '%') continue;  // a directive
            size_t indent = 0;
            while (indent < raw.size() && raw[indent] == ' ') ++indent;
            YamlLine line{here, indent, raw.substr(indent)};
            if (!line.text.empty() && line.text[0] == '\t' && !Blank({here, 0, TrimmedLeft(line.text)}))
                throw Refusal{"not YAML: a tab in the indentation", here};
            if (!Blank(line)) started = true;
            lines_.push_back(line);
        }
    }

    Value Document() {
        Value root = Block(0);
        SkipBlank();
        if (at_ < lines_.size()) Refuse("a line outside the document's top node", lines_[at_].number);
        return root;
    }

private:
    ValueBudget budget_;
    std::vector<YamlLine> lines_;
    size_t at_ = 0;

    [[noreturn]] static void Refuse(const std::string& why, int line) {
        throw Refusal{"not YAML: " + why, line};
    }

    void SkipBlank() {
        while (at_ < lines_.size() && Blank(lines_[at_])) ++at_;
    }

    // Where a "key:" ends in text (the colon's place), or npos.
    static size_t KeyColon(std::string_view text) {
        size_t from = 0;
        if (!text.empty() && (text[0] == '"' || text[0] == '\'')) {
            from = text.find(text[0], 1);
            if (from == std::string_view::npos) return from;
        }
        for (size_t i = from; i < text.size(); ++i) {
            if (text[i] == '#' && i > 0 && (text[i - 1] == ' ' || text[i - 1] == '\t')) break;
            if (text[i] == ':' && (i + 1 == text.size() || text[i + 1] == ' ' || text[i + 1] == '\t'))
                return i;
        }
        return std::string_view::npos;
    }

    // The node that starts at the next line indented at least least.
    // NOLINTNEXTLINE(misc-no-recursion): once per level of nesting, which ValueBudget bounds
    Value Block(size_t least) {
        SkipBlank();
        Value value;
        if (at_ == lines_.size() || lines_[at_].indent < least) return value;
        const YamlLine& line = lines_[at_];
        value.line = line.number;
        budget_.Made(line.number);
        if (SequenceItem(line.text)) {
            budget_.Enter(line.number);
            Sequence(value, line.indent);
            budget_.Leave();
        } else if (KeyColon(line.text) != std::string_view::npos) {
            budget_.Enter(line.number);
            Mapping(value, line.indent);
            budget_.Leave();
        } else {
            ++at_;
            Scalar(value, line.text, line.number);
        }
        return value;
    }

    // NOLINTNEXTLINE(misc-no-recursion): once per level of nesting, which ValueBudget bounds
    void Mapping(Value& map, size_t indent) {
        map.kind = ValueKind::Object;
        for (;;) {
            SkipBlank();
            if (at_ == lines_.size() || lines_[at_].indent < indent) return;
            const YamlLine line = lines_[at_];
            if (line.indent > indent) Refuse("indented more than the keys before it", line.number);
            if (SequenceItem(line.text)) return;
            const size_t colon = KeyColon(line.text);
            if (colon == std::string_view::npos) Refuse("a line without \"key:\" in a mapping", line.number);
            Value key;
            Scalar(key, line.text.substr(0, colon), line.number);
            ++at_;
            Value value = Rest(TrimmedLeft(line.text.substr(colon + 1)), indent, line.number);
            value.key = std::move(key.text);
            map.items.push_back(std::move(value));
        }
    }

    // NOLINTNEXTLINE(misc-no-recursion): once per level of nesting, which ValueBudget bounds
    void Sequence(Value& list, size_t indent) {
        list.kind = ValueKind::Array;
        for (;;) {
            SkipBlank();
            if (at_ == lines_.size() || lines_[at_].indent < indent) return;
            YamlLine& line = lines_[at_];
            if (line.indent > indent) Refuse("indented more than the items before it", line.number);
            if (!SequenceItem(line.text)) return;
            std::string_view rest = TrimmedLeft(line.text.substr(1));
            if (rest.empty() || rest[0] == '#') {
                ++at_;
                list.items.push_back(Block(indent + 1));
                continue;
            }
            // The item's own node starts on this line, after "- ".
            line.indent += line.text.size() - rest.size();
            line.text = rest;
            if (SequenceItem(rest) || KeyColon(rest) != std::string_view::npos) {
                list.items.push_back(Block(indent + 1));
            } else {
                ++at_;
                list.items.push_back(Rest(rest, line.indent, line.number));
            }
        }
    }

    // A mapping's value: on its key's line, or the block below it.
    // NOLINTNEXTLINE(misc-no-recursion): once per level of nesting, which ValueBudget bounds
    Value Rest(std::string_view text, size_t indent, int number) {
        Value value;
        value.line = number;
        if (text.empty() || text[0] == '#') {
            SkipBlank();
            if (at_ < lines_.size() && lines_[at_].indent == indent && SequenceItem(lines_[at_].text))
                return Block(indent);
            return Block(indent + 1);
        }
        budget_.Made(number);
        const char c = text[0];
        if (c == '&' || c == '*' || c == '!')
            Refuse("anchors, aliases and tags are not read in a scheme", number);
        if (c == '[' || c == '{') {
            if (text == "[]" || text == "{}") {
                value.kind = c == '[' ? ValueKind::Array : ValueKind::Object;
                return value;
            }
            Refuse("flow collections ([...] and {...}) are not read in a scheme", number);
        }
        if (c == '|' || c == '>') {
            BlockScalar(value, c == '>', indent);
            return value;
        }
        Scalar(value, text, number);
        return value;
    }

    void BlockScalar(Value& value, bool folded, size_t indent) {
        value.kind = ValueKind::String;
        while (at_ < lines_.size() && (lines_[at_].text.empty() || lines_[at_].indent > indent)) {
            if (!value.text.empty()) value.text += folded ? ' ' : '\n';
            value.text += lines_[at_].text;
            ++at_;
        }
    }

    static void Scalar(Value& value, std::string_view text, int number) {
        value.kind = ValueKind::String;
        value.line = number;
        const char quote = text.empty() ? '\0' : text[0];
        size_t end = 0;
        if (quote == '\'') {
            for (end = 1; end < text.size(); ++end) {
                if (text[end] != '\'') {
                    value.text += text[end];
                } else if (end + 1 < text.size() && text[end + 1] == '\'') {
                    value.text += '\'';
                    ++end;
                } else {
                    break;
                }
            }
        } else if (quote == '"') {
            for (end = 1; end < text.size() && text[end] != '"'; ++end) {
                if (text[end] != '\\') {
                    value.text += text[end];
                    continue;
                }
                if (++end == text.size()) break;
                const char e = text[end];
                const char* plain = "\"\\/ ";
                const char* from = "0abtnvfre";
                const char* to = "\0\a\b\t\n\v\f\r\x1b";
                if (std::string_view(plain).find(e) != std::string_view::npos) {
                    value.text += e;
                } else if (std::string_view(from).find(e) != std::string_view::npos) {
                    value.text += to[std::string_view(from).find(e)];
                } else if (e == 'x' || e == 'u' || e == 'U') {
                    const size_t digits = e == 'x' ? 2 : e == 'u' ? 4 : 8;
                    unsigned long point = 0;
                    for (size_t i = 0; i < digits; ++i) {
                        const int d = HexDigitValue(++end < text.size() ? text[end] : '\0');
                        if (d < 0) Refuse("\\x, \\u and \\U take hex digits", number);
                        point = point << 4 | static_cast<unsigned long>(d);
                    }
                    if (point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
                        Refuse("\\u names no character", number);
                    AppendUtf8(value.text, point);
                } else {
                    Refuse("an unknown escape in a string", number);
                }
            }
        } else {
            const size_t comment = text.find(" #");
            value.text = std::string(TrimmedRight(text.substr(0, comment)));
            return;
        }
        if (end >= text.size()) Refuse("a string without its closing quote on its line", number);
        std::string_view after = TrimmedLeft(text.substr(end + 1));
        if (!after.empty() && after[0] != '#') Refuse("more after the string's closing quote", number);
    }
};

}  // namespace

Value ReadYaml(std::string_view text) { return YamlReader(text).Document(); }
