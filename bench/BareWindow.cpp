// The toolkit's floor for start-up: an empty Qt window of TROMPILA's size
// and title, nothing else. scripts/bench-startup starts it in turn with the
// program.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("TROMPILA"));
    window.setGeometry(60, 100, 717, 316);
    window.show();
    return QApplication::exec();
}
