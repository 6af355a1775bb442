pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
target_link_libraries(${target} PUBLIC PkgConfig::ICU boost_context)
