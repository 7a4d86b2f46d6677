# Build settings that must not live as literals in the code.
set(VESK_VENDOR_URL "https://vendrosil.example" CACHE STRING "Vendor web address shown by hosts")
set(VESK_VENDOR_EMAIL "support@vendrosil.example" CACHE STRING "Vendor support e-mail shown by hosts")
