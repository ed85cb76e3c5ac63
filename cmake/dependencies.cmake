include(cmake/atomics.cmake)
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(Boost REQUIRED)
find_package(LibXml2 REQUIRED)
find_package(CURL REQUIRED)
pkg_check_modules(glib REQUIRED IMPORTED_TARGET glib-2.0)
pkg_check_modules(lmdb REQUIRED IMPORTED_TARGET lmdb)
pkg_check_modules(sodium REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(crypt REQUIRED IMPORTED_TARGET libcrypt)

# The line editor counts a column for each byte it holds. Its reads from and writes to the terminal
# go through the shell's own layer (platform/editor/terminal_text.*), which hands it one byte for each
# character and gives the terminal the characters back, and so do the completions it is given; the
# descriptors it watches call the shell back with the shell's character classes, and the signal by
# which the shell restarts a read reaches it only when the shell asks. So its archive is linked with
# those calls renamed.
find_library(TECLA_ARCHIVE NAMES libtecla.a REQUIRED)
set(TECLA_TRANSLATED ${CMAKE_BINARY_DIR}/libtecla-terminal-text.a)
set(TECLA_RENAMES read=editor_terminal_read write=editor_terminal_write
                  cpl_add_completion=tecla_cpl_add_completion gl_watch_fd=tecla_gl_watch_fd
                  sigprocmask=editor_signal_mask)
string(REPLACE ";" "," TECLA_RENAMES "${TECLA_RENAMES}")
add_custom_command(
    OUTPUT ${TECLA_TRANSLATED}
    COMMAND
        ${CMAKE_COMMAND} -DOBJCOPY=${CMAKE_OBJCOPY} -DNM=${CMAKE_NM} -DINPUT=${TECLA_ARCHIVE}
        -DOUTPUT=${TECLA_TRANSLATED} -DRENAMES=${TECLA_RENAMES} -P
        ${PROJECT_SOURCE_DIR}/cmake/rename_editor_calls.cmake
    DEPENDS ${TECLA_ARCHIVE} ${PROJECT_SOURCE_DIR}/cmake/rename_editor_calls.cmake
    COMMENT "Linking the line editor's terminal to the shell's"
    VERBATIM)
add_custom_target(tecla_terminal_text DEPENDS ${TECLA_TRANSLATED})
add_library(tecla STATIC IMPORTED GLOBAL)
set_target_properties(tecla PROPERTIES IMPORTED_LOCATION ${TECLA_TRANSLATED})
add_dependencies(tecla tecla_terminal_text)
