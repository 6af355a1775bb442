# The ODBC driver manager (unixODBC) through which the ODBC commands reach data sources.
find_package(ODBC REQUIRED)
target_link_libraries(${target} PUBLIC ODBC::ODBC)
# Xerces-C reads and writes the XML documents of the XML format.
pkg_check_modules(IE_XERCES REQUIRED IMPORTED_TARGET xerces-c)
target_link_libraries(${target} PUBLIC PkgConfig::IE_XERCES)
