# The programs' own resources: the text sources under resources/<part>/ (*.rdef) are compiled by
# tools/rescomp into one resource image per program, held by a generated source in the object
# library q9_module_<name>; linking that library in makes the image the program's module.

function(q9_module_image name)
  set(sources "")
  foreach(part IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/${part}/*.rdef)
    list(SORT found)
    list(APPEND sources ${found})
  endforeach()
  set(out ${CMAKE_BINARY_DIR}/resources)
  add_custom_command(
    OUTPUT ${out}/${name}.rsr ${out}/${name}Module.cpp
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND q9_rescomp --image ${out}/${name}.rsr --cpp ${out}/${name}Module.cpp
            --depfile ${out}/${name}.d ${sources}
    DEPENDS q9_rescomp ${sources}
    DEPFILE ${out}/${name}.d
    COMMENT "Compiling the resources of ${name}"
    VERBATIM)
  add_library(q9_module_${name} OBJECT ${out}/${name}Module.cpp)
  target_include_directories(q9_module_${name} PRIVATE ${CMAKE_SOURCE_DIR})
  q9_extensions_folder()
  add_dependencies(q9_module_${name} q9_extensions)
endfunction()

# The files of resources/extensions/ go as they stand into the extensions folder ("Q9 Extensions")
# beside the test programs, each program and each benchmark, where they look for them at start-up
# (the byte-order templates "ByteSwap.txt"). Every module image depends on them, so whatever links
# a module finds them in place.
function(q9_extensions_folder)
  if(TARGET q9_extensions)
    return()
  endif()
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/extensions/*)
  list(FILTER files EXCLUDE REGEX "/README\\.md$")
  set(outputs "")
  # The benchmarks run from folders of their own and read the same templates.
  set(bench_folders "")
  file(GLOB bench_entries LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/bench/*)
  foreach(entry IN LISTS bench_entries)
    if(IS_DIRECTORY ${entry})
      get_filename_component(bench_name ${entry} NAME)
      list(APPEND bench_folders ${CMAKE_BINARY_DIR}/bench/${bench_name})
    endif()
  endforeach()
  foreach(folder ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/programs/server ${CMAKE_BINARY_DIR}/programs/client
                 ${bench_folders})
    foreach(source IN LISTS files)
      get_filename_component(name ${source} NAME)
      set(target "${folder}/Q9 Extensions/${name}")
      add_custom_command(
        OUTPUT ${target}
        COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}/Q9 Extensions"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${target}
        DEPENDS ${source}
        VERBATIM)
      list(APPEND outputs ${target})
    endforeach()
  endforeach()
  # The companion resource file of the commands' syntax lines, named by item 2 of the server's
  # string list 2 with the extension "rsr", compiled from resources/syntax/.
  file(GLOB syntax CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/syntax/*.rdef)
  set(image ${CMAKE_BINARY_DIR}/resources/syntax/Q9Syntax.rsr)
  add_custom_command(
    OUTPUT ${image}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/resources/syntax
    COMMAND q9_rescomp --image ${image} ${syntax}
    DEPENDS q9_rescomp ${syntax}
    COMMENT "Compiling the commands' syntax lines"
    VERBATIM)
  foreach(folder ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/programs/server)
    set(target "${folder}/Q9 Extensions/Q9 Server.rsr")
    add_custom_command(
      OUTPUT ${target}
      COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}/Q9 Extensions"
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${image} ${target}
      DEPENDS ${image}
      VERBATIM)
    list(APPEND outputs ${target})
  endforeach()
  add_custom_target(q9_extensions ALL DEPENDS ${outputs})
endfunction()
