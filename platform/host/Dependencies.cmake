pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(HOST_DRAWING REQUIRED IMPORTED_TARGET cairo cairo-ft cairo-pdf fontconfig freetype2 libpng)
target_link_libraries(${target} PUBLIC PkgConfig::ICU PkgConfig::HOST_DRAWING boost_context)
