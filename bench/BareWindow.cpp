// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's floors for start-up: a Qt window of TROMPILA's size and
// title with nothing in it (bare_window), or with one line of text, so that
// the fonts are loaded as any window with text loads them (text_window).
// scripts/bench-startup starts them in turn with the program.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("TROMPILA"));
    window.setGeometry(60, 100, 717, 316);
#ifdef WITH_TEXT
    auto* line = new QLabel(QStringLiteral("Couleur sélectionnée : "), &window);
    line->move(480, 128);
#endif
    window.show();
    return QApplication::exec();
}
