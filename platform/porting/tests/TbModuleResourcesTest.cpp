/*
 * Checks that the program's built-in resources open as a resource file that can be read but not
 * added to, and that a handle can be cut loose from it. Both tests open that file first and then
 * load string list 10135. The first test also puts back the resource file that was current before
 * it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"

namespace {

// The first byte is the length, so the text starts at p + 1 and needs no terminator.
std::string PString(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// The test program holds the client's image, compiled from resources/ by the build.
TEST(ModuleResources, TheProgramsOwnResourcesOpenAsAReadOnlyResourceFile) {
  const int16_t saved = TbCurResFile();
  const int16_t module = TbOpenModuleResFile();
  ASSERT_NE(module, -1) << TbResError();
  EXPECT_EQ(TbOpenModuleResFile(), module);  // opened once

  unsigned char text[256];
  TbGetIndString(text, 10135, 1);
  EXPECT_EQ(PString(text), "MacQ9X");
  TbGetIndString(text, 10135, 2);
  EXPECT_EQ(PString(text), "WinQ9X");
  TbGetIndString(text, 10135, 3);
  EXPECT_EQ(PString(text), "");

  TbHandle list = TbGet1Resource(kTbTypeStringList, 10135);
  ASSERT_NE(list, nullptr);
  int16_t count = 0;
  std::memcpy(&count, *list, 2);
  EXPECT_EQ(count, 2);  // in host order once loaded
  int16_t id = 0;
  TbTypeCode type = 0;
  TbGetResInfo(list, &id, &type, text);
  EXPECT_EQ(PString(text), "Plug-in folders");
  EXPECT_EQ(TbHomeResFile(list), module);

  // The add is refused, so the handle never joins the file and stays the test's to dispose.
  TbHandle data = TbNewHandle(1);
  TbAddResource(data, kTbTypeText, 1, nullptr);
  EXPECT_EQ(TbResError(), kTbWrPermErr);
  TbDisposeHandle(data);
  TbUpdateResFile(module);
  EXPECT_EQ(TbResError(), kTbNoErr);
  if (saved != -1) TbUseResFile(saved);
}

TEST(ModuleResources, AForgottenResourceHandleIsTheCallersAndTheNextRequestLoadsAnew) {
  ASSERT_NE(TbOpenModuleResFile(), -1);
  TbHandle list = TbGetResource(kTbTypeStringList, 10135);
  ASSERT_NE(list, nullptr);
  EXPECT_NE(TbHGetState(list) & kTbHandleResource, 0);
  TbForgetHandle(list);
  EXPECT_EQ(TbHGetState(list) & kTbHandleResource, 0);
  // The forgotten handle is still allocated here, so the new one cannot share its address; it is
  // disposed after the sizes are compared.
  TbHandle again = TbGetResource(kTbTypeStringList, 10135);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, list);
  EXPECT_EQ(TbGetHandleSize(again), TbGetHandleSize(list));
  TbDisposeHandle(list);
  TbHandle plain = TbNewHandle(4);
  TbForgetHandle(plain);  // not a resource: nothing to forget
  TbDisposeHandle(plain);
}

}  // namespace
