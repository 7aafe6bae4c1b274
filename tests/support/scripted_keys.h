// A key source for tests: ReadKey hands out the queued codes in order.
// Linked in place of the platform's keyboard and frame; the frame only
// notes that it came, so that a test can tell a key read that shows the
// user nothing new.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <functional>
#include <initializer_list>

// Replaces the queue.
void ScriptKeys(std::initializer_list<uint16_t> codes);
// Appends one key per character, each with its main-keyboard code.
void ScriptTypedText(const char* text);
void ScriptKey(uint16_t code);
size_t ScriptedKeysLeft();
// Called at each ReadKey before it hands out a key: a test looks at the
// screen as the user would see it while the program waits. Empty: none.
void WhenKeyRead(std::function<void()> look);
// True once ReadKey was called with the queue empty. It then reports the
// call on standard error and returns Esc, so that a dialog under test ends;
// a caller that keeps reading after that many times aborts the test run.
bool ScriptRanOut();
// Key reads since the queue was last replaced with no frame just before
// them: each is a wait on a screen the user may not see.
size_t KeyReadsWithoutFrame();
