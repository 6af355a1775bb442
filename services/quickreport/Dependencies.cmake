# The tests compute the reports' sums and cross tables a second time with SQLite's GROUP BY, the oracle
# they are held to; the library itself does not use it. The test program is made after this file is read.
pkg_check_modules(QR_SQLITE REQUIRED IMPORTED_TARGET sqlite3)
cmake_language(DEFER CALL target_link_libraries q9_services_quickreport_tests PRIVATE PkgConfig::QR_SQLITE)
