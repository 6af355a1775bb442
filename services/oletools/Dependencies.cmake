# The preview of a PDF document: its first page rendered by poppler's C++ interface.
pkg_check_modules(OLE_POPPLER REQUIRED IMPORTED_TARGET poppler-cpp)
target_link_libraries(${target} PUBLIC PkgConfig::OLE_POPPLER)
