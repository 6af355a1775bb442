# The folders' order, written by the top CMakeLists.txt once every folder is declared.
target_include_directories(q9_platform_state PRIVATE ${CMAKE_BINARY_DIR}/generated/platform/state)
