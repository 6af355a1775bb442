// User variants of a table's form: made from the form's design in the file beside the structure,
// listed in their order, deleted by name, and each refusal answered with its code and OK 0.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "language/commands/FormWindowServices.h"
#include "language/commands/UserFormsFile.h"
#include "language/commands/tests/CommandFixture.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/ResourceValues.h"

namespace {

// Both numbers are reported by the hook below, but a design is written for the first one only.
// That makes "Bare" a form that is found and yet cannot be copied.
constexpr int16_t kEntryForm = 3;
constexpr int16_t kUndesignedForm = 4;
// sizeof counts the closing zero too, so the zero is stored with the design and is part of the
// later comparison.
const char kDesign[] = "the design of the entry form";

// The table's forms as data entry would find them: "Entry" with its design, "Bare" without one.
bool DescribeTestForm(int16_t table, const unsigned char* name, FormWindowFacts* facts) {
  const std::string wanted(reinterpret_cast<const char*>(name + 1), name[0]);
  if (table != 1) return false;
  if (wanted == "Entry") facts->formNumber = kEntryForm;
  else if (wanted == "Bare") facts->formNumber = kUndesignedForm;
  else if (wanted == "Guarded") facts->accessRefused = true;  // its group leaves the user out
  // "Guarded" leaves the number at 0 and so returns false like an unknown name; only accessRefused
  // tells the two apart. This relies on the caller handing in facts with a form number of 0.
  if (facts->formNumber == 0) return false;
  return true;
}

class UserFormCommandsTest : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    InstallHook<FormWindowServices>(FormWindowServices{.describeForm = DescribeTestForm});
    // The design is stored under the number that the hook reports for "Entry"; with another number
    // there would be no design to copy.
    ASSERT_EQ(WriteResourceValue(kTypeForm, kEntryForm, kDesign, int32_t(sizeof kDesign)), 0);
  }
  void TearDown() override {
    InstallHook<FormWindowServices>(FormWindowServices{});
    CommandFixture::TearDown();
  }
  // OK and the error of one line, then the listed names joined by "|".
  std::string Line(const std::string& line) {
    // The second line runs even when the first was refused, so a refusal reads as "0 " and its
    // code, and a success as "1 0".
    Outcome o = RunLines({line, "ok:=OK"}, {"ok"});
    return o.values["ok"] + " " + std::to_string(o.error);
  }
  std::string Listed() {
    // OK is saved right after the listing, before the loop runs. Every name is followed by a bar,
    // so two names give "Compact|Wide|" and an empty list gives nothing after the space.
    Outcome o = RunLines({"%DECLARE TEXT ARRAY%(names;0)", "%LIST USER FORMS%([1];\"Entry\";names)", "listed:=OK",
                          "all:=\"\"", "For($i;1;%ARRAY SIZE%(names))", "all:=all+names{$i}+\"|\"", "End for"},
                         {"listed", "all"});
    return o.values["listed"] + " " + o.values["all"];
  }
  std::filesystem::path UserFormsPath() {
    TbFileSpec spec{};
    EXPECT_TRUE(UserFormsFileSpec(&spec));
    char path[4096];
    TbFileSpecToPath(&spec, path, int32_t(sizeof path));
    return path;
  }
};

TEST_F(UserFormCommandsTest, VariantsAreMadeListedAndDeletedInTheFileBesideTheStructure) {
  EXPECT_EQ(Line("%CREATE USER FORM%([1];\"Entry\";\"Compact\")"), "1 0");
  EXPECT_EQ(Line("%CREATE USER FORM%([1];\"Entry\";\"Wide\")"), "1 0");
  EXPECT_TRUE(std::filesystem::exists(UserFormsPath()));
  EXPECT_EQ(UserFormsPath().parent_path(), fFolder.Path()) << "beside the structure";
  EXPECT_EQ(Listed(), "1 Compact|Wide|");
  // The variant is the form's design, copied.
  const int16_t saved = TbCurResFile();
  const TbFileSpec structure = [&] {
    TbFileSpec s{};
    UserFormsFileSpec(&s);
    return s;
  }();
  // Opening the file makes it the current resource file, and the search below looks in the current
  // file only. The one that was current is therefore saved before and put back after the close.
  const int16_t ref = TbOpenResFileSpec(&structure, kTbFsRdPerm);
  ASSERT_GT(ref, 0);
  // The literal is split after the length byte because C is a hexadecimal digit: written in one
  // piece, the escape would take it in as well.
  TbHandle variant = TbGet1NamedResource(TbFourCC("FOQU"), reinterpret_cast<const unsigned char*>("\x07" "Compact"));
  ASSERT_NE(variant, nullptr);
  // The bytes are compared before the close, since closing a resource file releases the resources
  // loaded from it.
  EXPECT_EQ(std::string(*variant, size_t(TbGetHandleSize(variant))), std::string(kDesign, sizeof kDesign));
  TbCloseResFile(ref);
  TbUseResFile(saved);
  EXPECT_EQ(Line("%DELETE USER FORM%([1];\"Entry\";\"compact\")"), "1 0") << "names compare without case";
  EXPECT_EQ(Listed(), "1 Wide|");
}

TEST_F(UserFormCommandsTest, EachRefusalAnswersItsCode) {
  // The variant has to exist before the refusals run, or "COMPACT" would find no name to clash
  // with.
  ASSERT_EQ(Line("%CREATE USER FORM%([1];\"Entry\";\"Compact\")"), "1 0");
  // "Missing" in table 1 and "Entry" in table 2 take the same way out of the hook and share a
  // code. "Bare" fails at its design when a variant is made, but when one is deleted it is simply
  // not found.
  struct Case {
    const char* line;
    int16_t code;
  } const kCases[] = {
      {"%CREATE USER FORM%([1];\"Entry\";\"COMPACT\")", kUserFormExists},
      {"%CREATE USER FORM%([1];\"Entry\";\"\")", kUserFormNameRequired},
      {"%CREATE USER FORM%([1];\"Bare\";\"Compact\")", kUserFormDesignUnreadable},
      {"%CREATE USER FORM%([1];\"Missing\";\"Compact\")", kUserFormNoForm},
      {"%CREATE USER FORM%([2];\"Entry\";\"Compact\")", kUserFormNoForm},
      {"%CREATE USER FORM%([1];\"Guarded\";\"Compact\")", kUserFormAccessDenied},
      {"%DELETE USER FORM%([1];\"Guarded\";\"Compact\")", kUserFormAccessDenied},
      {"%DELETE USER FORM%([1];\"Entry\";\"Other\")", kUserFormNotFound},
      {"%DELETE USER FORM%([1];\"Bare\";\"Compact\")", kUserFormNotFound},
  };
  for (const Case& c : kCases) EXPECT_EQ(Line(c.line), "0 " + std::to_string(c.code)) << c.line;
  // Without the file, a deletion answers the same code as for an unknown name, while the listing
  // has a code of its own.
  std::filesystem::remove(UserFormsPath());
  EXPECT_EQ(Line("%DELETE USER FORM%([1];\"Entry\";\"Compact\")"), "0 " + std::to_string(kUserFormNotFound));
  Outcome o = RunLines({"%DECLARE TEXT ARRAY%(names;0)", "%LIST USER FORMS%([1];\"Entry\";names)"}, {});
  EXPECT_EQ(o.error, kUserFormsFileMissing) << "without the file there is nothing to list";
}

}  // namespace
