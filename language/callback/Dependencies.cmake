# The compiled-methods test writes its methods as text, assembled as the language core's tests do.
cmake_language(EVAL CODE "cmake_language(DEFER CALL target_sources ${target}_tests PRIVATE ${CMAKE_SOURCE_DIR}/language/core/tests/MethodAssembler.cpp ${CMAKE_SOURCE_DIR}/language/core/tests/TestCommands.cpp)")
