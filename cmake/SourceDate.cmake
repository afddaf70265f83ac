# The PE time stamp of a reproducible link (see Reproducible.cmake). Two uses, both with -P:
#   -DSTAMP=file -DSOURCE_DIR=dir [-DGIT=git]   writes the time to use into file, touching it
#                                               only when the time changed;
#   -DSTAMP=file -- command...                  runs the link command with SOURCE_DATE_EPOCH
#                                               set to the file's time.
cmake_minimum_required(VERSION 3.21)

if(DEFINED SOURCE_DIR)
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
    if(epoch STREQUAL "" AND GIT)
        execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} log -1 --format=%ct
            OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(NOT epoch MATCHES "^[0-9]+$")
        set(epoch 0)
    endif()
    file(CONFIGURE OUTPUT ${STAMP} CONTENT "${epoch}\n")
    return()
endif()

set(command)
set(after OFF)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
    if(after)
        list(APPEND command "${CMAKE_ARGV${i}}")
    elseif(CMAKE_ARGV${i} STREQUAL "--")
        set(after ON)
    endif()
endforeach()
file(STRINGS ${STAMP} epoch LIMIT_COUNT 1)
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
execute_process(COMMAND ${command} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "link failed (${result})")
endif()
