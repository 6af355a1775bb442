# The small program that the styled editor's screen test runs under Xvfb with the SDL2 screen
# (tests/TextZoneScreenTest.cpp); it is built beside the test programs, where the test finds it.
add_executable(q9_text_zone_screen_program ${CMAKE_CURRENT_LIST_DIR}/tests/programs/TextZoneProgram.cpp
               ${CMAKE_SOURCE_DIR}/tests/SanitizerDefaults.cpp)
target_link_libraries(q9_text_zone_screen_program PRIVATE ${target} q9_module_client)
