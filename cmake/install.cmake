# What `cmake --install` adds to the libraries, programs and modules, which install themselves.

# The headers keep the paths that they include each other by.
install(DIRECTORY include/ src/ platform DESTINATION include/libcli_tparser
        FILES_MATCHING PATTERN "*.h")
install(DIRECTORY definitions DESTINATION share/qel)

configure_file(cmake/libcli_tparser.pc.in libcli_tparser.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/libcli_tparser.pc DESTINATION lib/pkgconfig)
