# The small program that the window framework's screen test runs under Xvfb with the SDL2 screen
# (tests/FrameworkScreenTest.cpp); it is built beside the test programs, where the test finds it.
add_executable(q9_dialogs_screen_program ${CMAKE_CURRENT_LIST_DIR}/tests/programs/FrameworkProgram.cpp
               ${CMAKE_SOURCE_DIR}/tests/SanitizerDefaults.cpp)
target_link_libraries(q9_dialogs_screen_program PRIVATE ${target} q9_module_client)

# The toolbars' screen test (tests/ToolBarScreenTest.cpp) runs this one.
add_executable(q9_toolbar_screen_program ${CMAKE_CURRENT_LIST_DIR}/tests/programs/ToolBarProgram.cpp
               ${CMAKE_SOURCE_DIR}/tests/SanitizerDefaults.cpp)
target_link_libraries(q9_toolbar_screen_program PRIVATE ${target} q9_module_client)
