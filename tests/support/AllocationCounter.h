// Counts heap allocations made through operator new while an AllocationCounter is alive, so a test can
// show that a steady frame allocates nothing. A test program that uses it expands
// SB_DEFINE_ALLOCATION_HOOKS() once, in one of its .cpp files (it replaces the global operator new and
// delete, plain and nothrow, on top of malloc; the aligned forms stay the library's own, as a pair).
#pragma once
// GCC's -Wmismatched-new-delete cannot see that the replaced new and delete pair malloc with free; the
// warning is off for every test file that counts allocations.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace sb::test {

inline std::atomic<int> gCountingDepth{0};
inline std::atomic<size_t> gAllocations{0};
inline std::atomic<size_t> gAllocatedBytes{0};

inline void NoteAllocation(std::size_t bytes = 0) {
    if (gCountingDepth.load(std::memory_order_relaxed) > 0) {
        gAllocations.fetch_add(1, std::memory_order_relaxed);
        gAllocatedBytes.fetch_add(bytes, std::memory_order_relaxed);
    }
}

class AllocationCounter {
public:
    AllocationCounter() : start_(gAllocations.load()), startBytes_(gAllocatedBytes.load()) {
        ++gCountingDepth;
    }
    ~AllocationCounter() { --gCountingDepth; }
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    size_t Allocations() const { return gAllocations.load() - start_; }
    // The bytes those allocations asked for.
    size_t Bytes() const { return gAllocatedBytes.load() - startBytes_; }

private:
    size_t start_;
    size_t startBytes_;
};

}  // namespace sb::test

#define SB_DEFINE_ALLOCATION_HOOKS()                                                          \
    [[gnu::noinline]] void* operator new(std::size_t n) {                                     \
        ::sb::test::NoteAllocation(n);                                                        \
        if (void* p = std::malloc(n ? n : 1)) return p;                                       \
        throw std::bad_alloc();                                                               \
    }                                                                                         \
    [[gnu::noinline]] void* operator new[](std::size_t n) {                                   \
        return operator new(n);                                                               \
    }                                                                                         \
    [[gnu::noinline]] void* operator new(std::size_t n, const std::nothrow_t&) noexcept {     \
        ::sb::test::NoteAllocation(n);                                                        \
        return std::malloc(n ? n : 1);                                                        \
    }                                                                                         \
    [[gnu::noinline]] void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { \
        return operator new(n, t);                                                            \
    }                                                                                         \
    [[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept {         \
        std::free(p);                                                                         \
    }                                                                                         \
    [[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept {       \
        std::free(p);                                                                         \
    }                                                                                         \
    [[gnu::noinline]] void operator delete(void* p) noexcept {                                \
        std::free(p);                                                                         \
    }                                                                                         \
    [[gnu::noinline]] void operator delete[](void* p) noexcept {                              \
        std::free(p);                                                                         \
    }                                                                                         \
    [[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {                   \
        std::free(p);                                                                         \
    }                                                                                         \
    [[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {                 \
        std::free(p);                                                                         \
    }
