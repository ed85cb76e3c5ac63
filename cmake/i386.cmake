# A 32-bit x86 build with Debian's cross compiler, against the i386 packages of the libraries.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)

# Libraries and their CMake packages are taken from lib/i386-linux-gnu. Headers that are the same for
# every processor, such as Boost's, come from include/ as for the host.
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
# This wrapper reads the i386 .pc files and none of the host's.
set(PKG_CONFIG_EXECUTABLE i686-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for i386")
