# One static library per leaf folder, named after its path (toolbox/values is q9_toolbox_values), linking
# the libraries of the folders it uses. cmake/Layers.cmake declares the folders lowest first, so a folder can
# only use one declared before it and the graph has no cycle.

set(Q9_FOLDERS "" CACHE INTERNAL "")

function(q9_library_name folder out)
  string(REPLACE "/" "_" name "${folder}")
  set(${out} q9_${name} PARENT_SCOPE)
endfunction()

# q9_tier(<name> "<rule>" [BARS <folder or header>...]): opens a tier of cmake/Layers.cmake; the build needs
# nothing of it, scripts/check-layers holds the folders to it.
function(q9_tier name)
endfunction()

# q9_folder(<folder> [USES <folder>...]): the folder's library and, when it has tests/, its test program.
function(q9_folder folder)
  cmake_parse_arguments(ARG "" "" "USES" ${ARGN})
  foreach(used IN LISTS ARG_USES)
    if(NOT used IN_LIST Q9_FOLDERS)
      message(FATAL_ERROR "cmake/Layers.cmake: ${folder} uses ${used}, which is not declared before it")
    endif()
  endforeach()
  set(Q9_FOLDERS ${Q9_FOLDERS} ${folder} CACHE INTERNAL "")
  set(Q9_USES_${folder} ${ARG_USES} CACHE INTERNAL "")

  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c)
  if(NOT sources)
    # No library, but the folder may still build something of its own (the stand-in libraries).
    if(EXISTS ${CMAKE_SOURCE_DIR}/${folder}/Dependencies.cmake)
      include(${CMAKE_SOURCE_DIR}/${folder}/Dependencies.cmake)
    endif()
    return()
  endif()
  q9_library_name(${folder} target)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  foreach(used IN LISTS ARG_USES)
    q9_library_name(${used} used_target)
    if(TARGET ${used_target})
      target_link_libraries(${target} PUBLIC ${used_target})
    endif()
  endforeach()
  if(EXISTS ${CMAKE_SOURCE_DIR}/${folder}/Dependencies.cmake)
    include(${CMAKE_SOURCE_DIR}/${folder}/Dependencies.cmake)
  endif()
  q9_folder_tests(${folder} ${target})
endfunction()

# Whether a folder is the other folder or uses it, directly or through the folders it uses.
function(q9_folder_reaches folder other out)
  set(todo ${folder})
  set(seen "")
  while(todo)
    list(POP_FRONT todo current)
    if(current STREQUAL other)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(NOT current IN_LIST seen)
      list(APPEND seen ${current})
      list(APPEND todo ${Q9_USES_${current}})
    endif()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# A folder's tests: one program of its tests/*.cpp, linking the folder's library (and with it what the
# folder uses) and, from the porting layer up, the resources of the program the folder belongs to.
function(q9_folder_tests folder library)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/tests/*.cpp)
  if(NOT tests)
    return()
  endif()
  set(target ${library}_tests)
  add_executable(${target} ${tests} ${CMAKE_SOURCE_DIR}/tests/SanitizerDefaults.cpp)
  target_link_libraries(${target} PRIVATE ${library})
  # The resources are read through the porting layer: the folders below it have no use for them.
  q9_folder_reaches(${folder} platform/porting reads_resources)
  if(reads_resources AND folder MATCHES "^(server/|services/backup)")
    target_link_libraries(${target} PRIVATE q9_module_server)
  elseif(reads_resources)
    target_link_libraries(${target} PRIVATE q9_module_client)
  endif()
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gtest_main)
  # Plug-ins of the tests: each tests/plugins/*.cpp a shared object of its own, which the tests load by
  # name from the folder Q9_TEST_PLUGINS names.
  file(GLOB plugins CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/tests/plugins/*.cpp)
  foreach(plugin IN LISTS plugins)
    get_filename_component(name ${plugin} NAME_WE)
    add_library(${target}_${name} MODULE ${plugin})
    target_include_directories(${target}_${name} PRIVATE ${CMAKE_SOURCE_DIR})
    set_target_properties(${target}_${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name}
      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/plugins/${target})
    add_dependencies(${target} ${target}_${name})
  endforeach()
  if(plugins)
    target_compile_definitions(${target} PRIVATE Q9_TEST_PLUGINS="${CMAKE_BINARY_DIR}/plugins/${target}/")
  endif()
  # tests/bin first: its xvfb-run starts the X server again when tests side by side took the same display.
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "Q9_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data"
               ENVIRONMENT_MODIFICATION "PATH=path_list_prepend:${CMAKE_SOURCE_DIR}/tests/bin")
endfunction()

# q9_program(<target> USES <folder>...): a program (or the benchmarks) over the folders it names.
function(q9_program target)
  cmake_parse_arguments(ARG "" "" "USES" ${ARGN})
  foreach(used IN LISTS ARG_USES)
    q9_library_name(${used} used_target)
    if(TARGET ${used_target})
      target_link_libraries(${target} PRIVATE ${used_target})
    endif()
  endforeach()
endfunction()

# q9_declare_uses(<folder> USES <folder>...): what a build-time tool includes, for scripts/check-layers; the
# tool compiles what it needs itself.
function(q9_declare_uses folder)
endfunction()
