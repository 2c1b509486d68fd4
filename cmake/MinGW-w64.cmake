# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 compilers.
# The posix-thread variants are required: the win32-thread ones lack
# std::thread and std::mutex, which JUCE uses.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(FERROWEN_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   ${FERROWEN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FERROWEN_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER  ${FERROWEN_MINGW_TRIPLET}-windres)

# Libraries and headers come from the MinGW sysroot and from the static
# libpng/libjpeg that scripts/build-windows-deps.sh installs into <build>/deps;
# programs (juceaide, python, wine) are the build machine's own.
set(FERROWEN_WINDOWS_DEPS_DIR "${CMAKE_BINARY_DIR}/deps" CACHE PATH
    "Prefix of the cross-built static libpng and libjpeg")
set(CMAKE_FIND_ROOT_PATH /usr/${FERROWEN_MINGW_TRIPLET} "${FERROWEN_WINDOWS_DEPS_DIR}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything is linked statically, so a module needs only Windows system DLLs
# (cmake/Windows.cmake keeps find_library to static archives too).
set(CMAKE_EXE_LINKER_FLAGS_INIT    "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Debian's JUCE config lives under the build machine's multiarch directory,
# outside the cross root that find_package searches.
if(NOT JUCE_DIR)
    file(GLOB FERROWEN_JUCE_CONFIG_DIRS /usr/lib/*/cmake/JUCE-*)
    list(GET FERROWEN_JUCE_CONFIG_DIRS 0 FERROWEN_JUCE_CONFIG_DIR)
    set(JUCE_DIR "${FERROWEN_JUCE_CONFIG_DIR}" CACHE PATH "Debian's JUCE CMake config")
endif()
