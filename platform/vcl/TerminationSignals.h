#pragma once

#include <QObject>

class QSocketNotifier;

// Turns the operating system's requests to end the program (SIGTERM, SIGHUP, SIGINT) into a Qt
// signal delivered by the event loop, so that the program ends the way a close request ends it. A
// signal handler may do almost nothing itself: it writes one byte into a pipe that the loop
// watches.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

Q_SIGNALS:
    void requested(int signalNumber);

private:
    void readPending();

    QSocketNotifier* notifier_ = nullptr;
};
