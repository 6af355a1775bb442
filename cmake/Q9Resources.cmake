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
  target_include_directories(q9_module_${name} PRIVATE ${CMAKE_SOURCE_DIR}/platform/porting)
endfunction()
