// The binary property list (bplist00): objects found through an offset
// table, a trailer at the end saying where. Objects refer to each other
// by number, so a forged file can make them refer in a circle, or to one
// object many times over: the nesting limit ends the circle, and every
// object taken counts against the reader's limit of values, however
// often it is referred to.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "host_programs/rgbtheme/plist_reader.h"
#include "host_programs/rgbtheme/text_cursor.h"

namespace {

const size_t TrailerSize = 32;

class BinaryPlistReader {
public:
    explicit BinaryPlistReader(std::string_view bytes) : bytes_(bytes), budget_(bytes.size()) {
        if (bytes.size() < 8 + TrailerSize) Refuse("shorter than its header and trailer", 0);
        const size_t trailer = bytes.size() - TrailerSize;
        offsetSize_ = static_cast<uint8_t>(bytes[trailer + 6]);
        refSize_ = static_cast<uint8_t>(bytes[trailer + 7]);
        objectCount_ = Unsigned(trailer + 8, 8);
        top_ = Unsigned(trailer + 16, 8);
        tableStart_ = Unsigned(trailer + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8)
            Refuse("a trailer with sizes other than 1 to 8 bytes", trailer);
        if (objectCount_ == 0 || objectCount_ > ReaderLimits::MostValues || top_ >= objectCount_)
            Refuse("a trailer with an object count or top object out of range", trailer);
        if (tableStart_ < 8 || tableStart_ > trailer || (trailer - tableStart_) / offsetSize_ < objectCount_)
            Refuse("an offset table outside the file", trailer);
    }

    Value Document() { return Object(top_, 0); }

private:
    std::string_view bytes_;
    ValueBudget budget_;
    uint8_t offsetSize_, refSize_;
    uint64_t objectCount_, top_, tableStart_;

    [[noreturn]] static void Refuse(const std::string& why, uint64_t offset) {
        throw Refusal{"not a binary property list: " + why + " (at byte " + std::to_string(offset) + ")"};
    }

    // A big-endian number of size bytes at offset, which the caller has
    // checked lies inside the file.
    uint64_t Unsigned(uint64_t offset, size_t size) const {
        uint64_t value = 0;
        for (size_t i = 0; i < size; ++i) value = value << 8 | static_cast<uint8_t>(bytes_[offset + i]);
        return value;
    }

    // Where the object's contents end: the start of the offset table.
    void Need(uint64_t offset, uint64_t size) const {
        if (offset > tableStart_ || size > tableStart_ - offset) Refuse("an object that runs past its end", offset);
    }

    // An object's count of items or bytes: in its marker's low four bits,
    // or when they are all set, in the integer object that follows.
    uint64_t Count(uint8_t marker, uint64_t& at) const {
        if ((marker & 0x0F) != 0x0F) return marker & 0x0F;
        Need(at, 1);
        const uint8_t intMarker = static_cast<uint8_t>(bytes_[at]);
        if ((intMarker & 0xF0) != 0x10 || (intMarker & 0x0F) > 3) Refuse("a count that is not an integer", at);
        const size_t size = size_t{1} << (intMarker & 0x0F);
        Need(at + 1, size);
        const uint64_t count = Unsigned(at + 1, size);
        at += 1 + size;
        if (count > bytes_.size()) Refuse("a count larger than the file", at);
        return count;
    }

    uint64_t Reference(uint64_t at) const {
        const uint64_t ref = Unsigned(at, refSize_);
        if (ref >= objectCount_) Refuse("a reference to no object", at);
        return ref;
    }

