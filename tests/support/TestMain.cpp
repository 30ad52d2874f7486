// Entry point of every test program: Qt application object first, then GoogleTest.
#include <gtest/gtest.h>

#ifdef VARNOQ_TEST_GUI
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

// Sanitizer settings of every test program. Leak checking is off: Qt keeps
// process-wide caches until exit, and the leak tracer's stop-the-world fails
// now and then under a loaded machine with many threads, which would make
// runs flaky; ASan and UBSan still stop at the first memory or UB error.
// Freed memory is filled: code of the uninstrumented Qt libraries (a layout,
// a model) that still reads an object after it was destroyed then crashes at
// once instead of reading stale values.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0:max_free_fill_size=4096";
}

extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

int main(int argc, char** argv)
{
    // Tests never need a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    if (qEnvironmentVariableIsEmpty("LANG"))
        qputenv("LANG", "C.UTF-8");
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
