// Kiwa: start-up. The window is built from its description, which creates the brick-control
// component; an error on the way is reported once and ends the program with status 1.
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "Unit1.h"
#include "ole/Apartment.h"
#include "ole/QtPluginFolders.h"
#include "vcl/Application.h"
#include "vcl/DisplayCheck.h"

int main(int argc, char** argv) {
    // Without a display there is no window to show an error in: one line on the terminal.
    if (const QString problem = prepareDisplay(argc, argv); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", problem.toLocal8Bit().constData());
        return 1;
    }
    keepQtPluginsToInstalledFolders();
    TApplication application(argc, argv);
    // Decoding the icon need not delay the first frame: it follows from the event loop.
    QTimer::singleShot(0, &application, [&application] {
        application.setWindowIcon(QIcon(QStringLiteral(":/kiwa/kiwa-256.png")));
    });
    try {
        OleApartment apartment;
        auto form = std::make_unique<TForm1>();
        return application.Run(form.get());
    } catch (const std::exception& error) {
        TApplication::ShowLastChance(error);
        return 1;
    }
}
