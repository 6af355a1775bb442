pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
target_link_libraries(${target} PUBLIC PkgConfig::ICU PkgConfig::FONTCONFIG boost_context)
