// The open structure's looks as the look manager reads them: 'Look' 2 for this platform, 'Look' 3
// for the Mac OS look with its default from byte 74 of the structure's properties; without a
// structure both are the system's.
#include <gtest/gtest.h>

#include <vector>

#include "app/connection/DatabaseLooks.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

class DatabaseLooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHook<LookPreferenceServices>(DatabaseLookServices());
    made = gLookManager == nullptr;
    if (made) CreateLookManager();
  }
  void TearDown() override {
    if (made) DisposeLookManager();
    InstallHook<LookPreferenceServices>(ServiceHook<LookPreferenceServices>::kStandard);
  }
  bool made = false;
};

TEST_F(DatabaseLooksTest, TheStructuresLooksAreReadWhenItOpensAndForgottenWhenItCloses) {
  struct Case {
    const char* what;
    int platform, mac;  // the bytes of 'Look' 2 and 3, -1 none
    uint8_t macAutomatic;
    int16_t expectedPlatform, expectedMac;
  };
  const Case kCases[] = {
      {"both named", 3, 1, 0, 3, 1},
      {"none, the Mac OS look by default", -1, -1, 0, 6, 1},
      {"none, the Mac OS look automatic", -1, -1, 1, 6, 6},
      {"unset", 255, 255, 0, 6, 6},
  };
  for (const Case& c : kCases) {
    {
      TemporaryStructure structure;
      ASSERT_GT(structure.File(), 0);
      std::vector<uint8_t> properties(80, 0);
      properties[74] = c.macAutomatic;
      ASSERT_TRUE(WriteNewPseudoResource(properties.data(), int32_t(properties.size()), TbFourCC("PRQ9"), 0, 0));
      const uint8_t platform = uint8_t(c.platform), mac = uint8_t(c.mac);
      if (c.platform >= 0) ASSERT_TRUE(WriteNewPseudoResource(&platform, 1, TbFourCC("Look"), 2, 0));
      if (c.mac >= 0) ASSERT_TRUE(WriteNewPseudoResource(&mac, 1, TbFourCC("Look"), 3, 0));
      ReloadDatabaseLooks();
      EXPECT_EQ(gLookManager->GetLookPreference(3), c.expectedPlatform) << c.what;
      EXPECT_EQ(gLookManager->GetLookPreference(4), c.expectedMac) << c.what;
    }
    ReloadDatabaseLooks();
    EXPECT_EQ(gLookManager->GetLookPreference(3), 6) << "closed after " << c.what;
    EXPECT_EQ(gLookManager->GetLookPreference(4), 6);
  }
}

}  // namespace
