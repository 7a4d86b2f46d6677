# Editor frame and widget kit, part of the shared library.
target_sources(vesk_shared PRIVATE
    editor/PluginEditor.cpp
    editor/HostInput.cpp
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
# Texts, dialogs, icons, buttons and the checkbox.
target_sources(vesk_shared PRIVATE
    editor/Button.cpp
    editor/Dialog.cpp
    editor/DimmableComponent.cpp
    editor/Icon.cpp
    editor/PrivacyPolicy.cpp
    editor/Text.cpp)
# Only this source sees the address, checked in cmake/VeskSettings.cmake.
set_source_files_properties(editor/PrivacyPolicy.cpp PROPERTIES
    COMPILE_DEFINITIONS "VESK_PRIVACY_POLICY_URL=\"${VESK_PRIVACY_POLICY_URL}\"")
# The frame's two dialogs.
target_sources(vesk_shared PRIVATE
    editor/AnalyticsConsentForm.cpp
    editor/PreferencesMenu.cpp)
