# What the VST3 module adds to JUCE's VST3 client: our GetPluginFactory, which
# presents JUCE's two classes plus the "Plugin Compatibility Class", and an audio
# component and an edit controller derived from JUCE's that check what a host
# hands them (the state stream, read whole; parameter values; blocks longer
# than prepared, split) before JUCE does.
#
# JUCE's client translation unit is compiled inside JuceClientClasses.cpp (so
# the derived classes can see JUCE's classes); its own file stays in the target
# as a header only. It is compiled with its GetPluginFactory renamed, so the
# exported entry point is ours (see PluginFactory.cpp). A per-file macro is
# plain C++ and behaves the same under GCC, Clang, MinGW and MSVC.
get_target_property(ferrowen_juce_modules juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)

set_source_files_properties(
    "${ferrowen_juce_modules}/juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp"
    TARGET_DIRECTORY FerrowenReverseEffect_VST3
    PROPERTIES HEADER_FILE_ONLY TRUE)

set_source_files_properties(
    ${CMAKE_CURRENT_LIST_DIR}/JuceClientClasses.cpp
    PROPERTIES COMPILE_DEFINITIONS "GetPluginFactory=ferrowenJuceGetPluginFactory")

set(FERROWEN_VST3_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PluginFactory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PluginCompatibility.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ComponentState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FiniteParameterChanges.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BlockChunks.cpp)
target_sources(FerrowenReverseEffect_VST3 PRIVATE ${FERROWEN_VST3_SOURCES}
    ${CMAKE_CURRENT_LIST_DIR}/JuceClientClasses.cpp)
ferrowen_warnings_on(${FERROWEN_VST3_SOURCES})

# The VST3 SDK that Debian's JUCE bundles; SYSTEM keeps its headers out of our warnings.
set(FERROWEN_VST3_SDK "${ferrowen_juce_modules}/juce_audio_processors/format_types/VST3_SDK")
target_include_directories(FerrowenReverseEffect_VST3 SYSTEM PRIVATE "${FERROWEN_VST3_SDK}")
