# Two plug-in libraries for the tests of the plug-in loading: one with its entry, one without.
add_library(q9_test_plugin MODULE ${CMAKE_SOURCE_DIR}/server/shell/tests/plugin/TestPlugin.cpp)
target_compile_definitions(q9_test_plugin PRIVATE Q9_TEST_PLUGIN_ENTRY)
add_library(q9_test_plugin_unbound MODULE ${CMAKE_SOURCE_DIR}/server/shell/tests/plugin/TestPlugin.cpp)
cmake_language(DEFER CALL add_dependencies q9_server_shell_tests q9_test_plugin q9_test_plugin_unbound)
cmake_language(DEFER CALL target_compile_definitions q9_server_shell_tests PRIVATE
               "Q9_TEST_PLUGIN=\"$<TARGET_FILE:q9_test_plugin>\""
               "Q9_TEST_PLUGIN_UNBOUND=\"$<TARGET_FILE:q9_test_plugin_unbound>\"")
# Tests named LONG_* skip themselves unless Q9_LONG_TESTS is set; this entry runs them under the
# label "long", which `make test` leaves out and `make test-long` runs.
cmake_language(DEFER CALL add_test NAME q9_server_shell_long COMMAND q9_server_shell_tests --gtest_filter=*.LONG_*)
cmake_language(DEFER CALL set_tests_properties q9_server_shell_long PROPERTIES LABELS long TIMEOUT 1800
               ENVIRONMENT "Q9_LONG_TESTS=1;Q9_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data")
# Argon2id keeps the users' passwords as salted slow hashes.
pkg_check_modules(SERVER_ARGON2 REQUIRED IMPORTED_TARGET libargon2)
target_link_libraries(${target} PUBLIC PkgConfig::SERVER_ARGON2)
