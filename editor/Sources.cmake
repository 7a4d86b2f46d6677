# Editor frame and widget kit, part of the shared library.
target_sources(vesk_shared PRIVATE
    editor/PluginEditor.cpp
    editor/ExplicitFocusOrder.cpp
    editor/KeyMapper.cpp
    editor/MeterComponent.cpp
    editor/Slider.cpp
    editor/SpriteSheet.cpp
    editor/ToggleButton.cpp
    editor/ToggleSwitch.cpp
    editor/LookAndFeel.cpp
    editor/VendrosilLookAndFeel.cpp
    editor/SuiteStatics.cpp)
