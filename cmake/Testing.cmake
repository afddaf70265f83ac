# GoogleTest for both builds: the machine's library natively, its sources built with the
# cross compiler for Windows. somnavel_add_test() makes one test program and registers its
# tests with ctest; under Windows they run through the emulator (Wine).
include(GoogleTest)

set(SOMNAVEL_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for the cross build")
if(WIN32)
    if(NOT EXISTS ${SOMNAVEL_GTEST_SOURCE}/CMakeLists.txt)
        message(FATAL_ERROR "GoogleTest sources not found in ${SOMNAVEL_GTEST_SOURCE} "
            "(package googletest, or -DSOMNAVEL_GTEST_SOURCE=...)")
    endif()
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
    add_subdirectory(${SOMNAVEL_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    set(SOMNAVEL_GTEST GTest::gtest)
    if(NOT TARGET GTest::gtest)
        add_library(GTest::gtest ALIAS gtest)
    endif()
else()
    find_package(GTest REQUIRED)
    set(SOMNAVEL_GTEST GTest::gtest)
endif()

# somnavel_add_test(NAME name SOURCES ... [LIBS ...] [MAIN own|gtest] [LABELS ...] [COST n])
# COST: about how many seconds each test takes, for tests much longer than the rest: ctest starts
# those first, so that they run beside the short ones rather than alone at the end of a run that
# has no timings of its own yet (a fresh clone).
function(somnavel_add_test)
    cmake_parse_arguments(T "" "NAME;MAIN;COST" "SOURCES;LIBS;LABELS" ${ARGN})
    set(T_PROPERTIES LABELS "${T_LABELS}")
    if(T_COST)
        list(APPEND T_PROPERTIES COST ${T_COST})
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} ${SOMNAVEL_GTEST} somnavel_options)
    target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    if(WIN32)
        target_link_libraries(${T_NAME} PRIVATE somnavel_test_support)
    endif()
    if(NOT T_MAIN STREQUAL "own")
        target_sources(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/gtest_main.cpp)
    endif()
    # PRE_TEST: discovery would otherwise run Wine at build time.
    gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES ${T_PROPERTIES})
endfunction()
