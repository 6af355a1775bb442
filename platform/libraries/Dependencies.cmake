# The stand-ins of the libraries that the programs load by name: shared objects of our own under the
# names the programs ask for, in the system library folder of the build (HostLibraries finds them).
add_library(msimg32 SHARED ${CMAKE_SOURCE_DIR}/platform/libraries/msimg32/Msimg32.cpp)
set_target_properties(msimg32 PROPERTIES PREFIX "" SUFFIX ".dll" OUTPUT_NAME "msimg32"
                      LIBRARY_OUTPUT_DIRECTORY ${Q9_SYSTEM_LIBRARY_FOLDER})
target_include_directories(msimg32 PRIVATE ${CMAKE_SOURCE_DIR})

# The visual-styles library draws its parts with Cairo. A second build without the entry that
# older versions lack lies in a folder of its own below the system library folder, where the loader
# never looks unless told to.
pkg_check_modules(THEME_DRAWING REQUIRED IMPORTED_TARGET cairo)
set(uxtheme_sources ${CMAKE_SOURCE_DIR}/platform/libraries/uxtheme/UxTheme.cpp
    ${CMAKE_SOURCE_DIR}/platform/libraries/uxtheme/ThemeCanvas.cpp
    ${CMAKE_SOURCE_DIR}/platform/libraries/uxtheme/ThemeParts.cpp)
foreach(variant uxtheme uxtheme_older)
  add_library(${variant} SHARED ${uxtheme_sources})
  set_target_properties(${variant} PROPERTIES PREFIX "" SUFFIX ".dll" OUTPUT_NAME "UxTheme" CXX_VISIBILITY_PRESET hidden)
  target_include_directories(${variant} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${variant} PRIVATE PkgConfig::THEME_DRAWING)
endforeach()
set_target_properties(uxtheme PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${Q9_SYSTEM_LIBRARY_FOLDER})
set_target_properties(uxtheme_older PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${Q9_SYSTEM_LIBRARY_FOLDER}/older-theme)
target_compile_definitions(uxtheme_older PRIVATE Q9_THEME_WITHOUT_BACKGROUND_EX)

# The rich-edit library's windowless text services lay their text out with Pango over Cairo.
pkg_check_modules(TEXT_LAYOUT REQUIRED IMPORTED_TARGET pangocairo)
add_library(riched20 SHARED ${CMAKE_SOURCE_DIR}/platform/libraries/riched20/RichEdit.cpp
            ${CMAKE_SOURCE_DIR}/platform/libraries/riched20/TextServices.cpp
            ${CMAKE_SOURCE_DIR}/platform/libraries/riched20/TextDocument.cpp
            ${CMAKE_SOURCE_DIR}/platform/libraries/riched20/RichTextReader.cpp)
set_target_properties(riched20 PROPERTIES PREFIX "" SUFFIX ".dll" OUTPUT_NAME "riched20" CXX_VISIBILITY_PRESET hidden
                      LIBRARY_OUTPUT_DIRECTORY ${Q9_SYSTEM_LIBRARY_FOLDER})
