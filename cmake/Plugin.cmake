# The plug-in: one shared-code library (the target named FerrowenReverseEffect)
# that every format module, test and benchmark links.
juce_add_plugin(FerrowenReverseEffect
    PRODUCT_NAME                "${FERROWEN_PRODUCT_NAME}"
    PLUGIN_NAME                 "${FERROWEN_PRODUCT_NAME}"
    DESCRIPTION                 "${FERROWEN_DESCRIPTION}"
    COMPANY_NAME                "${FERROWEN_COMPANY_NAME}"
    COMPANY_WEBSITE             "${FERROWEN_COMPANY_WEBSITE}"
    COMPANY_EMAIL               "${FERROWEN_COMPANY_EMAIL}"
    COMPANY_COPYRIGHT           "${FERROWEN_COMPANY_COPYRIGHT}"
    BUNDLE_ID                   "${FERROWEN_BUNDLE_ID}"
    VERSION                     "${FERROWEN_VERSION}"
    PLUGIN_MANUFACTURER_CODE    "${FERROWEN_MANUFACTURER_CODE}"
    PLUGIN_CODE                 "${FERROWEN_PLUGIN_CODE}"
    FORMATS                     VST3
    VST3_CATEGORIES             ${FERROWEN_VST3_CATEGORIES}
    AAX_IDENTIFIER              "${FERROWEN_AAX_IDENTIFIER}"
    AAX_CATEGORY                "${FERROWEN_AAX_CATEGORY}"
    IS_SYNTH                    FALSE
    NEEDS_MIDI_INPUT            FALSE
    NEEDS_MIDI_OUTPUT           FALSE
    IS_MIDI_EFFECT              FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    COPY_PLUGIN_AFTER_BUILD     FALSE)

set(FERROWEN_PLUGIN_SOURCES
    plugin/processor/ParameterIds.cpp
    plugin/processor/ParameterLayout.cpp
    plugin/processor/FiniteParameters.cpp
    plugin/processor/PluginProcessor.cpp
    plugin/processor/AudioCallback.cpp
    plugin/processor/SavedState.cpp
    plugin/processor/StateText.cpp
    plugin/processor/ReverseEngine.cpp
    plugin/processor/Biquad.cpp
    plugin/processor/DryWetMix.cpp)
set(FERROWEN_EDITOR_SOURCES
    plugin/editor/PluginEditor.cpp
    plugin/editor/EditorControls.cpp)
target_sources(FerrowenReverseEffect PRIVATE ${FERROWEN_PLUGIN_SOURCES} ${FERROWEN_EDITOR_SOURCES})
ferrowen_warnings_on(${FERROWEN_PLUGIN_SOURCES} ${FERROWEN_EDITOR_SOURCES})

target_include_directories(FerrowenReverseEffect PUBLIC plugin)

target_compile_definitions(FerrowenReverseEffect PUBLIC
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0)

# JUCE's modules compile into the shared-code library once; they are linked
# privately, so a consumer gets their objects from the library, not a second copy.
target_link_libraries(FerrowenReverseEffect
    PRIVATE
        FerrowenReverseEffectAssets
        juce::juce_audio_processors
        juce::juce_dsp
    PUBLIC
        juce::juce_recommended_config_flags)

# Lets a test or benchmark executable use the plug-in's code exactly as the
# format modules do: same objects, same include paths, same definitions.
function(ferrowen_use_shared_code target)
    target_link_libraries(${target} PRIVATE FerrowenReverseEffect)
    target_include_directories(${target} PRIVATE
        $<TARGET_PROPERTY:FerrowenReverseEffect,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE
        $<TARGET_PROPERTY:FerrowenReverseEffect,COMPILE_DEFINITIONS>)
endfunction()

# Per-format additions to JUCE's client layers.
include(builds/vst3/Vst3Module.cmake)
include(builds/aax/AaxDescription.cmake)

# Test-only configurations (the sanitizer build) leave the format modules out of
# the default build; their targets stay available by name.
if(NOT FERROWEN_BUILD_PLUGIN)
    set_target_properties(FerrowenReverseEffect_VST3 PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
