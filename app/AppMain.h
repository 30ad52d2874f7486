#pragma once

#include <QtGlobal>

#if defined(VARNOQ_APP_LIBRARY)
#define VARNOQ_APP_EXPORT Q_DECL_EXPORT
#else
#define VARNOQ_APP_EXPORT Q_DECL_IMPORT
#endif

// The application's entry point, run by the UI engine once the host has
// opened the window: the arguments after the program name as UTF-8 texts.
// The application ignores them. Returns 0 when the root page is shown.
extern "C" VARNOQ_APP_EXPORT int varnoq_app_main(int argc, const char* const* argv);
