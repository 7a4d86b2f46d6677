# JUCE's plug-in client as both bundles compile it: a private copy of the installed
# juce_audio_plugin_client module with the patches below applied. The rest of JUCE is used as
# installed.
#
# A patch here mends a fault inside JUCE's client that our own code cannot see or work around.
# Each patch file starts with a note saying what it mends and when to drop it. To add one, put a
# unified diff with paths of the form a/juce_audio_plugin_client/... under cmake/juce-patches/ and
# add it to this list; the patches are applied in list order.
set(VESK_JUCE_PLUGIN_CLIENT_PATCHES
    cmake/juce-patches/vst3-state-trailer-size.patch
    cmake/juce-patches/vst3-finite-parameter-values.patch
    cmake/juce-patches/vst3-editor-run-loop.patch)

function(vesk_patch_juce_plugin_client)
    find_program(VESK_PATCH_EXECUTABLE patch REQUIRED)

    get_target_property(installed_modules juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    set(installed "${installed_modules}/juce_audio_plugin_client")
    # A fixed place inside the build folder: compiler caches see the same paths at every configure.
    set(patched_modules "${CMAKE_BINARY_DIR}/juce-patched")
    set(patched "${patched_modules}/juce_audio_plugin_client")
    set(fingerprint_file "${patched_modules}/fingerprint")

    # The copy is made again only when the installed module or a patch changes, so its files keep
    # their times and nothing is recompiled at an ordinary configure.
    file(GLOB_RECURSE installed_files LIST_DIRECTORIES FALSE "${installed}/*")
    list(SORT installed_files)
    set(fingerprint "JUCE ${JUCE_VERSION}\n")
    foreach(file IN LISTS installed_files)
        file(SHA256 "${file}" hash)
        string(APPEND fingerprint "${hash} ${file}\n")
    endforeach()
    foreach(patch IN LISTS VESK_JUCE_PLUGIN_CLIENT_PATCHES)
        set(patch_file "${PROJECT_SOURCE_DIR}/${patch}")
        set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${patch_file}")
        file(SHA256 "${patch_file}" hash)
        string(APPEND fingerprint "${hash} ${patch}\n")
    endforeach()

    set(previous_fingerprint "")
    if(EXISTS "${fingerprint_file}")
        file(READ "${fingerprint_file}" previous_fingerprint)
    endif()

    if(NOT previous_fingerprint STREQUAL fingerprint OR NOT EXISTS "${patched}")
        file(REMOVE_RECURSE "${patched_modules}")
        file(MAKE_DIRECTORY "${patched_modules}")
        file(COPY "${installed}" DESTINATION "${patched_modules}")

        foreach(patch IN LISTS VESK_JUCE_PLUGIN_CLIENT_PATCHES)
            # No fuzz and no reversed patches: a patch that does not apply exactly stops the build.
            execute_process(
                COMMAND "${VESK_PATCH_EXECUTABLE}" -p1 --forward --batch --fuzz=0 --no-backup-if-mismatch
                        --reject-file=- --input "${PROJECT_SOURCE_DIR}/${patch}"
                WORKING_DIRECTORY "${patched_modules}"
                RESULT_VARIABLE result
                OUTPUT_VARIABLE output
                ERROR_VARIABLE output)
            if(NOT result EQUAL 0)
                file(REMOVE_RECURSE "${patched_modules}")
                message(FATAL_ERROR
                    "The JUCE patch ${patch} no longer applies to ${installed} (JUCE ${JUCE_VERSION}).\n"
                    "Check whether this JUCE already mends what the patch describes: then drop the patch "
                    "from cmake/VeskJucePatches.cmake; otherwise refresh it against this JUCE.\n"
                    "patch said:\n${output}")
            endif()
        endforeach()

        file(WRITE "${fingerprint_file}" "${fingerprint}")
        message(STATUS "Patched JUCE plug-in client: ${patched}")
    endif()

    # Every plug-in wrapper target compiles its sources from the copy.
    set(repointed FALSE)
    foreach(suffix IN ITEMS utils VST3 VST AU AUv3 AAX Standalone Unity LV2)
        set(target juce_audio_plugin_client_${suffix})
        if(NOT TARGET ${target})
            continue()
        endif()
        get_target_property(sources ${target} INTERFACE_SOURCES)
        if(NOT sources)
            continue()
        endif()
        string(REPLACE "${installed}/" "${patched}/" patched_sources "${sources}")
        set_property(TARGET ${target} PROPERTY INTERFACE_SOURCES "${patched_sources}")
        if(suffix STREQUAL "VST3" AND NOT patched_sources STREQUAL sources)
            set(repointed TRUE)
        endif()
    endforeach()

    if(NOT repointed)
        message(FATAL_ERROR "JUCE's VST3 client target no longer takes its sources from ${installed}: "
                            "cmake/VeskJucePatches.cmake cannot point it at the patched copy.")
    endif()
endfunction()

vesk_patch_juce_plugin_client()
