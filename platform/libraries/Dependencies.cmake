# The stand-ins of the libraries that the programs load by name: shared objects of our own under the
# names the programs ask for, in the system library folder of the build (HostLibraries finds them).
add_library(msimg32 SHARED ${CMAKE_SOURCE_DIR}/platform/libraries/msimg32/Msimg32.cpp)
set_target_properties(msimg32 PROPERTIES PREFIX "" SUFFIX ".dll" OUTPUT_NAME "msimg32"
                      LIBRARY_OUTPUT_DIRECTORY ${Q9_SYSTEM_LIBRARY_FOLDER})
target_include_directories(msimg32 PRIVATE ${CMAKE_SOURCE_DIR})
# Whatever links the host's loader has the stand-ins built beside it, where the loader looks.
add_dependencies(q9_platform_host msimg32)
# The QuickTime client library: PNG and JPEG through libpng and libjpeg.
pkg_check_modules(QUICKTIME_CODECS REQUIRED IMPORTED_TARGET libpng libjpeg)
add_library(qtmlclient SHARED ${CMAKE_SOURCE_DIR}/platform/libraries/quicktime/QuickTimeClient.cpp)
set_target_properties(qtmlclient PROPERTIES PREFIX "" SUFFIX ".dll" OUTPUT_NAME "QTMLClient"
                      LIBRARY_OUTPUT_DIRECTORY ${Q9_SYSTEM_LIBRARY_FOLDER})
target_link_libraries(qtmlclient PRIVATE PkgConfig::QUICKTIME_CODECS)
add_dependencies(q9_platform_host qtmlclient)
