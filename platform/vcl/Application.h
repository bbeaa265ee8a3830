#pragma once

#include <QApplication>
#include <QPointer>
#include <exception>

class TerminationSignals;

// The application object: its title, the message loop that reports a handler's error and goes
// on, and the last-chance report of an error at start-up. It makes the controls of its windows
// readable to a screen reader.
class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);

    // The program file's name without its extension, its first letter as stored, the rest in
    // lower case.
    QString Title() const { return title_; }

    // Gives the window's controls their windows, shows the window and runs the message loop
    // until the main window closes or the desktop session ends. The operating system's requests
    // to end the program (SIGTERM, SIGHUP, SIGINT) are close requests to the main window.
    int Run(QWidget* mainForm);
    QWidget* MainForm() const { return mainForm_; }
    // Ends the message loop once the current message is handled; Run then returns 0.
    void Terminate();

    // Reports an error raised by a handler, titled with the application title.
    void ShowException(const std::exception& error) const;
    // Reports an error that ends the program, naming its kind.
    static void ShowLastChance(const std::exception& error);

    bool notify(QObject* receiver, QEvent* event) override;

    static TApplication* instance();

protected:
    // The desktop session's end asks the application to quit: the program ends without closing
    // its windows, so no close handler runs.
    bool event(QEvent* event) override;

private:
    QString title_;
    QPointer<QWidget> mainForm_;
    TerminationSignals* terminationSignals_ = nullptr;
};
