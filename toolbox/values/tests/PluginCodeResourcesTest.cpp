/*
 * Builds a temporary resource file with two code resources of the same id under different types,
 * and checks that the flag of GetPluginCodeResource picks the type. The file has to stay open
 * while the resources are read.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/values/PluginCodeResources.h"

namespace {

TEST(ToolboxCalls, PluginCodeComesFromEitherResourceType) {
  // mkdtemp writes the final name over the X characters, so this must be a writable array.
  char folder[] = "/tmp/q9-plugins-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  std::string path = std::string(folder) + "/plugin.rsr";
  TbFileSpec spec;
  TbPathToFileSpec(path.c_str(), &spec);
  TbCreateResFileSpec(&spec, TbFourCC("Q9Q9"), TbFourCC("Q9PL"), 0);
  int16_t file = TbOpenResFileSpec(&spec, kTbFsRdWrPerm);
  ASSERT_GT(file, 0);
  for (TbTypeCode type : {kPluginCodeType, kPluginCodeTypeLower}) {
    TbHandle code = TbNewHandle(4);
    std::memcpy(*code, type == kPluginCodeType ? "UPPR" : "lowr", 4);
    // Adding the handle makes it part of the resource file, so the test must not dispose of it.
    TbAddResource(code, type, 128, nullptr);
    ASSERT_EQ(TbResError(), 0);
  }
  TbHandle upper = GetPluginCodeResource(false, 128);
  TbHandle lower = GetPluginCodeResource(true, 128);
  ASSERT_NE(upper, nullptr);
  ASSERT_NE(lower, nullptr);
  EXPECT_EQ(std::string(*upper, 4), "UPPR");
  EXPECT_EQ(std::string(*lower, 4), "lowr");
  EXPECT_EQ(GetPluginCodeResource(true, 129), nullptr);
  // Closing the file releases its resources, so upper and lower can't be used after this.
  TbCloseResFile(file);
  std::remove(path.c_str());
  rmdir(folder);
}

}  // namespace
