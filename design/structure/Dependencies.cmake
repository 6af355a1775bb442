# The small program that the structure window's screen test runs under Xvfb with the SDL2 screen
# (tests/StructureScreenTest.cpp); it is built beside the test programs, where the test finds it.
add_executable(q9_structure_screen_program ${CMAKE_CURRENT_LIST_DIR}/tests/programs/StructureProgram.cpp
               ${CMAKE_SOURCE_DIR}/tests/SanitizerDefaults.cpp)
target_link_libraries(q9_structure_screen_program PRIVATE ${target} q9_module_client)
# The layout window's list box edited by real input, for tests/LayoutGridScreenTest.cpp.
add_executable(q9_layout_grid_screen_program ${CMAKE_CURRENT_LIST_DIR}/tests/programs/LayoutGridProgram.cpp
               ${CMAKE_SOURCE_DIR}/tests/SanitizerDefaults.cpp)
target_link_libraries(q9_layout_grid_screen_program PRIVATE ${target} q9_module_client)
# The form editor's properties window worked by real input, for tests/PropertyListScreenTest.cpp.
add_executable(q9_property_list_screen_program ${CMAKE_CURRENT_LIST_DIR}/tests/programs/PropertyListProgram.cpp
               ${CMAKE_SOURCE_DIR}/tests/SanitizerDefaults.cpp)
target_link_libraries(q9_property_list_screen_program PRIVATE ${target} q9_module_client)
