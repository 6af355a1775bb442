// DesignWindowFixture: the client's design windows on the headless screen over a structure of the test's
// own, made afresh with one table, "Customers": the shipped command names, the system object, no
// alerts. The windows run in language processes that the test's scheduler passes.
#pragma once

#include <gtest/gtest.h>

#include "design/structure/StructureRecords.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/ApplicationServices.h"
#include "language/core/TableDescriptors.h"
#include "tests/LanguageProcess.h"
#include "tests/ModalDialogScreen.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/VSystem.h"

class DesignWindowFixture : public LanguageProcessFixture {
 protected:
  static void SetUpTestSuite() {
    const ApplicationServices application = Installed<ApplicationServices>();
    shipped_syntax::Prepare();
    InstallHook<ApplicationServices>(application);
  }
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    ASSERT_GT(structure.File(), 0);
    ForgetTableDescriptors();
    ASSERT_TRUE(InitEmptyStructure(0));
    int16_t table = 0;
    ASSERT_EQ(AddTableResources(0, reinterpret_cast<const unsigned char*>("\x09" "Customers"), false, true, 10, 10,
                                &table), 0);
    ClearModalDialogScreen();
    gVSystem = &fSystem;
    SetAlertsAllowed(false);
  }
  void TearDown() override {
    ClearModalDialogScreen();
    gVSystem = nullptr;
    ForgetTableDescriptors();
    LanguageProcessFixture::TearDown();
  }

  TemporaryStructure structure;
  VSystem fSystem;
};
