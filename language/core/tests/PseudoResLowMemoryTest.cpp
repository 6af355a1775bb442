/*
 * Stores a 50000-byte resource in a file, reopens the file and marks the loaded resource
 * purgeable, then asks for a new handle under a tight memory budget. The low-memory handler must
 * give the resource's memory back for the request to succeed.
 */
#include <gtest/gtest.h>

#include <string>

#include "language/core/LowMemoryHandler.h"
#include "tests/MemoryBudget.h"
#include "toolbox/streams/tests/PseudoResFixture.h"

namespace {

const TbTypeCode kForm = kTypeForm;

using PseudoResFile = PseudoResFixture;

TEST_F(PseudoResFile, TheMemoryShortageProcedureFreesPurgeableResourcesFirst) {
  CPseudoResFile* file = NewFile("short.q9b");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->AddResource(Data(std::string(50000, 's')), kForm, 1, true));
  ASSERT_TRUE(file->UpdateFile());
  file->Close(true);
  file = OpenFile("short.q9b");
  ASSERT_NE(file, nullptr);
  TbHandle h = file->GetResource(kForm, 1, false);
  ASSERT_NE(h, nullptr);
  file->GetResource(kForm, 1, false);
  file->MarkResourcePurgeable(h);
  {
    // The request for 40000 exceeds the 20000 of the budget, so it depends on the 50000 bytes
    // being released. The budget ends with this block, before the final lookup.
    MemoryBudget budget(20000);
    InstallLowMemoryHandler();
    TbHandle other = TbNewHandle(40000);
    EXPECT_NE(other, nullptr) << "room made by purging the resource";
    TbDisposeHandle(other);
  }
  EXPECT_EQ(file->FindResourceHandle(kForm, 1), nullptr);
}

}  // namespace
