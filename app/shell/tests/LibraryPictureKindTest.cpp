// A picture kept in a form made a library picture and back, over a structure's real picture library:
// the picture goes into the library under the object's name with a number and a cell description of
// its own, the form keeps only that number, and the library's picture comes back into the form.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "design/formeditor/LayoutEditor.h"
#include "design/toolkit/PictureLibrary.h"
#include "platform/porting/TbMemory.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

class LibraryPictureKind : public ::testing::Test {
 protected:
  void SetUp() override {
    SetAlertsAllowed(false);
    fStructure = std::make_unique<TemporaryStructure>();
    ASSERT_GT(fStructure->File(), 0);
    editor = std::make_unique<LayoutEditor>(0);
    editor->AddPage();
    editor->AddPage();
  }
  void TearDown() override {
    editor.reset();
    fStructure.reset();
  }
  template <typename T>
  T* Add(std::unique_ptr<T> object) {
    T* made = object.release();
    editor->InsertChainAfter(made, made, reinterpret_cast<LayoutObject*>(-1));
    return made;
  }

  std::unique_ptr<TemporaryStructure> fStructure;
  std::unique_ptr<LayoutEditor> editor;
};

TEST_F(LibraryPictureKind, APictureGoesIntoTheLibraryAndComesBackFromIt) {
  auto kept = std::make_unique<ImageObject>(editor.get());
  kept->bounds = TbRect{10, 10, 60, 90};
  kept->name = "Logo";
  for (int i = 0; i < 64; ++i) kept->picture.push_back(uint8_t(i * 3));
  const std::vector<uint8_t> bytes = kept->picture;
  ImageObject* picture = Add(std::move(kept));

  LayoutObject* made = editor->ChangeObjectKind(picture, "Library picture");
  ASSERT_TRUE(made);
  ASSERT_EQ(made->GetKind(), kKindLibraryPicture);
  const auto* library = static_cast<const LibraryImageObject*>(made);
  EXPECT_GT(library->libraryNumber, 0);
  EXPECT_EQ(library->libraryName, "Logo");
  EXPECT_EQ(library->bounds.right, 90);
  VResLib store(kPictureIndexType, kPictureIndexNumber, kLibraryPictureType);
  ASSERT_EQ(store.Count(), 1);
  EXPECT_EQ(store.GetNumberAt(0), library->libraryNumber);
  unsigned char name[32];
  store.GetName(0, name);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Logo");
  TbHandle stored = store.GetPicture(0);
  ASSERT_TRUE(stored && *stored);
  ASSERT_EQ(TbGetHandleSize(stored), int32_t(bytes.size()));
  EXPECT_EQ(std::memcmp(*stored, bytes.data(), bytes.size()), 0);
  EXPECT_TRUE(GetPseudoResource(kPictureCellInfoType, library->libraryNumber, true)) << "its cell description";

  // The form keeps the library's number, read back as a library picture.
  std::vector<uint8_t> form;
  ASSERT_TRUE(editor->WriteForm(&form));
  LayoutEditor again(0);
  ASSERT_EQ(again.LoadFormData(form.data(), int32_t(form.size())), 0);
  again.SetCurrentPage(1);
  ASSERT_TRUE(again.GetLayoutObjectAt(-1));
  ASSERT_EQ(again.GetLayoutObjectAt(-1)->GetKind(), kKindLibraryPicture);
  EXPECT_EQ(static_cast<const LibraryImageObject*>(again.GetLayoutObjectAt(-1))->libraryNumber, library->libraryNumber);

  // Back into the form: the library's picture is the form's again.
  LayoutObject* back = editor->ChangeObjectKind(made, "Picture");
  ASSERT_TRUE(back);
  ASSERT_EQ(back->GetKind(), kKindPicture);
  EXPECT_EQ(static_cast<const ImageObject*>(back)->picture, bytes);
}

TEST_F(LibraryPictureKind, ALibraryPictureWhoseNumberTheLibraryLacksStaysAsItIs) {
  auto missing = std::make_unique<LibraryImageObject>(editor.get());
  missing->libraryNumber = 4000;
  missing->libraryName = "Gone";
  LibraryImageObject* library = Add(std::move(missing));
  EXPECT_FALSE(editor->ChangeObjectKind(library, "Picture"));
  EXPECT_EQ(editor->GetLayoutObjectAt(-1), library);
  // An empty picture has nothing to keep in the library.
  ImageObject* empty = Add(std::make_unique<ImageObject>(editor.get()));
  EXPECT_FALSE(editor->ChangeObjectKind(empty, "Library picture"));
  VResLib store(kPictureIndexType, kPictureIndexNumber, kLibraryPictureType);
  EXPECT_EQ(store.Count(), 0);
}

}  // namespace
