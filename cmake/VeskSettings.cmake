# Build settings that must not live as literals in the code.
set(VESK_VENDOR_URL "https://vendrosil.example" CACHE STRING "Vendor web address shown by hosts")
include(${CMAKE_CURRENT_LIST_DIR}/VeskSiteAddress.cmake)
vesk_check_site_address("${VESK_VENDOR_URL}" vesk_vendor_url_ok)
if(NOT vesk_vendor_url_ok)
    message(FATAL_ERROR "VESK_VENDOR_URL must be an https:// address of a host name (letters, digits, dots, hyphens), "
                        "with no path: the editor links to <address>/privacy-policy")
endif()
vesk_privacy_policy_address("${VESK_VENDOR_URL}" VESK_PRIVACY_POLICY_URL)
set(VESK_VENDOR_EMAIL "support@vendrosil.example" CACHE STRING "Vendor support e-mail shown by hosts")

# Usage analytics: the Countly server, application and request checksum, the same for both
# plug-ins. Tests and CI point the server at the loopback test server, for example
#   -DVESK_ANALYTICS_SERVER_URL=http://127.0.0.1:47913
set(VESK_ANALYTICS_SERVER_URL "https://analytics.vendrosil.example" CACHE STRING
    "Base address of the Countly analytics server (requests go to <address>/i)")
set(VESK_ANALYTICS_APP_KEY "75e06b0b5265a423c641a07467794ed23903268e" CACHE STRING
    "Countly application key: 40 lowercase hexadecimal digits")
set(VESK_ANALYTICS_CHECKSUM_SALT "znwgectzxnqhslhqdfzajkybjemg" CACHE STRING
    "Countly request checksum salt: 28 lowercase letters, empty for no checksum; never logged")
mark_as_advanced(VESK_ANALYTICS_CHECKSUM_SALT)

if(NOT VESK_ANALYTICS_SERVER_URL MATCHES "^https?://[^/?#]+(/[^?#]*)?$")
    message(FATAL_ERROR "VESK_ANALYTICS_SERVER_URL must be an http:// or https:// address without parameters")
endif()
if(NOT VESK_ANALYTICS_APP_KEY MATCHES "^[0-9a-f]+$")
    message(FATAL_ERROR "VESK_ANALYTICS_APP_KEY must be 40 lowercase hexadecimal digits")
endif()
string(LENGTH "${VESK_ANALYTICS_APP_KEY}" vesk_app_key_length)
if(NOT vesk_app_key_length EQUAL 40)
    message(FATAL_ERROR "VESK_ANALYTICS_APP_KEY must be 40 lowercase hexadecimal digits")
endif()
string(LENGTH "${VESK_ANALYTICS_CHECKSUM_SALT}" vesk_salt_length)
if(NOT (vesk_salt_length EQUAL 0 OR (vesk_salt_length EQUAL 28 AND VESK_ANALYTICS_CHECKSUM_SALT MATCHES "^[a-z]+$")))
    message(FATAL_ERROR "VESK_ANALYTICS_CHECKSUM_SALT must be 28 lowercase letters (or empty for no checksum)")
endif()

# The one source file that reads these settings includes a header generated here, so that none of
# them (the salt above all) appears on a compile command line, where verbose or failed builds would
# print it. The tests check compile_commands.json for it.
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(VESK_ANALYTICS_GENERATED_DIR "${PROJECT_BINARY_DIR}/generated")
set(VESK_ANALYTICS_SETTINGS_HEADER "${VESK_ANALYTICS_GENERATED_DIR}/analytics/AnalyticsBuildSettings.h")
configure_file("${CMAKE_CURRENT_LIST_DIR}/AnalyticsBuildSettings.h.in" "${VESK_ANALYTICS_SETTINGS_HEADER}" @ONLY)
