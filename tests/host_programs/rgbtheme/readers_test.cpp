// The structured readers: what they make of the forms schemes use, and
// that every input beyond their bounds (deep, wide, huge numbers, entities,
// circular references) is refused with its reason and line, never a crash.
#include <gtest/gtest.h>

#include <functional>

#include "host_programs/rgbtheme/color_spaces.h"
#include "host_programs/rgbtheme/color_text.h"
#include "host_programs/rgbtheme/json_reader.h"
#include "host_programs/rgbtheme/plist_reader.h"
#include "host_programs/rgbtheme/toml_reader.h"
#include "host_programs/rgbtheme/yaml_reader.h"

namespace {

using Reader = Value (*)(std::string_view);

std::string Repeated(const std::string& part, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += part;
    return text;
}

// A binary property list of the given objects (object 0 the top), with
// one-byte references and offsets as wide as the file needs.
std::string BinaryPlist(const std::vector<std::string>& objects) {
    std::string bytes = "bplist00";
    std::vector<uint64_t> offsets;
    for (const std::string& object : objects) {
        offsets.push_back(bytes.size());
        bytes += object;
    }
    const uint64_t table = bytes.size();
    for (uint64_t offset : offsets) {
        bytes += static_cast<char>(offset >> 8);
        bytes += static_cast<char>(offset & 0xFF);
    }
    std::string trailer(32, '\0');
    trailer[6] = 2;
    trailer[7] = 1;
    auto put = [&](size_t at, uint64_t value) {
        for (int i = 7; i >= 0; --i, value >>= 8) trailer[at + static_cast<size_t>(i)] = static_cast<char>(value & 0xFF);
    };
    put(8, objects.size());
    put(16, 0);
    put(24, table);
    return bytes + trailer;
}

std::string Ascii(const std::string& text) { return static_cast<char>(0x50 | text.size()) + text; }

TEST(Readers, TakeTheFormsSchemesUse) {
    const struct {
        const char* what;
        Reader read;
        std::string text;
        std::function<const Value*(const Value&)> find;
        const char* expected;  // the text of the value found
        int line;
    } cases[] = {
        {"json object in an array with comments and a trailing comma", ReadJson,
         "// settings\n{\"schemes\": [ /* one */ {\"red\": \"#ff0000\", },\n],}",
         [](const Value& v) { return v.Member("schemes")->items[0].Member("red"); }, "#ff0000", 2},
        {"json escapes and a surrogate pair", ReadJson, "{\"n\": \"a\\\"\\u00e9\\ud83d\\ude00\"}",
         [](const Value& v) { return v.Member("n"); }, "a\"\xC3\xA9\xF0\x9F\x98\x80", 1},
        {"json number as written", ReadJson, "[1, -2.5e3]", [](const Value& v) { return &v.items[1]; }, "-2.5e3", 1},
        {"toml dotted header and quoted key", ReadToml,
         "# c\n[colors.\"normal\"]\nred = '#ff0000' # c\n",
         [](const Value& v) { return v.At({"colors", "normal", "red"}); }, "#ff0000", 3},
        {"toml dotted key, inline table, multi-line array", ReadToml,
         "a.b = { c = \"x\", d = [\n 1,\n 2, # two\n] }\n",
         [](const Value& v) { return v.At({"a", "b", "c"}); }, "x", 1},
        {"toml array of tables", ReadToml, "[[t]]\nx = 1\n[[t]]\nx = \"two\"\n",
         [](const Value& v) { return v.Member("t")->items[1].Member("x"); }, "two", 4},
        {"toml multi-line string", ReadToml, "s = \"\"\"\nab\\\n   c\"\"\"\n",
         [](const Value& v) { return v.Member("s"); }, "abc", 1},
        {"toml with CR LF line ends after comments and quotes", ReadToml,
         "# c\r\n[colors] # c\r\ns = \"\"\"\r\nab\"\"\"\r\nred = '#ff0000'\r\n",
         [](const Value& v) { return v.At({"colors", "s"}); }, "ab", 3},
        {"toml date kept as text", ReadToml, "d = 1979-05-27T07:32:00Z\n",
         [](const Value& v) { return v.Member("d"); }, "1979-05-27T07:32:00Z", 1},
        {"yaml nested mapping, quotes and comments", ReadYaml,
         "---\n# base16\nscheme: 'It''s'\npalette:\n  base00: \"#000000\" # black\n  base01: 000000\n",
         [](const Value& v) { return v.At({"palette", "base01"}); }, "000000", 6},
        {"yaml single quotes", ReadYaml, "scheme: 'It''s'\n", [](const Value& v) { return v.Member("scheme"); },
         "It's", 1},
        {"yaml sequence of mappings", ReadYaml, "colors:\n- name: a\n  hex: '#010203'\n- name: b\n",
         [](const Value& v) { return v.Member("colors")->items[0].Member("hex"); }, "#010203", 3},
        {"yaml block scalar", ReadYaml, "description: |\n  two\n  lines\nx: y\n",
         [](const Value& v) { return v.Member("description"); }, "two\nlines", 1},
        {"xml plist with entities of its own and a comment", ReadPlist,
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<dict>\n<!-- c -->\n"
         "<key>a&amp;b</key>\n<string>&#x41;&lt;</string>\n</dict>\n</plist>\n",
         [](const Value& v) { return v.Member("a&b"); }, "A<", 7},
        {"binary plist dict", ReadPlist,
         BinaryPlist({"\xD1\x01\x02", Ascii("Red Component"), std::string("\x23\x3F\xE0\x00\x00\x00\x00\x00\x00", 9)}),
         [](const Value& v) { return v.Member("Red Component"); }, "0.5", 0},
        {"binary plist UTF-16 string", ReadPlist,
         BinaryPlist({"\xA1\x01", std::string("\x63\x00\xE9\xD8\x3D\xDE\x00", 7)}),
         [](const Value& v) { return &v.items[0]; }, "\xC3\xA9\xF0\x9F\x98\x80", 0},
    };
    for (const auto& c : cases) {
        try {
            const Value root = c.read(c.text);
            const Value* found = c.find(root);
            ASSERT_NE(found, nullptr) << c.what;
            EXPECT_EQ(found->text, c.expected) << c.what;
            EXPECT_EQ(found->line, c.line) << c.what;
        } catch (const Refusal& refusal) {
            ADD_FAILURE() << c.what << ": refused at " << refusal.line << ": " << refusal.message;
        }
    }
}

TEST(Readers, RefuseWhatIsBeyondTheirBoundsWithTheReason) {
    const std::string deepJson = "{\"black\":" + Repeated("[", 100000) + Repeated("]", 100000) + "}";
    const std::string manyValues = "[" + Repeated("0,", 200000) + "0]";
    std::string attributes = "<plist";
    for (int i = 0; i < 100000; ++i) attributes += " a" + std::to_string(i) + "=\"\"";
    attributes += "><dict/></plist>";
    // Each object a dict of two entries whose values are both the next:
    // 2^40 values were it followed as a tree.
    std::vector<std::string> shared;
    for (int i = 0; i < 40; ++i) shared.push_back(std::string("\xD2", 1) + '\x29' + '\x29' +
                                                  static_cast<char>(i + 1) + static_cast<char>(i + 1));
    shared.push_back("\x09");
    while (shared.size() < 0x2A) shared.push_back(Ascii("k"));
    const struct {
        const char* what;
        Reader read;
        std::string text;
        const char* message;
        int line;
    } cases[] = {
        {"json nested 100k deep", ReadJson, deepJson, "nests deeper than 64 levels", 1},
        {"json number too large", ReadJson, "{\"a\": 1,\n\"x\":1e400}", "the number \"1e400\" is too large", 2},
        {"json negative number too large", ReadJson, "[-1" + Repeated("0", 400) + "]", "is too large", 1},
        {"json too many values", ReadJson, manyValues, "more than 100000 values", 1},
        {"json larger than a scheme", ReadJson, "\"" + Repeated("x", (1 << 20) + 1) + "\"", "larger than any color scheme", 0},
        {"json unterminated comment", ReadJson, "{\n/* x", "a comment without its end", 2},
        {"json control character in a string", ReadJson, "[\"a\x01\"]", "a control character", 1},
        {"json lone surrogate", ReadJson, "[\"\\ud800\"]", "lone surrogate", 1},
        {"toml 500k dotted parts in a header", ReadToml, "[" + Repeated("a.", 500000) + "a]\n",
         "more than 64 dotted parts", 1},
        {"toml nested arrays", ReadToml, "a = " + Repeated("[", 100000) + "\n", "nests deeper than 64 levels", 1},
        {"toml header and dotted key deep together", ReadToml,
         "[" + Repeated("a.", 39) + "a]\n" + Repeated("b.", 39) + "b = 1\n", "nests deeper than 64 levels", 2},
        {"toml key twice", ReadToml, "a = 1\nb = 2\na = 3\n", "the key \"a\" is defined twice", 3},
        {"toml table twice", ReadToml, "[t]\n[u]\n[t]\n", "the table \"t\" is defined twice", 3},
        {"toml value used as a table", ReadToml, "a = 1\n[a.b]\n", "\"a\" is a value, not a table", 2},
        {"toml number too large", ReadToml, "x = 1e400\n", "is too large", 1},
        {"toml unterminated string", ReadToml, "x = \"abc\ny = 1\n", "without its closing quote", 1},
        {"yaml alias", ReadYaml, "a: &x 1\nb: *x\n", "anchors, aliases and tags", 1},
        {"yaml flow collection", ReadYaml, "a: [1, 2]\n", "flow collections", 1},
        {"yaml two documents", ReadYaml, "---\na: 1\n---\nb: 2\n", "more than one document", 3},
        {"yaml nested 100k deep", ReadYaml, [] {
             std::string text;
             for (size_t i = 0; i < 200; ++i) text += std::string(i, ' ') + "k:\n";
             return text;
         }(), "nests deeper than 64 levels", 65},
        {"yaml tab indentation", ReadYaml, "a:\n\tb: 1\n", "a tab in the indentation", 2},
        {"xml 100k attributes", ReadPlist, attributes, "<plist> has more than 8 attributes", 1},
        {"xml attribute twice", ReadPlist, "<plist a=\"1\" a=\"2\"><dict/></plist>", "the attribute \"a\" twice", 1},
        {"xml entity", ReadPlist, "<plist><string>&xxe;</string></plist>", "an entity other than XML's own five", 1},
        {"xml internal DTD subset", ReadPlist,
         "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [<!ENTITY a \"b\">]>\n<plist><string>&a;</string></plist>",
         "declarations of its own", 2},
        {"xml another encoding", ReadPlist, "<?xml version=\"1.0\" encoding=\"UTF-16\"?><plist/>", "only UTF-8 is read", 1},
        {"xml not UTF-8", ReadPlist, "<plist>\n<string>\xE9</string></plist>", "not UTF-8", 2},
        {"xml nested 100k deep", ReadPlist, "<plist>" + Repeated("<array>", 100000), "nests deeper than 64 levels", 1},
        {"xml number too large", ReadPlist, "<plist><real>1e999</real></plist>", "holds no number it can take", 1},
        {"xml element of no plist", ReadPlist, "<plist><script/></plist>", "no property list holds <script>", 1},
        {"binary truncated", ReadPlist, "bplist00\xD1", "shorter than its header and trailer", 0},
        {"binary object refers to itself", ReadPlist, BinaryPlist({std::string("\xA1\x00", 2)}), "or refers to itself", 0},
        {"binary shared objects 2^40 times over", ReadPlist, BinaryPlist(shared), "more than 100000 values", 0},
        {"binary reference to no object", ReadPlist, BinaryPlist({"\xA1\x07"}), "a reference to no object", 0},
        {"binary count beyond the file", ReadPlist, BinaryPlist({"\x5F\x13\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF"}),
         "a count larger than the file", 0},
    };
    for (const auto& c : cases) {
        try {
            c.read(c.text);
            ADD_FAILURE() << c.what << ": read";
        } catch (const Refusal& refusal) {
            EXPECT_NE(refusal.message.find(c.message), std::string::npos) << c.what << ": " << refusal.message;
            EXPECT_EQ(refusal.line, c.line) << c.what << ": " << refusal.message;
        }
    }
}

TEST(ColorSpaces, DisplayP3BecomesTheSrgbColorItIs) {
    const struct {
        double p3[3];
        uint8_t srgb[3];
    } cases[] = {
        {{0.6, 0.6, 0.6}, {153, 153, 153}},  // the same white and curve: grays stay
        {{0.8, 0.4, 0.2}, {219, 94, 31}},
        {{0.2, 0.6, 0.9}, {0, 156, 236}},  // outside sRGB: red cut to 0
        {{0.0, 1.0, 0.0}, {0, 255, 0}},
    };
    for (const auto& c : cases) {
        double rgb[3] = {c.p3[0], c.p3[1], c.p3[2]};
        DisplayP3ToSrgb(rgb);
        for (int beam = 0; beam < 3; ++beam) EXPECT_EQ(EightBit(rgb[beam]), c.srgb[beam]) << c.p3[0] << " " << beam;
    }
}

TEST(Messages, ShowEveryControlAsAStandIn) {
    const struct {
        std::string text, shown;
    } cases[] = {
        {"a\x1b[2Jb\x7f", "a?[2Jb?"},
        {"raw \x9b" "31m and \x85", "raw ?31m and ?"},
        {"utf-8 \xC2\x9B" "31m \xC2\x85", "utf-8 ?31m ?"},
        {"kept: \xC3\xA9 \xC2\xA0 \xE2\x82\xAC \xC5\x82", "kept: \xC3\xA9 \xC2\xA0 \xE2\x82\xAC \xC5\x82"},
        {"cut \xC2", "cut \xC2"},
    };
    for (const auto& c : cases) EXPECT_EQ(Printable(c.text), c.shown) << c.text;
}

}  // namespace
