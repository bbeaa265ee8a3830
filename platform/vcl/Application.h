#pragma once

#include <QApplication>
#include <exception>

// The application object: its title, the message loop that reports a handler's error and goes
// on, and the last-chance report of an error at start-up.
class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);

    // The program file's name without its extension, its first letter as stored, the rest in
    // lower case.
    QString Title() const { return title_; }

    // Gives the window's controls their windows, shows the window and runs the message loop.
    int Run(QWidget* mainForm);

    // Reports an error raised by a handler, titled with the application title.
    void ShowException(const std::exception& error) const;
    // Reports an error that ends the program, naming its kind.
    static void ShowLastChance(const std::exception& error);

    bool notify(QObject* receiver, QEvent* event) override;

    static TApplication* instance();

private:
    QString title_;
};
