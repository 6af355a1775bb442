// The client's input form: a table's input form that belongs to a group is not opened for a user
// outside it, and the reason is told.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/shell/InputFormWindow.h"
#include "design/formeditor/TableForms.h"
#include "language/core/ApplicationServices.h"
#include "language/core/TableDescriptors.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// Table 1 gets a form list built by hand: its descriptor carries list number 31, and a pseudo
// resource of type kTableFormListType stored under the same number holds one form of group 8. The
// installed services are then swapped for a copy that denies membership of group 8, so
// OpenInputFormWindow has to refuse the form, name it in the failure text and leave no window
// open.
constexpr int16_t kListNumber = 31;

TEST(InputFormWindow, AFormOfAGroupIsNotOpenedForAUserOutsideIt) {
  TemporaryStructure structure;
  ASSERT_GT(structure.File(), 0);
  TbHandle descriptor = NewTableDescriptor(1, 1);
  const int16_t number = kListNumber;
  std::memcpy(*descriptor + kDescriptorFieldListNumber, &number, 2);
  SetTableDescriptor(1, descriptor);
  // The list is a head followed by its entries. The count in the head's first two bytes has to
  // match the entries appended, here one.
  std::vector<uint8_t> list(kFormListHeadSize, 0);
  const int16_t count = 1;
  std::memcpy(list.data(), &count, 2);
  TableFormEntry entry;
  entry.name = "Managers Input";
  entry.formNumber = 5;
  entry.accessGroup = 8;
  uint8_t bytes[kFormListEntrySize];
  WriteTableFormEntry(entry, bytes);
  list.insert(list.end(), bytes, bytes + sizeof bytes);
  TbHandle h = NewMemHandle(int32_t(list.size()));
  std::memcpy(*h, list.data(), list.size());
  ASSERT_TRUE(AddPseudoResource(h, kTableFormListType, kListNumber));

  const ApplicationServices saved = Installed<ApplicationServices>();
  ApplicationServices outside = saved;
  outside.isUserInGroup = [](int16_t group) { return group != 8; };
  InstallHook<ApplicationServices>(outside);
  InputFormShown shown;
  std::string failure;
  // The checks from here on do not leave the test when they fail, so the saved services are put
  // back and the descriptor is disposed of in either case.
  EXPECT_FALSE(OpenInputFormWindow(1, &shown, &failure));
  EXPECT_NE(failure.find("Managers Input"), std::string::npos) << failure;
  EXPECT_NE(failure.find("group"), std::string::npos) << failure;
  EXPECT_FALSE(InputFormWindowOpen());
  InstallHook<ApplicationServices>(saved);
  DisposeMemHandle(GetTableDescriptor(1));
  ForgetTableDescriptors();
}

}  // namespace
