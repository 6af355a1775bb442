pkg_check_modules(PICTURE_CODECS REQUIRED IMPORTED_TARGET libpng libjpeg libtiff-4)
target_link_libraries(${target} PUBLIC PkgConfig::PICTURE_CODECS gif)
