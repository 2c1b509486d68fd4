# The AAX SDK cannot be had here, so the AAX module itself is not built. What the
# module tells a host (its effect description and its state chunk) is computed by
# this library from the same identity settings, and checked by the tests. It is
# built only when a target needs it.
set(FERROWEN_AAX_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AaxStemFormats.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AaxEffectDescription.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AaxStateChunk.cpp)

add_library(FerrowenAaxDescription STATIC EXCLUDE_FROM_ALL ${FERROWEN_AAX_SOURCES})
ferrowen_use_shared_code(FerrowenAaxDescription)
target_include_directories(FerrowenAaxDescription PUBLIC ${CMAKE_CURRENT_LIST_DIR})
ferrowen_warnings_on(${FERROWEN_AAX_SOURCES})
