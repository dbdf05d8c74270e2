// Signals that stop the search, and the ticker of its progress.
#include "solve_pulse.hpp"

#include <csignal>
#include <signal.h>

namespace qt::solve {

namespace {

volatile std::sig_atomic_t stopSignal = 0;
std::function<void()> ticker;
struct sigaction oldInt {
}, oldTerm{};

void onStop(int s) {
    stopSignal = s;
}

} // namespace

StopOnSignal::StopOnSignal() {
    stopSignal = 0;
    struct sigaction sa {};
    sa.sa_handler = onStop;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0; // no SA_RESTART: a wait on a forked try returns at once
    sigaction(SIGINT, &sa, &oldInt);
    sigaction(SIGTERM, &sa, &oldTerm);
}

StopOnSignal::~StopOnSignal() {
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);
}

void setTicker(std::function<void()> t) {
    ticker = std::move(t);
}

void inForkedCopy() {
    ticker = nullptr;
}

void pulse() {
    if (stopSignal != 0) throw Interrupted(stopSignal);
    if (ticker) ticker();
}

} // namespace qt::solve
