# One VST3 bundle per deliverable, identity from the deliverable's settings.
function(vesk_add_plugin target)
    cmake_parse_arguments(ARG "" "PRODUCT_NAME;PLUGIN_NAME;PLUGIN_CODE;LIBRARY" "SOURCES;CATEGORY" ${ARGN})

    juce_add_plugin(${target}
        PRODUCT_NAME "${ARG_PRODUCT_NAME}"
        PLUGIN_NAME "${ARG_PLUGIN_NAME}"
        DESCRIPTION "${ARG_PLUGIN_NAME}"
        COMPANY_NAME "Vendrosil"
        COMPANY_WEBSITE "${VESK_VENDOR_URL}"
        COMPANY_EMAIL "${VESK_VENDOR_EMAIL}"
        VERSION "${PROJECT_VERSION}"
        PLUGIN_MANUFACTURER_CODE Vnds
        PLUGIN_CODE ${ARG_PLUGIN_CODE}
        FORMATS VST3
        VST3_CATEGORIES ${ARG_CATEGORY}
        IS_SYNTH FALSE
        NEEDS_MIDI_INPUT FALSE
        NEEDS_MIDI_OUTPUT FALSE
        IS_MIDI_EFFECT FALSE
        EDITOR_WANTS_KEYBOARD_FOCUS FALSE
        NEEDS_CURL TRUE
        NEEDS_WEB_BROWSER FALSE
        COPY_PLUGIN_AFTER_BUILD FALSE)

    target_sources(${target} PRIVATE ${ARG_SOURCES})
    target_compile_definitions(${target} PUBLIC ${VESK_JUCE_CONFIG_DEFINITIONS})
    target_link_libraries(${target}
        PRIVATE
            ${ARG_LIBRARY}
            vesk_warnings
            juce::juce_audio_processors
            juce::juce_analytics
            juce::juce_cryptography
        PUBLIC
            juce::juce_recommended_config_flags)

    # Our static libraries call into JUCE modules that only the plug-in's shared code compiles
    # (juce_analytics), and the linker has passed that archive by then: name it once more after them.
    target_link_libraries(${target}_VST3 PRIVATE ${ARG_LIBRARY} vesk_shared ${target})
endfunction()
