pkg_check_modules(DISPLAY_PIXELS REQUIRED IMPORTED_TARGET cairo libpng)
target_link_libraries(${target} PUBLIC PkgConfig::DISPLAY_PIXELS)
