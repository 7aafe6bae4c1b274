#include "tests/support/recorded_speaker.h"

#include "platform/speaker.h"

namespace {
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}
}  // namespace

const std::vector<std::string>& SpeakerCalls() { return Calls(); }
void ClearSpeakerCalls() { Calls().clear(); }

void SoundOn(uint16_t hertz) { Calls().push_back("on " + std::to_string(hertz)); }
void SoundOff() { Calls().push_back("off"); }
void WaitMilliseconds(uint16_t milliseconds) { Calls().push_back("wait " + std::to_string(milliseconds)); }
