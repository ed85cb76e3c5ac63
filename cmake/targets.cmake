# A folder is its own source list: adding a file never touches a list that another folder shares.
function(qel_folder_sources out folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.c)
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# Adds every folder below `parent` that has a CMakeLists.txt.
function(qel_add_subdirectories parent)
    file(GLOB lists CONFIGURE_DEPENDS ${parent}/*/CMakeLists.txt)
    foreach(list ${lists})
        get_filename_component(folder ${list} DIRECTORY)
        add_subdirectory(${folder})
    endforeach()
endfunction()

# All that a running switch needs: every program and module, and no test.
add_custom_target(switch)

# qel_program(NAME [SOURCES files...] [LIBRARIES targets...]): bin/NAME, by default from all the
# sources of the current folder.
function(qel_program name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    if(NOT ARG_SOURCES)
        qel_folder_sources(ARG_SOURCES ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
    add_dependencies(switch ${name})
    install(TARGETS ${name} RUNTIME DESTINATION bin)
endfunction()

# qel_script(FILE...): each script of the current folder becomes bin/FILE.
function(qel_script)
    foreach(script ${ARGN})
        configure_file(${script} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${script} COPYONLY)
        install(PROGRAMS ${script} DESTINATION bin)
    endforeach()
endfunction()

# qel_module(NAME [SOURCES files...] [LIBRARIES targets...]): lib/libNAME.so, for dlopen.
function(qel_module name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    if(NOT ARG_SOURCES)
        qel_folder_sources(ARG_SOURCES ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    add_library(${name} MODULE ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
    add_dependencies(switch ${name})
    install(TARGETS ${name} LIBRARY DESTINATION lib)
endfunction()
