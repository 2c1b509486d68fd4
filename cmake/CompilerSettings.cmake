# Options shared by every target of ours.
# The audio path must give the same bits on every build: no fused multiply-add
# contraction and no fast-math, so the arithmetic stays in the order written.
add_compile_options($<$<CXX_COMPILER_ID:GNU,Clang>:-ffp-contract=off>)

# Warnings apply to our own sources only: JUCE's module sources compile into the
# same targets and are not ours to clean.
function(ferrowen_warnings_on)
    set_source_files_properties(${ARGN} PROPERTIES
        COMPILE_OPTIONS "$<$<CXX_COMPILER_ID:GNU,Clang>:-Wall;-Wextra>")
endfunction()

# FERROWEN_SANITIZER selects one sanitizer build: address (with undefined), thread or none.
set(FERROWEN_SANITIZER "none" CACHE STRING "address, thread or none")
if(FERROWEN_SANITIZER STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
elseif(FERROWEN_SANITIZER STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()
