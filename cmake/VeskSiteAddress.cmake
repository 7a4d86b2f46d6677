# The vendor web address ends up in a shell command when the editor's privacy-policy link opens
# the browser on Linux, so only a plain https address of a host name is accepted: letters,
# digits, dots and hyphens, an optional port, and an optional trailing slash.
function(vesk_check_site_address address result)
    set(label "[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?")
    if(address MATCHES "^https://${label}(\\.${label})*(:[0-9]+)?/?$")
        set(${result} TRUE PARENT_SCOPE)
    else()
        set(${result} FALSE PARENT_SCOPE)
    endif()
endfunction()

# The privacy-policy page on the vendor web site.
function(vesk_privacy_policy_address site_address result)
    string(REGEX REPLACE "/$" "" site "${site_address}")
    set(${result} "${site}/privacy-policy" PARENT_SCOPE)
endfunction()
