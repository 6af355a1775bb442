pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
# The text-edit records lay their lines out with Pango.
pkg_check_modules(PORTING_TEXT_LAYOUT REQUIRED IMPORTED_TARGET pangocairo)
target_link_libraries(${target} PRIVATE PkgConfig::PORTING_TEXT_LAYOUT)
target_link_libraries(${target} PUBLIC PkgConfig::CAIRO)
# The small program that the SDL2 screen's test runs under Xvfb (tests/TbSdlScreenTest.cpp); it is
# built beside the test programs, where the test finds it.
add_executable(q9_porting_window_program ${CMAKE_CURRENT_LIST_DIR}/tests/programs/WindowProgram.cpp
               ${CMAKE_SOURCE_DIR}/tests/SanitizerDefaults.cpp)
target_link_libraries(q9_porting_window_program PRIVATE ${target})
# The classic menu bar's program for its test under Xvfb (tests/TbClassicMenuBarScreenTest.cpp).
add_executable(q9_porting_menubar_program ${CMAKE_CURRENT_LIST_DIR}/tests/programs/MenuBarProgram.cpp
               ${CMAKE_SOURCE_DIR}/tests/SanitizerDefaults.cpp)
target_link_libraries(q9_porting_menubar_program PRIVATE ${target})
