// A form asked for with a user form name is read from the user's variant of that name in the file
// beside the structure, as long as the variant was copied from the design as it now stands; otherwise
// (no such variant, the design changed since, a damaged variant) the design itself is what loads.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "forms/runtime/FormResources.h"
#include "forms/runtime/tests/FormBytes.h"
#include "forms/runtime/tests/FormStructure.h"
#include "language/commands/UserFormsFile.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"

namespace {

constexpr int16_t kTable = 1, kForm = 50;

std::vector<uint8_t> FormWithText(const std::string& text) {
  FormBytes f;
  f.Head(1).StaticText(10, 10, 30, 100, text).End();
  return f.bytes;
}

class UserFormLoading : public FormStructureFixture {
 protected:
  void SetUp() override {
    FormStructureFixture::SetUp();
    ASSERT_TRUE(UserFormsFileSpec(&fSpec));
    char path[4096];
    ASSERT_EQ(TbFileSpecToPath(&fSpec, path, int32_t(sizeof path)), 0);
    fPath = path;
    WriteDesign("Design", 5000);
  }
  void TearDown() override {
    std::filesystem::remove(fPath);
    FormStructureFixture::TearDown();
  }
  void WriteDesign(const std::string& text, uint32_t stamp) {
    const std::vector<uint8_t> bytes = FormWithText(text);
    ASSERT_TRUE(WriteNewPseudoResource(bytes.data(), int32_t(bytes.size()), kFormResourceType, kForm, stamp));
  }
  // The variant's bytes replaced by these, as the user's own editing of it would leave them.
  void RewriteVariant(const char* name, const std::vector<uint8_t>& bytes) {
    const int16_t saved = TbCurResFile();
    const int16_t ref = TbOpenResFileSpec(&fSpec, kTbFsRdWrPerm);
    ASSERT_GT(ref, 0);
    unsigned char pname[32];
    TbHandle variant = TbGet1NamedResource(TbFourCC("FOQU"), P(name, pname));
    ASSERT_NE(variant, nullptr);
    TbSetHandleSize(variant, int32_t(bytes.size()));
    std::memcpy(*variant, bytes.data(), bytes.size());
    TbChangedResource(variant);
    TbCloseResFile(ref);
    TbUseResFile(saved);
  }
  static std::string TextOf(const std::unique_ptr<FormRecord>& form) {
    return form && form->pages.size() > 1 && !form->pages[1].empty() ? form->pages[1][0]->text : "(none)";
  }

  TbFileSpec fSpec{};
  std::filesystem::path fPath;
};

TEST_F(UserFormLoading, TheVariantOfTheNameGivenIsReadWhileItWasCopiedFromTheDesignAsItStands) {
  unsigned char name[32];
  std::unique_ptr<FormRecord> form;
  ASSERT_EQ(LoadForm(kForm, kTable, &form, "Compact"), 0);
  EXPECT_EQ(TextOf(form), "Design") << "without the user-forms file";
  ASSERT_EQ(CreateUserForm(kForm, P("Compact", name)), 0);
  RewriteVariant("Compact", FormWithText("Variant"));
  struct Case {
    const char* step;
    const char* userForm;
    const char* text;
  } const kCases[] = {
      {"the variant named", "Compact", "Variant"},
      {"names compare without regard to case", "COMPACT", "Variant"},
      {"no name: the design", "", "Design"},
      {"a name with no variant", "Wide", "Design"},
  };
  for (const Case& c : kCases) {
    ASSERT_EQ(LoadForm(kForm, kTable, &form, c.userForm), 0) << c.step;
    EXPECT_EQ(TextOf(form), c.text) << c.step;
    EXPECT_EQ(form->userForm, std::string(c.text) == "Variant" ? c.userForm : "") << c.step;
    EXPECT_EQ(form->stamp, 5000u) << c.step << ": the design's stamp, for the reload check";
    EXPECT_EQ(LastLoadedForm(), form.get()) << c.step;
  }
  // The designer changes the form: the variant made from the old design is out of date.
  WriteDesign("Design 2", 5100);
  ASSERT_EQ(LoadForm(kForm, kTable, &form, "Compact"), 0);
  EXPECT_EQ(TextOf(form), "Design 2");
  EXPECT_EQ(form->userForm, "");
}

TEST_F(UserFormLoading, ADamagedVariantIsRefusedWithoutAForm) {
  unsigned char name[32];
  ASSERT_EQ(CreateUserForm(kForm, P("Cut", name)), 0);
  std::vector<uint8_t> cut = FormWithText("Variant");
  cut.resize(cut.size() - 6);
  RewriteVariant("Cut", cut);
  std::unique_ptr<FormRecord> form;
  EXPECT_EQ(LoadForm(kForm, kTable, &form, "Cut"), kFormUnknownFormat);
  EXPECT_EQ(form, nullptr);
}

}  // namespace