    // NOLINTNEXTLINE(misc-no-recursion): once per level of nesting, which ValueBudget bounds
    Value Object(uint64_t ref, int depth) {
        const uint64_t offset = Unsigned(tableStart_ + ref * offsetSize_, offsetSize_);
        if (offset < 8 || offset >= tableStart_) Refuse("an object outside the file", tableStart_ + ref * offsetSize_);
        Value value;
        budget_.Made(0);
        const uint8_t marker = static_cast<uint8_t>(bytes_[offset]);
        const uint8_t low = marker & 0x0F;
        uint64_t at = offset + 1;
        switch (marker >> 4) {
            case 0x0:
                if (marker == 0x08 || marker == 0x09) {
                    value.kind = ValueKind::Bool;
                    value.boolean = marker == 0x09;
                } else if (marker != 0x00) {
                    Refuse("an unknown object", offset);
                }
                return value;
            case 0x1: {
                if (low > 3) Refuse("an integer of more than 8 bytes", offset);
                const size_t size = size_t{1} << low;
                Need(at, size);
                const uint64_t raw = Unsigned(at, size);
                value.kind = ValueKind::Number;
                value.number = size == 8 ? static_cast<double>(static_cast<int64_t>(raw)) : static_cast<double>(raw);
                value.text = size == 8 ? std::to_string(static_cast<int64_t>(raw)) : std::to_string(raw);
                return value;
            }
            case 0x2:
            case 0x3: {
                const size_t size = (marker >> 4) == 0x3 ? 8 : size_t{1} << low;
                if ((marker >> 4) == 0x3 ? marker != 0x33 : size != 4 && size != 8)
                    Refuse("a real that is neither 4 nor 8 bytes", offset);
                Need(at, size);
                const uint64_t raw = Unsigned(at, size);
                if (size == 4) {
                    float f;
                    const uint32_t narrow = static_cast<uint32_t>(raw);
                    std::memcpy(&f, &narrow, 4);
                    value.number = f;
                } else {
                    std::memcpy(&value.number, &raw, 8);
                }
                if (!std::isfinite(value.number)) Refuse("a real that is no finite number", offset);
                value.kind = ValueKind::Number;
                char text[40];
                (void)std::snprintf(text, sizeof text, "%.17g", value.number);
                value.text = text;
                return value;
            }
            case 0x4:
            case 0x5:
            case 0x6: {
                const uint64_t count = Count(marker, at);
                const uint64_t size = (marker >> 4) == 0x6 ? 2 * count : count;
                Need(at, size);
                value.kind = ValueKind::String;
                if ((marker >> 4) != 0x6) {
                    value.text = std::string(bytes_.substr(at, size));
                    return value;
                }
                for (uint64_t i = 0; i < count; ++i) {
                    unsigned long unit = Unsigned(at + 2 * i, 2);
                    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < count) {
                        const unsigned long second = Unsigned(at + 2 * (i + 1), 2);
                        if (second >= 0xDC00 && second <= 0xDFFF) {
                            unit = 0x10000 + ((unit - 0xD800) << 10) + (second - 0xDC00);
                            ++i;
                        }
                    }
                    if (unit >= 0xD800 && unit <= 0xDFFF) Refuse("a lone surrogate in a string", at + 2 * i);
                    AppendUtf8(value.text, unit);
                }
                return value;
            }
            case 0x8:
                Need(at, low + 1u);
                value.kind = ValueKind::Number;
                value.number = static_cast<double>(Unsigned(at, low + 1u));
                value.text = std::to_string(Unsigned(at, low + 1u));
                return value;
            case 0xA:
            case 0xC:
            case 0xD: {
                const bool dict = (marker >> 4) == 0xD;
                const uint64_t count = Count(marker, at);
                if (count > ReaderLimits::MostValues) Refuse("more items than any scheme has", offset);
                Need(at, (dict ? 2 : 1) * count * refSize_);
                if (depth >= ReaderLimits::DeepestNesting)
                    Refuse("nests deeper than " + std::to_string(ReaderLimits::DeepestNesting) +
                               " levels (or refers to itself)",
                           offset);
                value.kind = dict ? ValueKind::Object : ValueKind::Array;
                for (uint64_t i = 0; i < count; ++i) {
                    if (!dict) {
                        value.items.push_back(Object(Reference(at + i * refSize_), depth + 1));
                        continue;
                    }
                    Value key = Object(Reference(at + i * refSize_), depth + 1);
                    if (!key.Is(ValueKind::String)) Refuse("a dict key that is not a string", offset);
                    value.items.push_back(Object(Reference(at + (count + i) * refSize_), depth + 1));
                    value.items.back().key = std::move(key.text);
                }
                return value;
            }
            default: break;
        }
        Refuse("an unknown object", offset);
    }
};

}  // namespace

bool IsBinaryPlist(std::string_view bytes) { return bytes.substr(0, 8) == "bplist00"; }

Value ReadBinaryPlist(std::string_view bytes) {
    if (!IsBinaryPlist(bytes)) throw Refusal{"not a binary property list: no \"bplist00\" at its start"};
    return BinaryPlistReader(bytes).Document();
}

Value ReadPlist(std::string_view bytes) {
    return IsBinaryPlist(bytes) ? ReadBinaryPlist(bytes) : ReadXmlPlist(bytes);
}
