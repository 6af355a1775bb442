# The fuzz targets (fuzz/): each is one program over the folders it names, with one of two engines:
# libFuzzer (Q9_FUZZ_ENGINE=libfuzzer, clang; `make fuzz` builds that) or the project's own
# mutation driver (the default, any compiler), so that every target also runs as a smoke test of
# `make test`. Included before the layers, so that the engine's instrumentation and the sanitizers
# reach every library the targets link.

set(Q9_FUZZ_ENGINE "own" CACHE STRING "The fuzz targets' engine: own (the project's mutation driver) or libfuzzer")
set(Q9_FUZZ_SANITIZE "" CACHE STRING "The sanitizers the whole build takes for fuzzing, as -fsanitize names them")
set(Q9_FUZZ_SMOKE_SECONDS 2 CACHE STRING "How long each target runs in its smoke test")

if(Q9_FUZZ_ENGINE STREQUAL "libfuzzer")
  add_compile_options(-fsanitize=fuzzer-no-link)
elseif(NOT Q9_FUZZ_ENGINE STREQUAL "own")
  message(FATAL_ERROR "Q9_FUZZ_ENGINE is own or libfuzzer, not ${Q9_FUZZ_ENGINE}")
endif()
if(Q9_FUZZ_SANITIZE)
  add_compile_options(-fsanitize=${Q9_FUZZ_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${Q9_FUZZ_SANITIZE})
endif()

# q9_fuzz_target(<name> USES <folder>... [SOURCES <file>...] [LIBRARIES <library>...]): the program
# q9_fuzz_<name> of fuzz/<name>/*.cpp and the SOURCES (fixtures of a folder's tests, named from the
# root), linking only the libraries of the folders named and the LIBRARIES the fixtures need (and,
# from the porting layer up, the resources of the program the folders belong to), and
# its smoke test Fuzz.<name>: the seeds, the corpus kept in fuzz/<name>/corpus and the crashing inputs
# kept in fuzz/<name>/regressions replayed, then Q9_FUZZ_SMOKE_SECONDS of fuzzing.
function(q9_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "USES;SOURCES;LIBRARIES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/${name}/*.cpp)
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)
  set(target q9_fuzz_${name})
  add_executable(${target} ${sources} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/FuzzEntry.cpp
                 ${CMAKE_SOURCE_DIR}/tests/SanitizerDefaults.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  # Beside the test programs, where the extensions folder is.
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  q9_program(${target} USES ${ARG_USES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES})
  set(module q9_module_client)
  foreach(used IN LISTS ARG_USES)
    if(used MATCHES "^server/")
      set(module q9_module_server)
    endif()
  endforeach()
  foreach(used IN LISTS ARG_USES)
    q9_folder_reaches(${used} platform/porting reads_resources)
    if(reads_resources)
      target_link_libraries(${target} PRIVATE ${module})
      break()
    endif()
  endforeach()
  if(Q9_FUZZ_ENGINE STREQUAL "libfuzzer")
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz/FuzzMutationDriver.cpp
                   ${CMAKE_SOURCE_DIR}/fuzz/FuzzMutator.cpp ${CMAKE_SOURCE_DIR}/fuzz/FuzzMallocLimit.cpp)
  endif()
  add_dependencies(q9_fuzz ${target})

  set(corpus ${CMAKE_BINARY_DIR}/fuzz/corpus/${name})
  set(findings ${CMAKE_BINARY_DIR}/fuzz/findings)
  file(MAKE_DIRECTORY ${corpus} ${findings})
  set(inputs ${corpus})
  foreach(kept corpus regressions)
    file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/${name}/${kept}/*)
    if(files)
      list(APPEND inputs ${CMAKE_SOURCE_DIR}/fuzz/${name}/${kept})
    endif()
  endforeach()
  add_test(NAME Fuzz.${name}
           COMMAND ${target} -write_seeds=${corpus} -max_total_time=${Q9_FUZZ_SMOKE_SECONDS} -timeout=20
                   -malloc_limit_mb=512
                   -artifact_prefix=${findings}/${name}- ${inputs})
endfunction()
