// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own rules that the platform applies for it: its desktop
// entry, French for the platform's texts, a free stand-in for its font,
// and what it says when it cannot open a window or the window system
// fails it.
#pragma once

#include "vcl/Forms.h"

inline TApplicationSettings ProgramSettings()
{
    TApplicationSettings settings;
    settings.desktopEntry = "org.trompila.trompila";
    settings.language = "fr";
    // Where the window's hand-lettered family is missing (as on Debian), a
    // free look-alike takes its place before the system's sans serif does.
    settings.fontSubstitutes = {{"Comic Sans MS", "Comic Neue"}};
    settings.noDisplayMessage = "{program} : aucun affichage graphique n'est accessible ; ce programme a besoin d'un "
                                "écran (no graphical display could be opened).";
    settings.failureMessage = "{program} ne peut pas continuer : le système n'a pas pu créer sa fenêtre ({what}).";
    return settings;
}
