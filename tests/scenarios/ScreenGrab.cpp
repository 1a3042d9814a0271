// When started with QD5_SCENARIO_GRAB=FILE in its environment, the scenario
// program only saves a picture of its display's screen to FILE and ends,
// before any test runs.

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdlib>

namespace {

int GrabIfAsked()
{
    const QByteArray file = qgetenv("QD5_SCENARIO_GRAB");
    if (file.isEmpty())
        return 0;
    static int argc = 1;
    static char name[] = "qd5-scenario-grab";
    static char* argv[] = {name, nullptr};
    int rc = 1;
    {
        QGuiApplication app(argc, argv);
        if (QScreen* screen = QGuiApplication::primaryScreen())
            rc = screen->grabWindow(0).save(QString::fromLocal8Bit(file)) ? 0 : 1;
    }
    std::_Exit(rc);
}

const int kGrabbed = GrabIfAsked();

}  // namespace
