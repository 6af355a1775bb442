# The small program that the controls' test runs under Xvfb with the SDL2 screen
# (tests/ControlsScreenTest.cpp); it is built beside the test programs, where the test finds it.
add_executable(q9_shell_controls_program ${CMAKE_CURRENT_LIST_DIR}/tests/programs/ControlsProgram.cpp)
target_link_libraries(q9_shell_controls_program PRIVATE ${target} q9_module_client)
