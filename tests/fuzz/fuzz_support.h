// What every fuzz target does once: the library installed, the table arena
// reserved, and boxes answered "Yes" without being printed.
#pragma once
#include <string>

#include "core/arena.h"
#include "platform/console_boxes.h"

namespace tivar {
void installLibrary();

inline void prepareFuzzing() {
    static const bool ready = [] {
        installLibrary();
        reserveArena();
        platform::ConsoleBoxOptions quiet;
        quiet.observer = [](const std::string&, const std::string&) { return true; };
        platform::setConsoleBoxOptions(quiet);
        return true;
    }();
    (void)ready;
}

}  // namespace tivar
