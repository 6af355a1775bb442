# The ODBC driver manager (unixODBC) through which the ODBC commands reach data sources.
find_package(ODBC REQUIRED)
target_link_libraries(${target} PUBLIC ODBC::ODBC)
