/*
 * Sets up the application, runs its main window and turns handlers' exceptions into message boxes.
 * Run() gives the controls their windows, shows the form and enters the loop, whose events pass
 * through notify(); an exception caught there is shown and the loop goes on. Termination signals
 * close the main window, whereas a quit event ends the loop directly.
 */
#include "vcl/Application.h"

#include <QFileInfo>
#include <QStyleFactory>
#include <cstdio>

#include "ole/Exceptions.h"
#include "ole/OleControl.h"
#include "vcl/AccessibleControls.h"
#include "vcl/GermanLanguage.h"
#include "vcl/HandlerCall.h"
#include "vcl/MessageBox.h"
#include "vcl/TerminationSignals.h"
#include "vcl/X11Desktop.h"

namespace {
QString titleFromProgramFile(const QString& path) {
    // Only the last extension is dropped: "KIWA.Test.bin" gives "Kiwa.test".
    const QString name = QFileInfo(path).completeBaseName();
    return name.left(1) + name.mid(1).toLower();
}

QString messageOf(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

QString kindOf(const std::exception& error) {
    // An error from outside the Exception family, such as std::bad_alloc, is shown under the
    // general name.
    if (const auto* known = dynamic_cast<const Exception*>(&error)) return known->className();
    return QStringLiteral("Exception");
}
}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    title_ = titleFromProgramFile(arguments().value(0));
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The main window's close ends the program, whatever other windows a component opened.
    setQuitOnLastWindowClosed(false);
    x11desktop::reportHeldKeysWithOneRelease();
    makeControlsAccessible();
    if (const QString problem = useGerman(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", problem.toLocal8Bit().constData());
    }
}

TApplication* TApplication::instance() {
    return qobject_cast<TApplication*>(qApp);
}

int TApplication::Run(QWidget* mainForm) {
    mainForm_ = mainForm;
    // Made once, so that a second Run() does not connect the close request twice.
    if (!terminationSignals_) {
        terminationSignals_ = new TerminationSignals(this);
        connect(terminationSignals_, &TerminationSignals::requested, this, [this] {
            // The pointer turns null when the form is destroyed, so a late signal does nothing.
            if (mainForm_) mainForm_->close();
        });
    }
    // A control that fails to activate throws here, before the form is shown, and the exception
    // leaves Run().
    TOleControl::createWindowHandles(mainForm);
    mainForm->show();
    mainForm->activateWindow();
    return exec();
}

void TApplication::Terminate() {
    exit(0);
}

bool TApplication::event(QEvent* event) {
    if (event->type() == QEvent::Quit) {
        Terminate();
        return true;
    }
    return QApplication::event(event);
}

void TApplication::ShowException(const std::exception& error) const {
    QString text = messageOf(error);
    // Adds a full stop when the last character sorts after '.', as letters and digits do: "Failed"
    // becomes "Failed.", while a text ending in "." or "!" stays as it is.
    if (!text.isEmpty() && text.back() > QLatin1Char('.')) text += QLatin1Char('.');
    MessageBoxes::show({title_, text, QMessageBox::Critical});
}

void TApplication::ShowLastChance(const std::exception& error) {
    // An error at start-up may come before the application object exists; the title is then empty.
    const QString title = instance() ? instance()->Title() : QString();
    // Both texts go into one arg() call, so a "%1" inside the message is not replaced.
    MessageBoxes::show({title, QStringLiteral("%1: %2").arg(kindOf(error), messageOf(error)),
                        QMessageBox::Critical});
}

void reportHandlerError(const std::exception& error) {
    // The bare throw passes on the exception being handled, so call this only from within a catch
    // block.
    if (!TApplication::instance()) throw;
    TApplication::instance()->ShowException(error);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(error);
        return false;
    }
}
