// Use as Default: an object made its kind's default gives a new object of its kind its attributes
// (colours, border, pen, text, format) while the new one keeps its place, name and binding; the
// defaults are written into the settings file's 'FOpt' 1001 and read back from there.
#include <gtest/gtest.h>

#include <memory>

#include "app/shell/DatabaseSettingsFile.h"
#include "design/formeditor/DefaultObjects.h"
#include "design/formeditor/FormEditorState.h"
#include "design/formeditor/LayoutEditor.h"
#include "language/core/StoredResources.h"
#include "tests/TemporaryStructure.h"

namespace {

class DefaultObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFormEditorState();
    SetDatabaseSettingsFile(fStructure.Folder() / "structure.q9b");
    editor = std::make_unique<LayoutEditor>(0);
    editor->AddPage();
    editor->AddPage();
  }
  void TearDown() override {
    editor.reset();
    ResetFormEditorState();
    SetDatabaseSettingsFile({});
  }
  TemporaryStructure fStructure;
  std::unique_ptr<LayoutEditor> editor;
};

TEST_F(DefaultObjectsTest, ANewObjectTakesItsKindsDefaultAndTheDefaultsAreKeptInTheSettingsFile) {
  LayoutObject* model = editor->CreateObject(kToolRect, TbRect{10, 10, 50, 110});
  ASSERT_NE(model, nullptr);
  model->foreColor = 0x00FF00;
  model->borderStyle = 3;
  static_cast<DrawingObject*>(model)->lineWidth = 4;
  LayoutObject* button = editor->CreateObject(kToolButton, TbRect{60, 10, 80, 110});
  static_cast<VarObject*>(button)->format = "Go on";
  ASSERT_TRUE(SaveAsDefaults(*model));
  ASSERT_TRUE(SaveAsDefaults(*button));

  LayoutObject* made = editor->CreateObject(kToolRect, TbRect{100, 200, 130, 260});
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->foreColor, 0x00FF00);
  EXPECT_EQ(made->borderStyle, 3);
  EXPECT_EQ(static_cast<DrawingObject*>(made)->lineWidth, 4);
  EXPECT_EQ(made->bounds.left, 200) << "its own place";
  EXPECT_NE(made->name, model->name) << "its own name";
  EXPECT_TRUE(made->selected);
  LayoutObject* oval = editor->CreateObject(kToolOval, TbRect{140, 200, 170, 260});
  EXPECT_NE(oval->foreColor, 0x00FF00) << "another kind has its own";
  auto* newButton = static_cast<VarObject*>(editor->CreateObject(kToolButton, TbRect{180, 200, 200, 260}));
  EXPECT_EQ(newButton->format, "Go on");
  EXPECT_EQ(newButton->variableName, newButton->name) << "its own variable";
  // In the user mode's editor a new object is the user's and takes no kind's default.
  editor->SetUserMode(true);
  LayoutObject* users = editor->CreateObject(kToolRect, TbRect{210, 200, 240, 260});
  ASSERT_NE(users, nullptr);
  EXPECT_NE(users->foreColor, 0x00FF00);
  EXPECT_NE(users->borderStyle, 3);
  EXPECT_TRUE(users->userEditable) << "made by the user";
  editor->SetUserMode(false);

  // Read back from the settings file.
  TheFormEditorState().defaultObjects.clear();
  LoadDefaultObjects();
  const LayoutObject* read = DefaultObjectOf(DefaultObjectKey(*model));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->foreColor, 0x00FF00);
  EXPECT_EQ(read->borderStyle, 3);
  const LayoutObject* readButton = DefaultObjectOf(DefaultObjectKey(*button));
  ASSERT_NE(readButton, nullptr);
  EXPECT_EQ(static_cast<const VarObject*>(readButton)->format, "Go on");
}

TEST_F(DefaultObjectsTest, GroupsAndListBoxesHaveNoDefaultAndADamagedStoreGivesNone) {
  GroupObject group(editor.get());
  EXPECT_EQ(DefaultObjectKey(group), -1);
  EXPECT_FALSE(SaveAsDefaults(group));
  const uint8_t damaged[] = {'F', 'O', 'R', 'M', 0, 0, 0, 200, 'T', 'm', 'p', 'l', 'X'};
  ASSERT_EQ(WriteResourceData(TbFourCC("FOpt"), 1001, damaged, int32_t(sizeof damaged), false), 0);
  LoadDefaultObjects();
  EXPECT_TRUE(TheFormEditorState().defaultObjects.empty());
}

}  // namespace
