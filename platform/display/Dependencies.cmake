pkg_check_modules(DISPLAY_PIXELS REQUIRED IMPORTED_TARGET cairo libpng)
pkg_check_modules(DISPLAY_SDL REQUIRED IMPORTED_TARGET sdl2)
target_link_libraries(${target} PUBLIC PkgConfig::DISPLAY_PIXELS PkgConfig::DISPLAY_SDL)
