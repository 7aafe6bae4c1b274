// The XML property list: a small XML reader that knows only what such a
// list is made of. Attributes are few (a plist element has one), so an
// element may have at most a handful, each checked against the others.
#include <cstdlib>
#include <cmath>

#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/plist_reader.h"
#include "host_programs/rgbtheme/text_cursor.h"

namespace {

const size_t MostAttributes = 8;

bool NameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
}

std::string Stripped(const std::string& text) {
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return {};
    return text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
}

class XmlPlistReader {
public:
    explicit XmlPlistReader(std::string_view text) : in_(text), budget_(text.size()) {
        int line = 1;
        for (size_t at = 0; at < text.size();) {
            const size_t length = Utf8Length(text, at);
            if (length == 0) throw Refusal{"not an XML property list: not UTF-8", line};
            if (text[at] == '\n') ++line;
            at += length;
        }
    }

    Value Document() {
        in_.Take("\xEF\xBB\xBF");
        if (in_.LooksAt("<?xml")) Declaration();
        Misc(true);
        if (!in_.LooksAt("<plist")) Refuse("no <plist> element");
        Element plist = StartTag();
        if (plist.empty) Refuse("an empty <plist>");
        Space();
        Value root = Parsed();
        Space();
        EndTag("plist");
        Misc(false);
        if (!in_.AtEnd()) Refuse("more after </plist>");
        return root;
    }

private:
    struct Element {
        std::string name;
        bool empty;  // <name/>
        int line;
    };

    TextCursor in_;
    ValueBudget budget_;

    [[noreturn]] void Refuse(const std::string& why) const { in_.Refuse("not an XML property list: " + why); }

    void Space() { in_.SkipBlanks(true); }

    std::string Name() {
        const size_t start = in_.Place();
        while (NameChar(in_.Peek())) in_.Advance();
        if (in_.Place() == start) Refuse("no name after \"<\"");
        return std::string(in_.From(start));
    }

    // Comments, processing instructions and, before the element, the
    // document type, whose internal subset (where entities are declared)
    // is refused and whose external one is never loaded.
    void Misc(bool beforeElement) {
        for (;;) {
            Space();
            if (in_.LooksAt("<!--")) {
                Comment();
            } else if (in_.LooksAt("<?")) {
                in_.Advance(2);
                while (!in_.AtEnd() && !in_.LooksAt("?>")) in_.Advance();
                if (!in_.Take("?>")) Refuse("a processing instruction without its \"?>\"");
            } else if (beforeElement && in_.LooksAt("<!DOCTYPE")) {
                in_.Advance(9);
                char quote = '\0';
                while (!in_.AtEnd() && (quote != '\0' || in_.Peek() != '>')) {
                    const char c = in_.Peek();
                    if (quote == '\0' && c == '[')
                        Refuse("a document type with declarations of its own (entities are not read)");
                    if (c == '"' || c == '\'') quote = quote == c ? '\0' : quote == '\0' ? c : quote;
                    in_.Advance();
                }
                if (!in_.Take(">")) Refuse("a document type without its \">\"");
            } else {
                return;
            }
        }
    }

    void Comment() {
        in_.Advance(4);
        while (!in_.AtEnd() && !in_.LooksAt("-->")) in_.Advance();
        if (!in_.Take("-->")) Refuse("a comment without its \"-->\"");
    }

    void Declaration() {
        in_.Advance(5);
        for (size_t count = 0;; ++count) {
            Space();
            if (in_.Take("?>")) return;
            if (count == MostAttributes) Refuse("too many attributes");
            const std::string name = Name();
            const std::string value = AttributeValue();
            if (name == "encoding" && value != "UTF-8" && value != "utf-8" && value != "UTF8" &&
                value != "utf8")
                Refuse("in the encoding " + Quoted(value) + "; only UTF-8 is read");
        }
    }

    std::string AttributeValue() {
        Space();
        if (!in_.Take("=")) Refuse("an attribute without \"=\"");
        Space();
        const char quote = in_.Peek();
        if (quote != '"' && quote != '\'') Refuse("an attribute value without quotes");
        in_.Advance();
        std::string value;
        while (!in_.AtEnd() && in_.Peek() != quote) {
            if (in_.Peek() == '<') Refuse("a \"<\" in an attribute value");
            if (in_.Peek() == '&') {
                Reference(value);
            } else {
                value += in_.Peek();
                in_.Advance();
            }
        }
        if (!in_.Take(std::string_view(&quote, 1))) Refuse("an attribute value without its closing quote");
        return value;
    }

    Element StartTag() {
        Element element{"", false, in_.Line()};
        in_.Advance();
        element.name = Name();
        std::string names[MostAttributes];
        for (size_t count = 0;; ++count) {
            const bool spaced = in_.Peek() == ' ' || in_.Peek() == '\t' || in_.Peek() == '\n' || in_.Peek() == '\r';
            Space();
            if (in_.Take("/>")) {
                element.empty = true;
                return element;
            }
            if (in_.Take(">")) return element;
            if (!spaced) Refuse("no space before an attribute of <" + element.name + ">");
            if (count == MostAttributes)
                Refuse("<" + element.name + "> has more than " + std::to_string(MostAttributes) +
                       " attributes, more than any property list has");
            names[count] = Name();
            for (size_t i = 0; i < count; ++i)
                if (names[i] == names[count]) Refuse("the attribute " + Quoted(names[count]) + " twice");
            AttributeValue();
        }
    }

