pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
# The service manager's notices (ready, stopping) when systemd runs a program.
pkg_check_modules(HOST_SYSTEMD REQUIRED IMPORTED_TARGET libsystemd)
target_link_libraries(${target} PUBLIC PkgConfig::HOST_SYSTEMD)
# io_uring, through which many files are synced at once.
pkg_check_modules(URING REQUIRED IMPORTED_TARGET liburing)
pkg_check_modules(HOST_DRAWING REQUIRED IMPORTED_TARGET cairo cairo-ft cairo-pdf fontconfig freetype2 libpng)
target_link_libraries(${target} PUBLIC PkgConfig::ICU PkgConfig::URING PkgConfig::HOST_DRAWING boost_context)
# Where LoadLibraryA finds the system's libraries (the stand-ins of platform/libraries) when the
# environment does not say (Q9_SYSTEM_LIBRARIES).
set(Q9_SYSTEM_LIBRARY_FOLDER ${CMAKE_BINARY_DIR}/libraries CACHE INTERNAL "")
target_compile_definitions(${target} PRIVATE Q9_SYSTEM_LIBRARY_FOLDER="${Q9_SYSTEM_LIBRARY_FOLDER}")
target_link_libraries(${target} PUBLIC ${CMAKE_DL_LIBS})
# CUPS, which the printers' jobs go to; it has no pkg-config file on Debian.
find_library(CUPS_LIBRARY cups REQUIRED)
target_link_libraries(${target} PUBLIC ${CUPS_LIBRARY})
