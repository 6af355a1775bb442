# The small program that the form objects' screen test runs under Xvfb with the SDL2 screen
# (tests/FormObjectsScreenTest.cpp); it is built beside the test programs, where the test finds it.
add_executable(q9_forms_screen_program ${CMAKE_CURRENT_LIST_DIR}/tests/programs/FormObjectsProgram.cpp
               ${CMAKE_SOURCE_DIR}/tests/SanitizerDefaults.cpp)
target_link_libraries(q9_forms_screen_program PRIVATE ${target} q9_module_client)

# The small program that the list box's screen test runs under Xvfb with the SDL2 screen
# (tests/ListBoxScreenTest.cpp); it is built beside the test programs, where the test finds it.
add_executable(q9_listbox_screen_program ${CMAKE_CURRENT_LIST_DIR}/tests/programs/ListBoxProgram.cpp
               ${CMAKE_SOURCE_DIR}/tests/SanitizerDefaults.cpp)
target_link_libraries(q9_listbox_screen_program PRIVATE ${target} q9_module_client)

# The small program that the layout editor's screen test runs under Xvfb with the SDL2 screen
# (tests/LayoutEditorScreenTest.cpp): the editor's window with the runtime drawing the form in it.
add_executable(q9_layout_screen_program ${CMAKE_CURRENT_LIST_DIR}/tests/programs/LayoutEditorProgram.cpp
               ${CMAKE_SOURCE_DIR}/tests/SanitizerDefaults.cpp)
target_link_libraries(q9_layout_screen_program PRIVATE ${target} q9_module_client)

# Both programs' resource images, whose every form the title test opens.
cmake_language(DEFER CALL add_dependencies q9_forms_runtime_tests q9_module_client q9_module_server)
cmake_language(DEFER CALL target_compile_definitions q9_forms_runtime_tests PRIVATE
               "Q9_CLIENT_RESOURCES=\"${CMAKE_BINARY_DIR}/resources/client.rsr\""
               "Q9_SERVER_RESOURCES=\"${CMAKE_BINARY_DIR}/resources/server.rsr\"")
