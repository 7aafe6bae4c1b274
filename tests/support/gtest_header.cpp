// The one source of the target that compiles GoogleTest's header for the
// tests to share; it needs nothing of its own.
#include <gtest/gtest.h>
