# Optional sanitizer builds for local runs: -DVESK_SANITIZE=address,undefined or thread.
set(VESK_SANITIZE "" CACHE STRING "Comma-separated sanitizers to build with (address,undefined | thread)")

if(VESK_SANITIZE)
    add_compile_options(-fsanitize=${VESK_SANITIZE} -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=${VESK_SANITIZE})
    if(VESK_SANITIZE MATCHES "undefined")
        add_compile_options(-fno-sanitize-recover=undefined)
    endif()
endif()
