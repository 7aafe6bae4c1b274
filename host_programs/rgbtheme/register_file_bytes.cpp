#include "host_programs/rgbtheme/register_file_bytes.h"

#include <cstring>

#include "common/color_file.h"
#include "host_programs/rgbtheme/theme.h"

namespace {

const char* const BeamNames[3] = {"red", "green", "blue"};

}  // namespace

ColorRegisterSet RegistersFromBytes(const std::string& bytes) {
    if (bytes.empty() || static_cast<uint8_t>(bytes[0]) != ColorFileHeader)
        throw Refusal{"not a color register file (its first byte is not \"V\")"};
    if (bytes.size() != ColorFileSize)
        throw Refusal{"a color register file is " + std::to_string(ColorFileSize) + " bytes; this one is " +
                      std::to_string(bytes.size())};
    for (size_t at = 1; at < bytes.size(); ++at) {
        const uint8_t value = static_cast<uint8_t>(bytes[at]);
        if (value > 63)
            throw Refusal{"text color " + std::to_string((at - 1) / 3) + " has " + BeamNames[(at - 1) % 3] +
                          " " + std::to_string(value) + "; a color register holds 0..63"};
    }
    // The file holds the set's own bytes, as the shared reader takes them.
    ColorRegisterSet set;
    std::memcpy(&set, bytes.data() + 1, sizeof set);
    return set;
}

std::string BytesOfRegisters(const ColorRegisterSet& set) {
    return static_cast<char>(ColorFileHeader) + std::string(reinterpret_cast<const char*>(&set), sizeof set);
}
