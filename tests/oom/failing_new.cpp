// A test-only allocation-failure injector: replaces the global operator new
// and new[] (plain, nothrow and aligned forms) with counting ones that make
// the N-th allocation after arming fail, as an exhausted heap would: the
// throwing forms throw std::bad_alloc, the nothrow forms return null. Each
// allocation goes to malloc, so the sanitizers still see every block.
//   TIVAR_FAIL_ALLOCATION=N   the allocation to fail (0 or unset: none);
//                             N+ fails that one and every one after it
//   TIVAR_ALLOCATION_LOG=FILE at exit, "allocations M"; when one failed,
//                             first "failed" and the return addresses of
//                             its stack (offsets in the executable)
#include "tests/oom/failing_new.h"

#ifndef _WIN32
#include <dlfcn.h>
#include <execinfo.h>
#endif

#include <atomic>
#include <cstdio>
#include <cstdlib>
#ifdef _WIN32
#include <malloc.h>
#endif
#include <new>

namespace {

std::atomic<bool> armed{false};
std::atomic<unsigned long> counted{0};
unsigned long failAt = 0;
bool failAfter = false;  // every allocation from failAt on fails
const char* logPath = nullptr;

// Writes the stack of the failing allocation: the caller's sites, each as
// an offset in the executable, so that addr2line can name them later (on
// Windows only that it failed).
void logFailure() {
    if (!logPath) return;
#ifdef _WIN32
    if (FILE* f = std::fopen(logPath, "w")) {
        std::fprintf(f, "failed %lu\n", failAt);
        std::fclose(f);
    }
#else
    void* frames[32];
    int n = backtrace(frames, 32);
    FILE* f = std::fopen(logPath, "w");
    if (!f) return;
    std::fprintf(f, "failed %lu\n", failAt);
    Dl_info self{};
    dladdr(reinterpret_cast<void*>(&logFailure), &self);
    for (int i = 0; i < n; ++i) {
        Dl_info info{};
        if (dladdr(frames[i], &info) && info.dli_fbase == self.dli_fbase)
            std::fprintf(
                f, "site 0x%lx\n",
                static_cast<unsigned long>(static_cast<char*>(frames[i]) - static_cast<char*>(info.dli_fbase) - 1));
    }
    std::fclose(f);
#endif
}

void logCount() {
    if (!logPath) return;
    if (FILE* f = std::fopen(logPath, "a")) {
        std::fprintf(f, "allocations %lu\n", counted.load());
        std::fclose(f);
    }
}

// Whether this allocation is the one to fail.
bool failsNow() {
    if (!armed.load(std::memory_order_relaxed)) return false;
    unsigned long n = counted.fetch_add(1) + 1;
    if (failAt == 0 || n < failAt || (n > failAt && !failAfter)) return false;
    if (n == failAt) logFailure();
    return true;
}

void* allocate(std::size_t size) {
    if (failsNow()) return nullptr;
    return std::malloc(size ? size : 1);
}

void* allocateAligned(std::size_t size, std::size_t alignment) {
    if (failsNow()) return nullptr;
    if (alignment < sizeof(void*)) alignment = sizeof(void*);
#ifdef _WIN32
    return _aligned_malloc(size ? size : 1, alignment);
#else
    void* p = nullptr;
    return posix_memalign(&p, alignment, size ? size : 1) == 0 ? p : nullptr;
#endif
}

void freeAligned(void* p) {
#ifdef _WIN32
    _aligned_free(p);
#else
    std::free(p);
#endif
}

}  // namespace

namespace tivar::test {

void armAllocationFailure() {
    if (const char* n = std::getenv("TIVAR_FAIL_ALLOCATION")) {
        char* end = nullptr;
        failAt = std::strtoul(n, &end, 10);
        failAfter = end && *end == '+';
    }
    logPath = std::getenv("TIVAR_ALLOCATION_LOG");
    if (logPath && *logPath == 0) logPath = nullptr;
    if (logPath) std::remove(logPath);
    std::atexit(logCount);
    counted = 0;
    armed = true;
}

void disarmAllocationFailure() { armed = false; }

}  // namespace tivar::test

void* operator new(std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) {
    if (void* p = allocateAligned(size, static_cast<std::size_t>(a))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t a) {
    if (void* p = allocateAligned(size, static_cast<std::size_t>(a))) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocateAligned(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocateAligned(size, static_cast<std::size_t>(a));
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { freeAligned(p); }
void operator delete[](void* p, std::align_val_t) noexcept { freeAligned(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { freeAligned(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { freeAligned(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { freeAligned(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { freeAligned(p); }
