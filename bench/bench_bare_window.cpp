// The yardstick for Kiwa's start-up: the least Qt Widgets program that shows a titled window of
// Kiwa's size. bench/desktop_load.sh times both from their start to their window's mapping.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt"));
    window.resize(870, 640);
    window.show();
    return app.exec();
}
