// Pictures of the brick window in each built-in scene with a program running, for a person to
// look at. Run under Xvfb: kiwa_brick_windowshots <folder> [seconds of brick time]
#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>

#include "sim/Simulation.h"
#include "tools/DemoPrograms.h"
#include "ui/BrickWindow.h"
#include "ui/Warning.h"

using namespace vbrick;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 6;
    Warning::redirect([](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    for (const BuiltInScene scene : kBuiltInScenes) {
        Simulation simulation(loadBuiltInScene(scene), 1);
        startDemoProgram(simulation.engine(), scene);
        BrickWindow window(simulation);
        window.show();
        // In steps, as the brick clock would, so the chart has its samples.
        for (int ms = 0; ms < seconds * 1000; ms += 40) {
            simulation.advance(40);
            window.refresh();
            app.processEvents();
        }
        const QString path =
            folder.filePath(QStringLiteral("brickwindow-%1.png").arg(builtInSceneFileName(scene)));
        if (!window.grab().save(path)) {
            std::fprintf(stderr, "Kann %s nicht schreiben\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return 0;
}
