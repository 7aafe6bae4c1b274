// A reader's place in its input: the byte it is at and that byte's line.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "host_programs/rgbtheme/theme.h"

class TextCursor {
public:
    explicit TextCursor(std::string_view text) : text_(text) {}

    bool AtEnd() const { return at_ >= text_.size(); }
    // The byte here (or ahead), NUL past the end.
    char Peek(size_t ahead = 0) const {
        return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0';
    }
    bool LooksAt(std::string_view start) const { return text_.substr(at_, start.size()) == start; }
    int Line() const { return line_; }
    size_t Place() const { return at_; }
    std::string_view From(size_t place) const { return text_.substr(place, at_ - place); }
    std::string_view Rest() const { return text_.substr(at_); }

    void Advance(size_t count = 1) {
        for (; count > 0 && at_ < text_.size(); --count)
            if (text_[at_++] == '\n') ++line_;
    }
    // Takes start when the text is at it.
    bool Take(std::string_view start) {
        if (!LooksAt(start)) return false;
        Advance(start.size());
        return true;
    }
    // Moves past blanks and tabs (and line ends too when lines is true).
    void SkipBlanks(bool lines) {
        while (Peek() == ' ' || Peek() == '\t' || Peek() == '\r' || (lines && Peek() == '\n'))
            Advance();
    }
    [[noreturn]] void Refuse(const std::string& message) const { throw Refusal{message, line_}; }

private:
    std::string_view text_;
    size_t at_ = 0;
    int line_ = 1;
};

// The UTF-8 form of a code point, which the caller has checked.
void AppendUtf8(std::string& out, unsigned long point);
