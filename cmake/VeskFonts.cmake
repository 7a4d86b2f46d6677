# The "Plus Jakarta Sans" typefaces (SIL Open Font License) come from a pinned npm package,
# fetched once per build folder with npm's own client and checked against the pinned hashes.
# Nothing of the package is committed; only the two styles we embed and the licence are kept.
#
# Result: VESK_FONT_REGULAR, VESK_FONT_SEMIBOLD and VESK_FONT_LICENCE, absolute paths in the
# build folder, under the file names the embedded resources carry.

set(VESK_FONT_PACKAGE "@expo-google-fonts/plus-jakarta-sans")
set(VESK_FONT_PACKAGE_VERSION "0.4.2")
# The package's published integrity (sha512), as hex.
set(VESK_FONT_PACKAGE_SHA512
    "e8b6159951b08d0bc7faecf35a555cf7ea0c8f8964350e356b29950e33bec7c68593c902c9edb4c0ec8ba2660c65a31ecc0fbe51fd666510b0dd6dc5cbf87110")
set(VESK_FONT_REGULAR_SHA256 "ca6ef907028d1d1808870967d7b7ddcf68c0f33552d15d7f0c6c7d6ae97e7571")
set(VESK_FONT_SEMIBOLD_SHA256 "bbaa1d21ce4839070547b1cc06d5db2a56f520abe90278d971665b3f6dca6851")
set(VESK_FONT_LICENCE_SHA256 "995c7199cab65954f545996326755daee7b63cc6b42b06c13da1f9502ab08a99")

set(vesk_font_dir "${CMAKE_BINARY_DIR}/fonts")
set(VESK_FONT_REGULAR "${vesk_font_dir}/PlusJakartaSans-Regular.ttf")
set(VESK_FONT_SEMIBOLD "${vesk_font_dir}/PlusJakartaSans-SemiBold.ttf")
set(VESK_FONT_LICENCE "${vesk_font_dir}/OFL.txt")

function(vesk_file_has_sha256 path expected result)
    set(${result} FALSE PARENT_SCOPE)
    if(EXISTS "${path}")
        file(SHA256 "${path}" actual)
        if(actual STREQUAL expected)
            set(${result} TRUE PARENT_SCOPE)
        endif()
    endif()
endfunction()

function(vesk_fetch_fonts)
    vesk_file_has_sha256("${VESK_FONT_REGULAR}" "${VESK_FONT_REGULAR_SHA256}" regular_ok)
    vesk_file_has_sha256("${VESK_FONT_SEMIBOLD}" "${VESK_FONT_SEMIBOLD_SHA256}" semibold_ok)
    vesk_file_has_sha256("${VESK_FONT_LICENCE}" "${VESK_FONT_LICENCE_SHA256}" licence_ok)
    if(regular_ok AND semibold_ok AND licence_ok)
        return()
    endif()

    find_program(VESK_NPM npm)
    if(NOT VESK_NPM)
        message(FATAL_ERROR "npm is needed to fetch the fonts (tools/install-deps.sh installs it)")
    endif()

    set(download_dir "${vesk_font_dir}/download")
    file(REMOVE_RECURSE "${download_dir}")
    file(MAKE_DIRECTORY "${download_dir}")
    message(STATUS "Fetching ${VESK_FONT_PACKAGE}@${VESK_FONT_PACKAGE_VERSION}")
    execute_process(
        COMMAND "${VESK_NPM}" pack "${VESK_FONT_PACKAGE}@${VESK_FONT_PACKAGE_VERSION}"
                --silent --prefer-offline --ignore-scripts --pack-destination "${download_dir}"
        WORKING_DIRECTORY "${download_dir}"
        RESULT_VARIABLE npm_result
        OUTPUT_VARIABLE npm_output
        ERROR_VARIABLE npm_error)
    file(GLOB tarball "${download_dir}/*.tgz")
    list(LENGTH tarball tarball_count)
    if(NOT npm_result EQUAL 0 OR NOT tarball_count EQUAL 1)
        message(FATAL_ERROR "Could not fetch the fonts with npm: ${npm_error}")
    endif()

    file(SHA512 "${tarball}" tarball_sha512)
    if(NOT tarball_sha512 STREQUAL VESK_FONT_PACKAGE_SHA512)
        message(FATAL_ERROR "The font package does not match its pinned integrity hash")
    endif()

    file(ARCHIVE_EXTRACT INPUT "${tarball}" DESTINATION "${download_dir}"
         PATTERNS package/400Regular/PlusJakartaSans_400Regular.ttf
                  package/600SemiBold/PlusJakartaSans_600SemiBold.ttf
                  package/LICENSE_FONT)
    file(COPY_FILE "${download_dir}/package/400Regular/PlusJakartaSans_400Regular.ttf" "${VESK_FONT_REGULAR}")
    file(COPY_FILE "${download_dir}/package/600SemiBold/PlusJakartaSans_600SemiBold.ttf" "${VESK_FONT_SEMIBOLD}")
    file(COPY_FILE "${download_dir}/package/LICENSE_FONT" "${VESK_FONT_LICENCE}")
    file(REMOVE_RECURSE "${download_dir}")

    vesk_file_has_sha256("${VESK_FONT_REGULAR}" "${VESK_FONT_REGULAR_SHA256}" regular_ok)
    vesk_file_has_sha256("${VESK_FONT_SEMIBOLD}" "${VESK_FONT_SEMIBOLD_SHA256}" semibold_ok)
    vesk_file_has_sha256("${VESK_FONT_LICENCE}" "${VESK_FONT_LICENCE_SHA256}" licence_ok)
    if(NOT (regular_ok AND semibold_ok AND licence_ok))
        message(FATAL_ERROR "The fetched font files do not match their pinned hashes")
    endif()
endfunction()

vesk_fetch_fonts()
