#pragma once

namespace varnoq::host {

inline constexpr const char* kApplicationName = "Varnoq";
inline constexpr const char* kApplicationVersion = "0.1.8+0";

// The program: opens the main window with the UI engine and runs the event
// loop until the window is closed. 0 after a normal end, 1 when the window,
// the application library or its entry point can't be had.
int hostMain(int argc, char** argv);

} // namespace varnoq::host
