# The embedded resources: every picture and icon is drawn by tools/artwork at build time, the
# fonts come from cmake/VeskFonts.cmake. Three sets of tables, made by juce_add_binary_data:
#   vesk_suite_binary_data      veskPluginSuite::binaryData (VeskPluginSuiteBinaryData.h), both bundles
#   vesk_equaliser_binary_data  vesk2::binaryData (Vesk2BinaryData.h), the equaliser's background
#   vesk_compressor_binary_data vesk3::binaryData (Vesk3BinaryData.h), the compressor's background

include(cmake/VeskFonts.cmake)

# The generator runs on the build machine, so it uses the JUCE build of the tests and tools.
if(NOT TARGET vesk_test_juce)
    vesk_add_test_juce(vesk_test_juce)
endif()

add_executable(vesk_artwork
    tools/artwork/Main.cpp
    tools/artwork/Controls.cpp
    tools/artwork/Panels.cpp
    tools/artwork/Icons.cpp
    # The knob scales are drawn through the parameters' own ranges.
    shell/Range.cpp
    shell/ParameterText.cpp
    shell/FiniteParameters.cpp
    equaliser/ParameterLayout.cpp
    compressor/ParameterLayout.cpp)
target_include_directories(vesk_artwork PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(vesk_artwork PRIVATE vesk_test_juce vesk_warnings juce::juce_recommended_config_flags)

set(VESK_ARTWORK_DIR "${CMAKE_BINARY_DIR}/artwork")
set(vesk_suite_artwork
    "${VESK_ARTWORK_DIR}/suite/checkbox-checked.svg"
    "${VESK_ARTWORK_DIR}/suite/checkbox-unchecked.svg"
    "${VESK_ARTWORK_DIR}/suite/cog.svg"
    "${VESK_ARTWORK_DIR}/suite/cross.svg"
    "${VESK_ARTWORK_DIR}/suite/slider-sprites-large.png"
    "${VESK_ARTWORK_DIR}/suite/slider-sprites-medium.png"
    "${VESK_ARTWORK_DIR}/suite/slider-sprites-small.png"
    "${VESK_ARTWORK_DIR}/suite/toggle-button-sprites.png"
    "${VESK_ARTWORK_DIR}/suite/toggle-switch-sprites.png"
    "${VESK_ARTWORK_DIR}/suite/vendrosil-logo.svg")
set(vesk_equaliser_artwork "${VESK_ARTWORK_DIR}/equaliser/background2x.png")
set(vesk_compressor_artwork "${VESK_ARTWORK_DIR}/compressor/background2x.png")
set(vesk_artwork_outputs ${vesk_suite_artwork} ${vesk_equaliser_artwork} ${vesk_compressor_artwork})

add_custom_command(
    OUTPUT ${vesk_artwork_outputs}
    COMMAND vesk_artwork "${VESK_ARTWORK_DIR}" "${VESK_FONT_REGULAR}" "${VESK_FONT_SEMIBOLD}"
    # The generator leaves files whose bytes did not change alone; every output must still look
    # newer than the generator to the build tool.
    COMMAND ${CMAKE_COMMAND} -E touch_nocreate ${vesk_artwork_outputs}
    DEPENDS vesk_artwork "${VESK_FONT_REGULAR}" "${VESK_FONT_SEMIBOLD}"
    COMMENT "Drawing the artwork"
    VERBATIM)
add_custom_target(vesk_artwork_files DEPENDS ${vesk_artwork_outputs})

# juce_add_binary_data wants its inputs to exist when it is configured; a clean build folder
# has no artwork yet, so empty stand-ins are put there, which the generator then replaces.
foreach(file IN LISTS vesk_artwork_outputs)
    if(NOT EXISTS "${file}")
        get_filename_component(folder "${file}" DIRECTORY)
        file(MAKE_DIRECTORY "${folder}")
        file(TOUCH "${file}")
    endif()
endforeach()

function(vesk_add_resource_set target namespace header)
    juce_add_binary_data(${target} NAMESPACE ${namespace} HEADER_NAME ${header} SOURCES ${ARGN})
    # juceaide's command only watches its list of file names: make it watch the files too.
    add_custom_command(OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_${target}/JuceLibraryCode/BinaryData1.cpp"
                       APPEND DEPENDS ${ARGN})
    add_dependencies(${target} vesk_artwork_files)
    # Two bundles loaded into one host must never see each other's tables.
    set_target_properties(${target} PROPERTIES
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON
        POSITION_INDEPENDENT_CODE ON)
endfunction()

# List order is the resource tables' order.
vesk_add_resource_set(vesk_suite_binary_data veskPluginSuite::binaryData VeskPluginSuiteBinaryData.h
    "${VESK_ARTWORK_DIR}/suite/checkbox-checked.svg"
    "${VESK_ARTWORK_DIR}/suite/checkbox-unchecked.svg"
    "${VESK_ARTWORK_DIR}/suite/cog.svg"
    "${VESK_ARTWORK_DIR}/suite/cross.svg"
    "${VESK_FONT_REGULAR}"
    "${VESK_FONT_SEMIBOLD}"
    "${VESK_ARTWORK_DIR}/suite/slider-sprites-large.png"
    "${VESK_ARTWORK_DIR}/suite/slider-sprites-medium.png"
    "${VESK_ARTWORK_DIR}/suite/slider-sprites-small.png"
    "${VESK_ARTWORK_DIR}/suite/toggle-button-sprites.png"
    "${VESK_ARTWORK_DIR}/suite/toggle-switch-sprites.png"
    "${VESK_ARTWORK_DIR}/suite/vendrosil-logo.svg")
vesk_add_resource_set(vesk_equaliser_binary_data vesk2::binaryData Vesk2BinaryData.h ${vesk_equaliser_artwork})
vesk_add_resource_set(vesk_compressor_binary_data vesk3::binaryData Vesk3BinaryData.h ${vesk_compressor_artwork})

# Whole: a bundle carries every resource of its sets, whether or not its code refers to each.
target_link_libraries(vesk_shared PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,vesk_suite_binary_data>")
target_link_libraries(vesk_equaliser PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,vesk_equaliser_binary_data>")
target_link_libraries(vesk_compressor PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,vesk_compressor_binary_data>")

# The fonts' licence travels with them in each bundle.
foreach(plugin IN ITEMS Vesk2EQ Vesk3Compressor)
    add_custom_command(TARGET ${plugin}_VST3 POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory
                "$<GENEX_EVAL:$<TARGET_PROPERTY:${plugin}_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>/Contents/Resources"
        COMMAND ${CMAKE_COMMAND} -E copy "${VESK_FONT_LICENCE}"
                "$<GENEX_EVAL:$<TARGET_PROPERTY:${plugin}_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>/Contents/Resources/PlusJakartaSans-OFL.txt"
        VERBATIM)
endforeach()