    void EndTag(const std::string& name) {
        if (!in_.Take("</") || !in_.Take(name)) Refuse("no </" + name + "> where <" + name + "> ends");
        Space();
        if (!in_.Take(">")) Refuse("no \">\" after </" + name);
    }

    // XML's five named entities and character references; nothing else.
    void Reference(std::string& text) {
        static const struct {
            const char* name;
            char character;
        } named[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
        for (const auto& entity : named)
            if (in_.Take(entity.name)) {
                text += entity.character;
                return;
            }
        if (!in_.Take("&#")) Refuse("an entity other than XML's own five (entities are not read)");
        const bool hex = in_.Take("x");
        unsigned long point = 0;
        size_t digits = 0;
        for (; in_.Peek() != ';' && digits < 8; ++digits) {
            const char c = in_.Peek();
            const int d = hex ? HexDigitValue(c) : c >= '0' && c <= '9' ? c - '0' : -1;
            if (d < 0) Refuse("a character reference that is not a number");
            point = point * (hex ? 16 : 10) + static_cast<unsigned long>(d);
            in_.Advance();
        }
        if (digits == 0 || !in_.Take(";") || point == 0 || point > 0x10FFFF ||
            (point >= 0xD800 && point <= 0xDFFF))
            Refuse("a character reference to no character");
        AppendUtf8(text, point);
    }

    // An element's text, up to its end tag; comments are left out.
    std::string Text(const Element& element) {
        std::string text;
        if (element.empty) return text;
        for (;;) {
            if (in_.AtEnd()) Refuse("<" + element.name + "> without its end");
            if (in_.LooksAt("<![CDATA[")) {
                in_.Advance(9);
                while (!in_.AtEnd() && !in_.LooksAt("]]>")) {
                    text += in_.Peek();
                    in_.Advance();
                }
                if (!in_.Take("]]>")) Refuse("a CDATA section without its \"]]>\"");
            } else if (in_.LooksAt("<!--")) {
                Comment();
            } else if (in_.LooksAt("</")) {
                break;
            } else if (in_.Peek() == '<') {
                Refuse("an element inside <" + element.name + ">");
            } else if (in_.Peek() == '&') {
                Reference(text);
            } else {
                text += in_.Peek();
                in_.Advance();
            }
        }
        EndTag(element.name);
        return text;
    }

    // Space and comments between the elements of a dict or array.
    void Between() {
        for (;;) {
            Space();
            if (!in_.LooksAt("<!--")) return;
            Comment();
        }
    }

    // NOLINTNEXTLINE(misc-no-recursion): once per level of nesting, which ValueBudget bounds
    Value Parsed() {
        Between();
        if (in_.AtEnd()) Refuse("the text ends where a value should be");
        if (in_.Peek() != '<' || in_.LooksAt("</")) Refuse("no value here");
        Element element = StartTag();
        Value value;
        value.line = element.line;
        budget_.Made(value.line);
        const std::string& name = element.name;
        if (name == "dict" || name == "array") {
            value.kind = name == "dict" ? ValueKind::Object : ValueKind::Array;
            if (element.empty) return value;
            budget_.Enter(value.line);
            for (;;) {
                Between();
                if (in_.AtEnd()) Refuse("the text ends inside <" + name + ">");
                if (in_.LooksAt("</")) break;
                std::string key;
                if (value.kind == ValueKind::Object) {
                    if (!in_.LooksAt("<key")) Refuse("a dict entry without its <key>");
                    Element keyElement = StartTag();
                    if (keyElement.name != "key") Refuse("a dict entry without its <key>");
                    key = Text(keyElement);
                    Between();
                    if (in_.LooksAt("</")) Refuse("the key " + Quoted(key) + " without its value");
                }
                value.items.push_back(Parsed());
                value.items.back().key = std::move(key);
            }
            EndTag(name);
            budget_.Leave();
        } else if (name == "true" || name == "false") {
            value.kind = ValueKind::Bool;
            value.boolean = name == "true";
            if (!Stripped(Text(element)).empty()) Refuse("text inside <" + name + ">");
        } else if (name == "string" || name == "data" || name == "date") {
            value.kind = ValueKind::String;
            value.text = Text(element);
        } else if (name == "real" || name == "integer") {
            value.kind = ValueKind::Number;
            value.text = Stripped(Text(element));
            char* end = nullptr;
            value.number = std::strtod(value.text.c_str(), &end);
            if (value.text.empty() || *end != '\0' || !std::isfinite(value.number))
                throw Refusal{"not an XML property list: <" + name + "> holds no number it can take: " +
                                  Quoted(value.text),
                              value.line};
        } else {
            throw Refusal{"not an XML property list: no property list holds <" + name + ">", value.line};
        }
        return value;
    }
};

}  // namespace

Value ReadXmlPlist(std::string_view text) { return XmlPlistReader(text).Document(); }
