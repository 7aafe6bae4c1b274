// The speaker and the millisecond wait for tests: every call recorded,
// nothing sounded, no time spent. Linked in place of the platform's.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

// "on 2000", "off", "wait 100", in the order called.
const std::vector<std::string>& SpeakerCalls();
void ClearSpeakerCalls();
