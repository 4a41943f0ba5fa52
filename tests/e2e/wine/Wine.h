// SPDX-License-Identifier: GPL-3.0-or-later
// Wine for the end-to-end tests of the Windows program: its settings
// (scripts/wine.env, handed over by CMake as WINE_SETTINGS) and the prefix
// of each screen density the tests run at (WINE_PREFIXES). A test runs at
// the density CTest names in TROMPILA_DPI, 96 by default.
#pragma once

#include <sys/personality.h>

#include <cstdlib>
#include <string>

namespace e2e {

inline int Dpi()
{
    const char* dpi = std::getenv("TROMPILA_DPI");
    return dpi != nullptr ? std::atoi(dpi) : 96;
}

// Puts Wine's settings into this process's environment, which the programs
// it starts inherit, with the prefix given, or else the density's; and
// lays out the address space of every program started from here the same
// way at each start, as scripts/wine-run does for Wine (scripts/lib.sh).
inline void UseWine(const std::string& prefix = "")
{
    personality(static_cast<unsigned long>(personality(0xffffffff)) | ADDR_NO_RANDOMIZE);
    for (const char* setting : {WINE_SETTINGS}) {
        const std::string line(setting);
        const auto equals = line.find('=');
        setenv(line.substr(0, equals).c_str(), line.substr(equals + 1).c_str(), 1);
    }
    struct DensityPrefix {
        int dpi;
        const char* path;
    };
    for (const DensityPrefix& density : {DensityPrefix WINE_PREFIXES})
        if (density.dpi == Dpi())
            setenv("WINEPREFIX", density.path, 1);
    if (!prefix.empty())
        setenv("WINEPREFIX", prefix.c_str(), 1);
}

}  // namespace e2e
