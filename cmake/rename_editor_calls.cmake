# Makes the line editor's archive call the shell's functions in place of some of its own and of the
# C library's (see dependencies.cmake), and fails when any of them is still called or defined by its
# old name, as when the archive changes the way it calls them.
#
# Takes OBJCOPY, NM, INPUT, OUTPUT and RENAMES, OLD=NEW separated by commas.
string(REPLACE "," ";" RENAMES "${RENAMES}")
set(partial ${OUTPUT}.partial)
set(options)
foreach(rename ${RENAMES})
    list(APPEND options --redefine-sym ${rename})
endforeach()
execute_process(COMMAND ${OBJCOPY} ${options} ${INPUT} ${partial} RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "Could not copy the line editor's archive ${INPUT}")
endif()
execute_process(COMMAND ${NM} -A ${partial} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "Could not list the symbols of the line editor's archive ${INPUT}")
endif()

foreach(rename ${RENAMES})
    string(REPLACE "=" ";" names ${rename})
    list(GET names 0 old)
    list(GET names 1 new)
    # nm -A: "archive:object: [value] TYPE name", one symbol a line.
    string(REGEX MATCHALL "[^\n]*:[^\n]* [A-Za-z] ${old}\n" left "${symbols}\n")
    if(left)
        file(REMOVE ${partial})
        list(JOIN left "" left)
        string(STRIP "${left}" left)
        string(REPLACE "\n" "\n    " left "${left}")
        message(FATAL_ERROR "The line editor's archive ${INPUT} still refers to ${old}, which was "
                            "to become ${new}:\n    ${left}\nThe shell would not see what it reads, "
                            "writes or completes.")
    endif()
    if(NOT symbols MATCHES " [A-Za-z] ${new}\n")
        file(REMOVE ${partial})
        message(FATAL_ERROR "The line editor's archive ${INPUT} never refers to ${old}: "
                            "the shell would not see what it reads, writes or completes.")
    endif()
endforeach()
file(RENAME ${partial} ${OUTPUT})