target_include_directories(riched20 PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(riched20 PRIVATE PkgConfig::TEXT_LAYOUT)

# Whatever links the host's loader has the stand-ins built beside it, where the loader looks.
add_dependencies(q9_platform_host msimg32 uxtheme uxtheme_older riched20)
# The QuickTime client library: PNG and JPEG through libpng and libjpeg.
pkg_check_modules(QUICKTIME_CODECS REQUIRED IMPORTED_TARGET libpng libjpeg)
add_library(qtmlclient SHARED ${CMAKE_SOURCE_DIR}/platform/libraries/quicktime/QuickTimeClient.cpp)
set_target_properties(qtmlclient PROPERTIES PREFIX "" SUFFIX ".dll" OUTPUT_NAME "QTMLClient"
                      LIBRARY_OUTPUT_DIRECTORY ${Q9_SYSTEM_LIBRARY_FOLDER})
target_link_libraries(qtmlclient PRIVATE PkgConfig::QUICKTIME_CODECS)
add_dependencies(q9_platform_host qtmlclient)

# The spelling library over hunspell, in the spelling folder of each extensions folder, with the
# main dictionary files that name the system's word lists.
pkg_check_modules(SPELLING REQUIRED IMPORTED_TARGET hunspell)
add_executable(q9_spell_dictionaries ${CMAKE_SOURCE_DIR}/platform/libraries/spelling/MakeDictionaries.cpp)
target_include_directories(q9_spell_dictionaries PRIVATE ${CMAKE_SOURCE_DIR})
# A build-time tool: in a libFuzzer build its instrumented code needs the coverage runtime.
if(Q9_FUZZ_ENGINE STREQUAL "libfuzzer")
  target_link_options(q9_spell_dictionaries PRIVATE -fsanitize=fuzzer-no-link)
endif()
add_library(q9spell SHARED ${CMAKE_SOURCE_DIR}/platform/libraries/spelling/SpellingLibrary.cpp)
set_target_properties(q9spell PROPERTIES PREFIX "" SUFFIX ".dll" OUTPUT_NAME "Q9Spell" CXX_VISIBILITY_PRESET hidden
                      LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/Q9 Extensions/Spelling")
target_include_directories(q9spell PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(q9spell PRIVATE PkgConfig::SPELLING)
set(spelling_outputs "")
foreach(folder ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/programs/server ${CMAKE_BINARY_DIR}/programs/client)
  set(spelling "${folder}/Q9 Extensions/Spelling")
  add_custom_command(
    OUTPUT "${spelling}/en_US.dic"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${spelling}"
    COMMAND q9_spell_dictionaries "${spelling}" /usr/share/hunspell
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:q9spell> "${spelling}/"
    DEPENDS q9_spell_dictionaries q9spell
    VERBATIM)
  list(APPEND spelling_outputs "${spelling}/en_US.dic")
endforeach()
add_custom_target(q9_spelling DEPENDS ${spelling_outputs})
add_dependencies(q9_platform_host q9_spelling)

# The compiler library over LLVM 14, with its companion resource file, and the linker of its packages,
# in each extensions folder.
find_package(LLVM 14 REQUIRED CONFIG PATHS /usr/lib/llvm-14/lib/cmake/llvm NO_DEFAULT_PATH)
add_library(q9compiler SHARED ${CMAKE_SOURCE_DIR}/platform/libraries/compiler/CompilerLibrary.cpp
            ${CMAKE_SOURCE_DIR}/platform/libraries/compiler/CommandShapes.cpp
            ${CMAKE_SOURCE_DIR}/platform/libraries/compiler/MethodSyntax.cpp
            ${CMAKE_SOURCE_DIR}/platform/libraries/compiler/NativeCode.cpp)
set_target_properties(q9compiler PROPERTIES PREFIX "" SUFFIX ".dll" OUTPUT_NAME "Q9 Compiler" CXX_VISIBILITY_PRESET hidden
                      LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/Q9 Extensions")
target_include_directories(q9compiler PRIVATE ${CMAKE_SOURCE_DIR})
target_include_directories(q9compiler SYSTEM PRIVATE ${LLVM_INCLUDE_DIRS})
target_compile_definitions(q9compiler PRIVATE ${LLVM_DEFINITIONS})
target_link_libraries(q9compiler PRIVATE LLVM)
# The linker of compiled packages, loaded only when a database runs compiled.
add_library(q9nativecode SHARED ${CMAKE_SOURCE_DIR}/platform/libraries/compiler/NativeLinker.cpp)
# C++17: this LLVM's object-file headers do not build as C++20 with clang (an incomplete type in a
# vector its JSON header uses).
set_target_properties(q9nativecode PROPERTIES PREFIX "" SUFFIX ".dll" OUTPUT_NAME "Q9 Native Code"
                      CXX_VISIBILITY_PRESET hidden LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/Q9 Extensions"
                      CXX_STANDARD 17)
target_include_directories(q9nativecode PRIVATE ${CMAKE_SOURCE_DIR})
target_include_directories(q9nativecode SYSTEM PRIVATE ${LLVM_INCLUDE_DIRS})
target_compile_definitions(q9nativecode PRIVATE ${LLVM_DEFINITIONS})
target_link_libraries(q9nativecode PRIVATE LLVM)
set(compiler_outputs "")
foreach(folder ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/programs/server ${CMAKE_BINARY_DIR}/programs/client)
  set(extensions "${folder}/Q9 Extensions")
  add_custom_command(
    OUTPUT "${extensions}/Q9 Compiler.rsr"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${extensions}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:q9compiler> $<TARGET_FILE:q9nativecode> "${extensions}/"
    COMMAND ${CMAKE_COMMAND} -E touch "${extensions}/Q9 Compiler.rsr"
    DEPENDS q9compiler q9nativecode
    VERBATIM)
  list(APPEND compiler_outputs "${extensions}/Q9 Compiler.rsr")
endforeach()
add_custom_target(q9_compiler_library DEPENDS ${compiler_outputs})
add_dependencies(q9_platform_host q9_compiler_library)
