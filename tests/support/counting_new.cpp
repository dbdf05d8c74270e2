// The replacement operator new and delete behind counting_new.hpp. The peak is followed only
// between beginPeak and endPeak, so that the timed cases of a bench binary pay one relaxed add.
#include "support/counting_new.hpp"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

std::atomic<long long> live{0};
std::atomic<long long> peak{0};
std::atomic<bool> tracking{false};
std::atomic<unsigned long long> newCalls{0};

void* counted(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    newCalls.fetch_add(1, std::memory_order_relaxed);
    const long long size = (long long)::malloc_usable_size(p);
    const long long now = live.fetch_add(size, std::memory_order_relaxed) + size;
    if (tracking.load(std::memory_order_relaxed) && now > peak.load(std::memory_order_relaxed))
        peak.store(now, std::memory_order_relaxed);
    return p;
}

void uncounted(void* p) noexcept {
    if (!p) return;
    live.fetch_sub((long long)::malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}

} // namespace

namespace qt::counting {

long long liveBytes() {
    return live.load();
}
unsigned long long calls() {
    return newCalls.load();
}
void beginPeak() {
    peak.store(live.load());
    tracking.store(true);
}
void endPeak() {
    tracking.store(false);
}
long long peakBytes() {
    return peak.load();
}

} // namespace qt::counting

void* operator new(std::size_t n) {
    return counted(n);
}
void* operator new[](std::size_t n) {
    return counted(n);
}
void operator delete(void* p) noexcept {
    uncounted(p);
}
void operator delete[](void* p) noexcept {
    uncounted(p);
}
void operator delete(void* p, std::size_t) noexcept {
    uncounted(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    uncounted(p);
}
