pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
target_link_libraries(${target} PUBLIC PkgConfig::CAIRO)
