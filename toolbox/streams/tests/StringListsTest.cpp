// VArrayString's 'STR#' lists in a resource file of the porting layer.
#include <gtest/gtest.h>

#include <string>

#include "platform/porting/TbResources.h"
#include "tests/StringTestUtil.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/streams/VMacResFile.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VText.h"

namespace {

// Opens one fresh resource file per test. The saves and loads within a test share it through
// fRefNum, so list 500 carries over from one step to the next.
class StringLists : public ResourceFilesFixture {
 protected:
  void SetUp() override { fRefNum = CreateAndOpen("lists.rsr"); }

  int16_t fRefNum = -1;
};

TEST_F(StringLists, SavedListsLoadBackInOrder) {
  VMacResFile file(fRefNum);
  // Element 2 never receives a string, which leaves a null gap between two filled ones.
  VArrayString strings(3);
  strings.FromString(Make<VText>(u"alpha"), 1);
  // 300 units exceed what a VStr<255> holds, so the loaded string ends at 255.
  strings.FromString(Make<VText>(std::u16string(300, u'x').c_str()), 3);
  VStr<8> name = Make<VStr<8>>(u"list");
  ASSERT_EQ(strings.SaveStringList(file, 500, &name), 500);
  VArrayString back(1);
  back.LoadStringList(file, 500);
  ASSERT_EQ(back.GetCount(), 3);
  EXPECT_EQ(U(*back.GetElementString(1)), u"alpha");
  EXPECT_EQ(back.GetElementString(2)->GetLength(), 0) << "a null element is saved as the empty string";
  EXPECT_EQ(back.GetElementString(3)->GetLength(), 255);
  EXPECT_EQ(back.GetElementString(3)->GetStorageKind(), kStorageUniInMem) << "one VStr<255> per string";
  // Appending keeps the three strings already there: 3 + 3 = 6.
  back.AppendFromStringList(file, 500);
  EXPECT_EQ(back.GetCount(), 6);
  back.AppendFromStringList(file, 501);
  EXPECT_EQ(back.GetCount(), 6) << "a missing list appends nothing";

  VArrayString shorter(1);
  // One string now goes under the id that held three. After the load a count of 3 would mean the
  // old list survived, and 7 that the array kept its six elements.
  shorter.FromString(Make<VText>(u"only"), 1);
  ASSERT_EQ(shorter.SaveStringList(file, 500, &name), 500);
  back.LoadStringList(file, 500);
  ASSERT_EQ(back.GetCount(), 1) << "saving replaces the list, loading empties the array first";
  EXPECT_EQ(U(*back.GetElementString(1)), u"only");
  VStr<8> listName;
  file.GetResourceName(listName, kTbTypeStringList, 500);
  EXPECT_EQ(U(listName), u"list");
}

}  // namespace
