# The skin and toggle images, compiled into a resource table (namespace
# BinaryData) that the plug-in's shared code links. The PNG files are made by
# the generator in plugin/assets/generator (scripts/make-artwork.sh).
set(FERROWEN_ASSET_FILES
    "${CMAKE_CURRENT_SOURCE_DIR}/plugin/assets/Ferrowen Reverse Effect Skin.png"
    "${CMAKE_CURRENT_SOURCE_DIR}/plugin/assets/Toggle Button On.png"
    "${CMAKE_CURRENT_SOURCE_DIR}/plugin/assets/Toggle Button Off.png")

juce_add_binary_data(FerrowenReverseEffectAssets SOURCES ${FERROWEN_ASSET_FILES})

# juce_add_binary_data regenerates only when the list of files changes; a
# remade image must rebuild the table too.
add_custom_command(OUTPUT
    "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_FerrowenReverseEffectAssets/JuceLibraryCode/BinaryData1.cpp"
    DEPENDS ${FERROWEN_ASSET_FILES}
    APPEND)

# Linked into the plug-in's shared library modules.
set_target_properties(FerrowenReverseEffectAssets PROPERTIES POSITION_INDEPENDENT_CODE ON)
