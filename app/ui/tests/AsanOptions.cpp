// The UI test program runs Qt Quick, whose process-wide caches are still held
// at exit; leak checking is off for it, as for every UI test program, also
// when the test runner does not pass the sanitizer settings along.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}
