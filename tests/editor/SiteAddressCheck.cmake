# Runs with "cmake -P": the vendor address check that guards the privacy-policy link.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/VeskSiteAddress.cmake)

set(accepted
    "https://vendrosil.example"
    "https://vendrosil.example/"
    "https://www.vendrosil-audio.example"
    "https://vendrosil.example:8443")
set(refused
    "http://vendrosil.example"
    "https://"
    "https://vendrosil.example/about"
    "https://vendrosil.example?x=1"
    "https://-vendrosil.example"
    "https://vendrosil..example"
    "https://vendrosil.example\"; touch /tmp/x; \""
    "https://vendrosil.example/$(id)"
    "https://vendrosil.example`id`"
    "https://user@vendrosil.example"
    "https://vendrosil.example "
    "ftp://vendrosil.example"
    "vendrosil.example"
    "")

set(failures 0)
foreach(address IN LISTS accepted)
    vesk_check_site_address("${address}" ok)
    if(NOT ok)
        message(SEND_ERROR "refused a plain https address: '${address}'")
    endif()
endforeach()
foreach(address IN LISTS refused)
    vesk_check_site_address("${address}" ok)
    if(ok)
        message(SEND_ERROR "accepted an address it must refuse: '${address}'")
    endif()
endforeach()

foreach(site IN ITEMS "https://vendrosil.example" "https://vendrosil.example/")
    vesk_privacy_policy_address("${site}" page)
    if(NOT page STREQUAL "https://vendrosil.example/privacy-policy")
        message(SEND_ERROR "privacy-policy page of '${site}' is '${page}'")
    endif()
endforeach()
