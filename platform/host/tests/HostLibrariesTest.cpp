/*
 * Loads, looks up and frees system libraries by name, and asks for the Windows version the host
 * reports. Loads are counted per module, so each test frees what it loaded; the next one relies on
 * that.
 */
#include <gtest/gtest.h>

#include "platform/host/HostLibraries.h"
#include "platform/host/HostVersion.h"

namespace {

TEST(HostLibrariesTest, SystemLibrariesAreFoundByNameWithoutRegardToCase) {
  HMODULE a = LoadLibraryA("msimg32.dll");
  ASSERT_NE(a, nullptr) << "looked for in " << HostSystemLibraryFolder();
  HMODULE b = LoadLibraryA("MSIMG32.DLL");
  EXPECT_EQ(a, b) << "one module, counted twice";
  EXPECT_NE(GetProcAddress(a, "AlphaBlend"), nullptr);
  EXPECT_EQ(GetProcAddress(a, "NoSuchFunction"), nullptr);
  // Two loads need two frees: the first leaves the module usable, the second unloads it, and a
  // third has nothing left to free.
  EXPECT_TRUE(FreeLibrary(b));
  EXPECT_NE(GetProcAddress(a, "TransparentBlt"), nullptr) << "still loaded once";
  EXPECT_TRUE(FreeLibrary(a));
  EXPECT_FALSE(FreeLibrary(a));
  EXPECT_EQ(LoadLibraryA("nothing-here.dll"), nullptr);
}

TEST(HostLibrariesTest, TheProgramsOwnModuleAndTheLoadedOnesByName) {
  HMODULE program = GetModuleHandleA(nullptr);
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(GetModuleHandleA(nullptr), program);
  EXPECT_NE(GetProcAddress(program, "malloc"), nullptr) << "the program's global symbols";
  EXPECT_FALSE(FreeLibrary(program)) << "the program's module is never freed";
  EXPECT_EQ(GetModuleHandleA(nullptr), program);

  // This holds only if no earlier test in the process has left the library loaded.
  EXPECT_EQ(GetModuleHandleA("msimg32.dll"), nullptr) << "not loaded yet";
  HMODULE loaded = LoadLibraryA("msimg32.dll");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(GetModuleHandleA("MSIMG32.dll"), loaded);
  EXPECT_TRUE(FreeLibrary(loaded));
  EXPECT_EQ(GetModuleHandleA("msimg32.dll"), nullptr);
}

TEST(HostLibrariesTest, TheVersionQueryAnswersTheWindowsNtFamily) {
  OSVERSIONINFOA info{};
  // The zeroed structure has size 0, which is refused; callers must fill in the size before the
  // query.
  EXPECT_FALSE(GetVersionExA(&info)) << "the size must be set";
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.dwPlatformId, uint32_t(VER_PLATFORM_WIN32_NT));
  EXPECT_EQ(info.dwMajorVersion, 5u);
  EXPECT_EQ(info.dwMinorVersion, 1u);
}

}  // namespace
