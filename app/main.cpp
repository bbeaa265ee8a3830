// Kiwa: start-up. The window is built from its description, which creates the brick-control
// component; an error on the way is reported once and ends the program with status 1.
#include <QIcon>
#include <cstdio>
#include <memory>

#include "Unit1.h"
#include "ole/Apartment.h"
#include "ole/QtPluginFolders.h"
#include "vcl/AfterExposure.h"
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
    const auto showIcon = [&application] {
        application.setWindowIcon(QIcon(QStringLiteral(":/kiwa/kiwa-256.png")));
    };
    try {
        OleApartment apartment;
        auto form = std::make_unique<TForm1>();
        // Decoding the icon and handing it to the window system need not delay the first frame.
        afterExposure(form.get(), &application, showIcon);
        return application.Run(form.get());
    } catch (const std::exception& error) {
        showIcon();
        TApplication::ShowLastChance(error);
        return 1;
    }
}
