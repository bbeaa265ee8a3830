#include "vcl/TerminationSignals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <csignal>
#include <stdexcept>

namespace {

// SIGINT is Ctrl+C in the terminal Kiwa was started from.
constexpr std::array kHandledSignals{SIGTERM, SIGHUP, SIGINT};
// The pipe's ends: the handler writes to [0], the loop reads from [1].
int pipeEnds[2] = {-1, -1};

extern "C" void noteSignal(int signalNumber) {
    const auto byte = static_cast<unsigned char>(signalNumber);
    // Nothing to do when the pipe is full: a request is already waiting.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[0], &byte, 1);
}

void setHandler(int signalNumber, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signalNumber, &action, nullptr);
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (pipeEnds[0] >= 0) throw std::logic_error("the termination signals are already watched");
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipeEnds) != 0) {
        throw std::runtime_error("Cannot watch the signals that end the program");
    }
    notifier_ = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readPending);
    for (const int signalNumber : kHandledSignals) setHandler(signalNumber, noteSignal);
}

TerminationSignals::~TerminationSignals() {
    for (const int signalNumber : kHandledSignals) setHandler(signalNumber, SIG_DFL);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void TerminationSignals::readPending() {
    unsigned char byte = 0;
    while (::read(pipeEnds[1], &byte, 1) == 1) Q_EMIT requested(byte);
}
