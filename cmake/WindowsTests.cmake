# What the tests of the Windows cross build need: GoogleTest built for Windows
# from Debian's sources, and Wine to run the test programs (tests/windows/run-under-wine.sh).

# Debian's Python, which python3-pefile installs into (not one first on PATH).
find_program(FERROWEN_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(FERROWEN_WINE wine REQUIRED)
find_path(FERROWEN_GOOGLETEST_DIR src/gtest-all.cc
    PATHS /usr/src/googletest/googletest NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# The same target names as Debian's GoogleTest package gives the Linux build.
add_library(ferrowen_windows_gtest STATIC "${FERROWEN_GOOGLETEST_DIR}/src/gtest-all.cc")
target_include_directories(ferrowen_windows_gtest
    PUBLIC "${FERROWEN_GOOGLETEST_DIR}/include"
    PRIVATE "${FERROWEN_GOOGLETEST_DIR}")
add_library(ferrowen_windows_gtest_main STATIC "${FERROWEN_GOOGLETEST_DIR}/src/gtest_main.cc")
target_link_libraries(ferrowen_windows_gtest_main PUBLIC ferrowen_windows_gtest)
add_library(GTest::gtest ALIAS ferrowen_windows_gtest)
add_library(GTest::gtest_main ALIAS ferrowen_windows_gtest_main)

# The command prefix that runs a Windows program of this build under Wine, in
# a Wine prefix of the build's own.
set(FERROWEN_RUN_UNDER_WINE "${PROJECT_SOURCE_DIR}/tests/windows/run-under-wine.sh" "${CMAKE_BINARY_DIR}/wine")
