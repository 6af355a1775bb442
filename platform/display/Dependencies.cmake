pkg_check_modules(DISPLAY_PIXELS REQUIRED IMPORTED_TARGET cairo libpng)
pkg_check_modules(DISPLAY_SDL REQUIRED IMPORTED_TARGET sdl2)
# Xlib serves and reads the clipboard's pictures (image/png) beside SDL, which carries only text.
pkg_check_modules(DISPLAY_X11 REQUIRED IMPORTED_TARGET x11)
target_link_libraries(${target} PUBLIC PkgConfig::DISPLAY_PIXELS PkgConfig::DISPLAY_SDL PkgConfig::DISPLAY_X11)
