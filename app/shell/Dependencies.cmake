# Xerces-C parses and writes the XML settings files.
pkg_check_modules(SHELL_XERCES REQUIRED IMPORTED_TARGET xerces-c)
target_link_libraries(${target} PUBLIC PkgConfig::SHELL_XERCES)

# The small program that the controls' test runs under Xvfb with the SDL2 screen
# (tests/ControlsScreenTest.cpp); it is built beside the test programs, where the test finds it.
add_executable(q9_shell_controls_program ${CMAKE_CURRENT_LIST_DIR}/tests/programs/ControlsProgram.cpp
               ${CMAKE_CURRENT_LIST_DIR}/tests/programs/ChooserControls.cpp
               ${CMAKE_SOURCE_DIR}/tests/SanitizerDefaults.cpp)
target_link_libraries(q9_shell_controls_program PRIVATE ${target} q9_module_client)

# The small program that the icon toolbar's test runs under Xvfb with the SDL2 screen
# (tests/ToolbarScreenTest.cpp), built beside the test programs.
add_executable(q9_shell_toolbar_program ${CMAKE_CURRENT_LIST_DIR}/tests/programs/ToolbarProgram.cpp
               ${CMAKE_SOURCE_DIR}/tests/SanitizerDefaults.cpp)
target_link_libraries(q9_shell_toolbar_program PRIVATE ${target} q9_module_client)

# The program that draws the splash and about pictures of resources/client/pictures; run by hand when
# the art changes, so not built by default.
add_executable(q9_make_shell_pictures EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/tools/MakeShellPictures.cpp)
target_link_libraries(q9_make_shell_pictures PRIVATE ${target} q9_module_client)

# The small program that the clipboard's test runs under Xvfb with the SDL2 screen
# (tests/ClipboardScreenTest.cpp), built beside the test programs.
add_executable(q9_shell_clipboard_program ${CMAKE_CURRENT_LIST_DIR}/tests/programs/ClipboardProgram.cpp
               ${CMAKE_SOURCE_DIR}/tests/SanitizerDefaults.cpp)
target_link_libraries(q9_shell_clipboard_program PRIVATE ${target} q9_module_client)

# The small program that the picture editor's test runs under Xvfb with the SDL2 screen
# (tests/PictureEditorScreenTest.cpp), built beside the test programs.
add_executable(q9_shell_picture_editor_program ${CMAKE_CURRENT_LIST_DIR}/tests/programs/PictureEditorProgram.cpp
               ${CMAKE_SOURCE_DIR}/tests/SanitizerDefaults.cpp)
target_link_libraries(q9_shell_picture_editor_program PRIVATE ${target} q9_module_client)

# The small program that the picture page's test runs under Xvfb with the SDL2 screen
# (tests/PicturePageScreenTest.cpp), built beside the test programs.
add_executable(q9_shell_picture_page_program ${CMAKE_CURRENT_LIST_DIR}/tests/programs/PicturePageProgram.cpp
               ${CMAKE_CURRENT_LIST_DIR}/tests/programs/PicturePageForm.cpp
               ${CMAKE_SOURCE_DIR}/tests/SanitizerDefaults.cpp)
target_link_libraries(q9_shell_picture_page_program PRIVATE ${target} q9_module_client)
