# Processors without atomic instructions of 64 bits, such as 32-bit PowerPC, have the compiler call
# libatomic for them. QEL_ATOMIC_LIBRARY names it where it is needed, and is empty elsewhere.
include(CheckCXXSourceCompiles)
set(atomic_use [[
#include <atomic>
#include <cstdint>
std::atomic<uint64_t> count;
int main() { return static_cast<int>(count.fetch_add(1) + count.load()); }
]])
check_cxx_source_compiles("${atomic_use}" QEL_ATOMICS_BUILT_IN)
set(QEL_ATOMIC_LIBRARY "")
if(NOT QEL_ATOMICS_BUILT_IN)
    set(CMAKE_REQUIRED_LIBRARIES atomic)
    check_cxx_source_compiles("${atomic_use}" QEL_ATOMICS_IN_LIBATOMIC)
    unset(CMAKE_REQUIRED_LIBRARIES)
    if(NOT QEL_ATOMICS_IN_LIBATOMIC)
        message(FATAL_ERROR "No 64-bit atomic operations, not even in libatomic")
    endif()
    set(QEL_ATOMIC_LIBRARY atomic)
endif()
