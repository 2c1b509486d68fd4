# What the VST3 module adds to JUCE's VST3 client: our GetPluginFactory, which
# presents JUCE's two classes plus the "Plugin Compatibility Class", and an audio
# component derived from JUCE's that reads the host's state stream whole and
# checks it before JUCE reads it.
#
# JUCE's client translation unit is compiled inside StateCheckingComponent.cpp
# (so the derived class can see JUCE's component class); its own file stays in
# the target as a header only. It is compiled with its GetPluginFactory renamed,
# so the exported entry point is ours (see PluginFactory.cpp). A per-file macro
# is plain C++ and behaves the same under GCC, Clang, MinGW and MSVC.
get_target_property(ferrowen_juce_modules juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)

set_source_files_properties(
    "${ferrowen_juce_modules}/juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp"
    TARGET_DIRECTORY FerrowenReverseEffect_VST3
    PROPERTIES HEADER_FILE_ONLY TRUE)

set_source_files_properties(
    ${CMAKE_CURRENT_LIST_DIR}/StateCheckingComponent.cpp
    PROPERTIES COMPILE_DEFINITIONS "GetPluginFactory=ferrowenJuceGetPluginFactory")

set(FERROWEN_VST3_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PluginFactory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PluginCompatibility.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ComponentState.cpp)
target_sources(FerrowenReverseEffect_VST3 PRIVATE ${FERROWEN_VST3_SOURCES}
    ${CMAKE_CURRENT_LIST_DIR}/StateCheckingComponent.cpp)
ferrowen_warnings_on(${FERROWEN_VST3_SOURCES})

# The VST3 SDK that Debian's JUCE bundles; SYSTEM keeps its headers out of our warnings.
set(FERROWEN_VST3_SDK "${ferrowen_juce_modules}/juce_audio_processors/format_types/VST3_SDK")
target_include_directories(FerrowenReverseEffect_VST3 SYSTEM PRIVATE "${FERROWEN_VST3_SDK}")
