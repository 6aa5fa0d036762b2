# JUCE is compiled once, into korvex_juce; the product libraries, the plug-ins,
# the tests and the tools all link it instead of compiling the modules again.

add_library(korvex_juce STATIC)

target_link_libraries(korvex_juce
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_processors
        juce::juce_audio_devices
        juce::juce_gui_extra
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS
    PUBLIC
        juce::juce_recommended_config_flags)

get_target_property(KORVEX_JUCE_MODULE_PATH juce::juce_core INTERFACE_JUCE_MODULE_PATH)

target_include_directories(korvex_juce PUBLIC "${KORVEX_JUCE_MODULE_PATH}")

target_compile_definitions(korvex_juce PUBLIC
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_MODULE_AVAILABLE_juce_core=1
    JUCE_MODULE_AVAILABLE_juce_events=1
    JUCE_MODULE_AVAILABLE_juce_data_structures=1
    JUCE_MODULE_AVAILABLE_juce_graphics=1
    JUCE_MODULE_AVAILABLE_juce_gui_basics=1
    JUCE_MODULE_AVAILABLE_juce_gui_extra=1
    JUCE_MODULE_AVAILABLE_juce_audio_basics=1
    JUCE_MODULE_AVAILABLE_juce_audio_devices=1
    JUCE_MODULE_AVAILABLE_juce_audio_formats=1
    JUCE_MODULE_AVAILABLE_juce_audio_processors=1
    JUCE_MODULE_AVAILABLE_juce_audio_utils=1
    LINUX=1
    $<IF:$<CONFIG:Debug>,DEBUG=1 _DEBUG=1,NDEBUG=1 _NDEBUG=1>
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_PLUGINHOST_VST=0
    JUCE_PLUGINHOST_VST3=0
    JUCE_PLUGINHOST_LV2=0
    FST_DONT_DEPRECATE_UNKNOWN=1)

# Warnings for our own code only; JUCE's sources are not ours to clean.
add_library(korvex_warnings INTERFACE)
target_compile_options(korvex_warnings INTERFACE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)

# Declares a GoogleTest executable that links the given libraries and is
# discovered by ctest under one label. MAIN names another test main library;
# PREFIX goes before each test's name, for tests compiled into more than one executable.
function(korvex_add_test name label)
    cmake_parse_arguments(ARG "" "MAIN;PREFIX" "SOURCES;LIBRARIES" ${ARGN})
    if(NOT ARG_MAIN)
        set(ARG_MAIN korvex_test_main)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} ${ARG_MAIN} korvex_warnings)
    gtest_discover_tests(${name}
        TEST_PREFIX "${ARG_PREFIX}"
        PROPERTIES LABELS ${label}
        DISCOVERY_TIMEOUT 60)
endfunction()
