// A designer's method opens the preferences at the page its path names; anyone else is refused.
#include <gtest/gtest.h>

#include "language/commands/tests/CommandFixture.h"
#include "language/core/ApplicationServices.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/values/ServiceHook.h"

namespace {

// Stands in for two of the application's services to see which preferences page a method opens and
// whether the user may open it. The hooks capture nothing, so they talk to the test through these
// two variables: gDesigner is the access they grant, and gShown the page last asked for, with -1
// for none.
int16_t gShown = -1;
bool gDesigner = true;

class PreferencesPageCommandTest : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    SetAlertsAllowed(false);
    // The services are copied and two members replaced, so the others go on working; saved is what
    // TearDown installs again.
    saved = Installed<ApplicationServices>();
    ApplicationServices app = saved;
    app.hasDesignAccess = [] { return gDesigner; };
    app.showPreferencesPage = [](int16_t page) {
      gShown = page;
      return true;
    };
    InstallHook<ApplicationServices>(app);
  }
  void TearDown() override {
    InstallHook<ApplicationServices>(saved);
    CommandFixture::TearDown();
  }
  ApplicationServices saved;
};

TEST_F(PreferencesPageCommandTest, ThePathsLastNameChoosesThePage) {
  struct Case {
    const char* path;
    int16_t page;
  } const kCases[] = {
      {"Database/Web", 12}, {"Backup", 13}, {"Settings/Database/Publication", 14},
      {"/Backup", 1},  // a path beginning with "/" is taken whole
      {"Database/Nothing", 1}, {"", 1},
  };
  gDesigner = true;
  for (const Case& c : kCases) {
    // Reset each time, or a page left from the previous path could pass for this one's.
    gShown = -1;
    Outcome o = RunLines({"%OPEN PREFERENCES PAGE%(\"" + std::string(c.path) + "\")", "ok:=OK"}, {"ok"});
    EXPECT_EQ(o.error, 0) << c.path;
    EXPECT_EQ(gShown, c.page) << c.path;
    EXPECT_EQ(o.values["ok"], "1") << c.path;
  }
  gDesigner = false;
  gShown = -1;
  Outcome refused = RunLines({"%OPEN PREFERENCES PAGE%(\"Backup\")", "ok:=OK"}, {"ok"});
  EXPECT_EQ(gShown, -1) << "no dialog for a user without design access";
  EXPECT_EQ(refused.values["ok"], "0");
  gDesigner = true;
}

}  // namespace
