// The defaults a test program (and each program the tests start) takes when it is built with the
// address sanitizer: an allocation that cannot be met answers null, as the system's memory calls
// expect and test, and the leaks of the font library reading its configuration, of the message bus
// library that the SDL2 screen starts, of the XSLT processor's tables (started once for the
// program and never ended, allocated through the XML parser's memory manager) and of the ODBC
// installer library's cache of the driver settings it read for the SQLite driver's connect are not
// ours to report.
// g++ tells of the sanitizer by a macro, clang by a feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define Q9_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(Q9_ADDRESS_SANITIZER)

#include <dlfcn.h>

extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libxalan-c.so\nleak:libxerces-c-3.2.so\n"
         "leak:libodbcinst.so\n";
}

// The driver loads the installer library for its connect and unloads it at its disconnect, which
// leaves the library's cache unnamed at exit, past any suppression: held here, it stays loaded.
[[maybe_unused]] static void* const kInstallerLibraryHeld = dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_GLOBAL);

// The list of suppressions used would reach the stderr of every program whose output a test reads.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

#endif
