# The compiled-code loader links the stored native code through LLVM's ORC JIT.
find_package(LLVM 14 REQUIRED CONFIG PATHS /usr/lib/llvm-14/lib/cmake/llvm NO_DEFAULT_PATH)
target_include_directories(${target} SYSTEM PRIVATE ${LLVM_INCLUDE_DIRS})
target_link_libraries(${target} PUBLIC LLVM)
# LLVM's headers would leave a writable check of its build's options in every file that includes them.
target_compile_definitions(${target} PRIVATE LLVM_DISABLE_ABI_BREAKING_CHECKS_ENFORCING=1)
# The compiled-methods test writes its methods as text, assembled as the language core's tests do.
cmake_language(EVAL CODE "cmake_language(DEFER CALL target_sources ${target}_tests PRIVATE ${CMAKE_SOURCE_DIR}/language/core/tests/MethodAssembler.cpp ${CMAKE_SOURCE_DIR}/language/core/tests/TestCommands.cpp)")
