# Xerces-C parses and writes the XML settings files.
pkg_check_modules(SHELL_XERCES REQUIRED IMPORTED_TARGET xerces-c)
target_link_libraries(${target} PUBLIC PkgConfig::SHELL_XERCES)
