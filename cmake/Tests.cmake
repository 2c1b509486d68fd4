# How the test programs are built and run through ctest.

# One X display for every test that opens real windows, started once per ctest
# run: ctest runs the setup test before the first test that requires the
# fixture and the cleanup test after the last, whichever of them are selected.
set(FERROWEN_TEST_DISPLAY_SCRIPT "${PROJECT_SOURCE_DIR}/tests/support/test-display.sh")
set(FERROWEN_TEST_DISPLAY_STATE "${CMAKE_BINARY_DIR}/test-display")

# The command prefix that runs a program on that display.
set(FERROWEN_WITH_TEST_DISPLAY "${FERROWEN_TEST_DISPLAY_SCRIPT}" run "${FERROWEN_TEST_DISPLAY_STATE}")

# Test properties of a test that opens windows. All such tests share the
# display and with it one keyboard focus, which a window of one test would take
# from another's while it types; so they take turns, while every other test
# runs beside them.
set(FERROWEN_TEST_DISPLAY_PROPERTIES FIXTURES_REQUIRED test_display RESOURCE_LOCK test_display)

function(ferrowen_add_test_display)
    add_test(NAME test_display.start COMMAND "${FERROWEN_TEST_DISPLAY_SCRIPT}" start "${FERROWEN_TEST_DISPLAY_STATE}")
    add_test(NAME test_display.stop COMMAND "${FERROWEN_TEST_DISPLAY_SCRIPT}" stop "${FERROWEN_TEST_DISPLAY_STATE}")
    set_tests_properties(test_display.start PROPERTIES FIXTURES_SETUP test_display)
    set_tests_properties(test_display.stop PROPERTIES FIXTURES_CLEANUP test_display)
endfunction()

# ferrowen_add_test_program(<target> <sources>...
#                           [NEEDS_DISPLAY] [LIBRARIES <libraries>...] [PROPERTIES <test properties>...])
#
# A GoogleTest program that links the plug-in's shared code, runs with JUCE's
# message manager (tests/support/TestMain.cpp) and whose tests ctest finds by
# listing them. NEEDS_DISPLAY runs its tests on the shared X display.
function(ferrowen_add_test_program target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "NEEDS_DISPLAY" "" "LIBRARIES;PROPERTIES")
    set(sources ${arg_UNPARSED_ARGUMENTS})

    add_executable(${target} "${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp" ${sources})
    ferrowen_use_shared_code(${target})
    ferrowen_warnings_on("${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp" ${sources})
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    target_link_libraries(${target} PRIVATE GTest::gtest ${arg_LIBRARIES})

    set(properties ${arg_PROPERTIES})

    if(arg_NEEDS_DISPLAY)
        set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${FERROWEN_WITH_TEST_DISPLAY}")
        list(APPEND properties ${FERROWEN_TEST_DISPLAY_PROPERTIES})
    endif()

    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES ${properties})
endfunction()
