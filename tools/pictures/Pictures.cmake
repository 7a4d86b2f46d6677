# Pictures for review, drawn by every build into <build>/pictures: the contact sheet of the artwork,
# the panels with their controls and the controls in their states. The build machine may have no
# display, so the tool draws into images only.

add_executable(vesk_pictures
    tools/pictures/Main.cpp
    tools/pictures/ContactSheet.cpp
    tools/pictures/Controls.cpp)
target_include_directories(vesk_pictures PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(vesk_pictures
    PRIVATE vesk_equaliser vesk_compressor vesk_shared vesk_test_juce vesk_warnings juce::juce_recommended_config_flags)

set(VESK_PICTURE_DIR "${CMAKE_BINARY_DIR}/pictures")
set(vesk_picture_outputs
    "${VESK_PICTURE_DIR}/contact-sheet.png"
    "${VESK_PICTURE_DIR}/controls.png")
foreach(panel IN ITEMS equaliser compressor)
    foreach(stage IN ITEMS min mid max editor-size)
        list(APPEND vesk_picture_outputs "${VESK_PICTURE_DIR}/panel-${panel}-${stage}.png")
    endforeach()
endforeach()

add_custom_command(
    OUTPUT ${vesk_picture_outputs}
    COMMAND vesk_pictures "${VESK_PICTURE_DIR}"
    DEPENDS vesk_pictures
    COMMENT "Drawing the review pictures"
    VERBATIM)
add_custom_target(vesk_picture_files ALL DEPENDS ${vesk_picture_outputs})
