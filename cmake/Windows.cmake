# The 64-bit Windows build (cross-compiled with MinGW-w64, see cmake/MinGW-w64.cmake).
include(builds/windows/WindowsModule.cmake)

# Debian's JUCE modules carry no zlib, libpng or libjpeg of their own: JUCE
# includes the system headers instead, so the static Windows builds are linked
# into the shared code where JUCE's image and zip code compiles.
# Static archives only: an import library such as libz.dll.a would make the
# module need a DLL that Windows does not have.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)

# libjpeg's Windows jconfig.h declares `boolean` unless <rpcndr.h> came first;
# JUCE includes jpeglib.h inside a namespace, where that clashes with the one
# <windows.h> declares. The wrapper makes both the same declaration.
target_include_directories(FerrowenReverseEffect BEFORE PRIVATE "${CMAKE_CURRENT_LIST_DIR}/windows-include")
target_link_libraries(FerrowenReverseEffect PRIVATE PNG::PNG JPEG::JPEG ZLIB::ZLIB)

# The VST3 module: version resource, manifest, and exactly the three VST3 entry points.
ferrowen_add_windows_module_info(FerrowenReverseEffect_VST3
    EXPORT_NAME "${FERROWEN_PRODUCT_NAME}.dll"
    EXPORTS GetPluginFactory InitDll ExitDll)
target_include_directories(FerrowenReverseEffect_VST3 SYSTEM PRIVATE
    "${JUCE_MODULES_DIR}/juce_audio_processors/format_types/VST3_SDK")
target_compile_options(FerrowenReverseEffect_VST3 PRIVATE
    "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include \"${CMAKE_CURRENT_LIST_DIR}/windows-include/ModuleExportsOnly.h\">")

# A release module carries no symbol table: MinGW keeps it in the DLL itself,
# where MSVC would put it in a separate PDB.
target_link_options(FerrowenReverseEffect_VST3 PRIVATE $<$<CONFIG:Release>:-s>)
