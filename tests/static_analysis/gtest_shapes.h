// What cppcheck sees of GoogleTest's test definitions: without the real
// headers (too slow to hand it) TEST(...) { } would read as a syntax error.
#define TEST(suite, name) void suite##_##name()
#define TEST_F(suite, name) void suite##_##name()
#define TEST_P(suite, name) void suite##_##name()
#define INSTANTIATE_TEST_SUITE_P(prefix, suite, ...) int prefix##_##suite
