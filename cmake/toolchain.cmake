set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
# One search path serves the build tree and an installation. CMake would pad a build's own with
# empty entries, which make the loader look in the working directory.
set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)
set(CMAKE_INSTALL_RPATH "$ORIGIN/../lib")

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE})
endif()

find_program(MOLD mold)
# A cross compiler asks for mold under its own prefix; mold's `ld` in libexec serves it instead.
get_filename_component(mold_libexec ${MOLD}/../../libexec/mold ABSOLUTE)
if(MOLD AND NOT CMAKE_CROSSCOMPILING)
    add_link_options(-fuse-ld=mold)
elseif(MOLD AND EXISTS ${mold_libexec}/ld)
    add_link_options(-B${mold_libexec})
endif()

option(QEL_WERROR "Treat compiler warnings as errors" OFF)
add_compile_options(-Wall -Wextra $<$<BOOL:${QEL_WERROR}>:-Werror>)

# The libraries export their classes, but nobody replaces them: let calls inside a library bind
# at link time, which also shortens a shell's start.
add_compile_options(-fno-semantic-interposition
                    $<$<COMPILE_LANGUAGE:CXX>:-fvisibility-inlines-hidden>)
string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,-Bsymbolic-functions")
add_link_options(-Wl,--as-needed)

option(QEL_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)
if(QEL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
else()
    # A seam that no layer fills is an error of the build, not of the first call.
    string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,--no-undefined")
endif()

option(QEL_FUZZ "Build the fuzz targets, and the libraries with coverage for them (needs clang)" OFF)
if(QEL_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
