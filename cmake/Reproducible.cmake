# One commit builds one Somnavel.exe, byte for byte, in any folder at any time (MinGW-w64 only;
# Visual Studio builds leave this out).
# - Paths: __FILE__ and debug records name files relative to the source and build folders
#   (the shipped exe is stripped anyway, so this only guards what a later change might add).
# - Time: GNU ld writes the PE time stamp from SOURCE_DATE_EPOCH in its environment, else the
#   time of the link. A stamp file holds the time to use: SOURCE_DATE_EPOCH of the build's
#   environment when set, else the time of the last commit, else 0 (no git). Every build brings
#   the stamp up to date (it is rewritten only when it changes, and a change relinks), and a
#   link launcher gives its value to ld.
# - Link order: the windows preset names its generator, since Ninja and Makefiles place an
#   object library's objects (the entry) differently on the link line, which moves code.
if(MSVC)
    function(somnavel_reproducible target)
    endfunction()
    return()
endif()

target_compile_options(somnavel_options INTERFACE
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}/= -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)

find_package(Git QUIET)
set(SOMNAVEL_SOURCE_DATE_STAMP ${PROJECT_BINARY_DIR}/source-date-epoch)
add_custom_target(somnavel_source_date
    COMMAND ${CMAKE_COMMAND} -DGIT=${GIT_EXECUTABLE} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
        -DSTAMP=${SOMNAVEL_SOURCE_DATE_STAMP} -P ${CMAKE_CURRENT_LIST_DIR}/SourceDate.cmake
    BYPRODUCTS ${SOMNAVEL_SOURCE_DATE_STAMP}
    VERBATIM)

# somnavel_reproducible(target): links the C++ program target with the stamp file's time.
function(somnavel_reproducible target)
    add_dependencies(${target} somnavel_source_date)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${SOMNAVEL_SOURCE_DATE_STAMP})
    set_property(TARGET ${target} PROPERTY CXX_LINKER_LAUNCHER ${CMAKE_COMMAND}
        -DSTAMP=${SOMNAVEL_SOURCE_DATE_STAMP}
        -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/SourceDate.cmake --)
endfunction()
