// Preloaded into a program by a test, this refuses every allocation by `new` of at least as many
// bytes as QEL_REFUSE_ALLOCATIONS_FROM says, as a process short of memory would, and grants the
// smaller ones.

#include <cstdlib>
#include <new>

namespace {

std::size_t refused_from()
{
    static const std::size_t bytes = [] {
        const char* text = std::getenv("QEL_REFUSE_ALLOCATIONS_FROM");
        return text ? std::strtoull(text, nullptr, 10) : 0;
    }();
    return bytes;
}

void* allocate(std::size_t size)
{
    if (refused_from() != 0 && size >= refused_from())
        throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

} // namespace

#include "tests/support/allocation_functions.h"
