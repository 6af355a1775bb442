// The named constants read at start-up from 'Q9K#' lists of real resource files in a temporary
// folder: each item's value by its type letter, items without a colon skipped, a list number below
// 15000 taken once (the file searched first wins), and the language reading the constants by name.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shell/ExtensionResourceFiles.h"
#include "app/shell/StartupConstants.h"
#include "language/core/NamedConstants.h"
#include "language/core/VQ9Variables.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbResources.h"
#include "tests/TempFolder.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

void AddList(int16_t id, const std::vector<std::string>& items) {
  TbAddResource(MakeStringList(items), TbFourCC("Q9K#"), id, nullptr);
}

int16_t NewResourceFile(const std::string& path) { return CreateOpenResFile(path, TbFourCC("Q9+6"), TbFourCC("rsrc")); }

std::string Constant(const char* name) {
  VQ9Variables* table = NamedConstantTable();
  if (!table) return "<no table>";
  unsigned char n[32];
  n[0] = uint8_t(std::strlen(name));
  std::memcpy(n + 1, name, n[0]);
  LangValue v;
  if (!table->GetVariable(n, v)) return "<none>";
  switch (v.tag) {
    case kLangLong: return "long " + std::to_string(v.longValue);
    case kLangReal: return "real " + std::to_string(v.real);
    case kLangTime: return "time " + std::to_string(v.longValue);
    default: {
      const uint8_t* text = nullptr;
      int32_t length = 0;
      if (LangValueText(v, &text, &length)) return "text " + std::string(reinterpret_cast<const char*>(text), size_t(length));
      return "tag " + std::to_string(v.tag);
    }
  }
}

TEST(StartupConstants, ItemsOfTheListsOfEveryOpenFileBecomeConstantsOfTheirType) {
  TempFolder folder;
  const int16_t previous = TbCurResFile();
  const int16_t first = NewResourceFile(folder / "first.rsrc");
  ASSERT_GT(first, 0);
  AddList(17, {"Pi:3,1416:R", "Count:12", "Limit:7:l", "Greeting:Hello there:s", "Noon:12:t",
               "no colon here", "Odd:1:q"});
  AddList(15001, {"Plugin:5"});
  const int16_t second = NewResourceFile(folder / "second.rsrc");  // opened last: searched first
  ASSERT_GT(second, 0);
  AddList(17, {"Count:99", "Shadowed:1"});
  AddList(15001, {"Other:6"});
  LoadConstantsResources();
  struct Case {
    const char* name;
    const char* expected;
  };
  const Case kCases[] = {
      {"Pi", "<none>"},  // list 17 of the first file is not read: the second file's came first
      {"Count", "long 99"},
      {"Shadowed", "long 1"},
      {"Plugin", "long 5"},  // lists from 15000 up are read in every file
      {"Other", "long 6"},
  };
  for (const Case& c : kCases) EXPECT_EQ(Constant(c.name), c.expected) << c.name;
  TbCloseResFile(second);
  LoadConstantsResources();
  const Case kTyped[] = {
      {"Pi", "real 3.141600"},   {"Count", "long 12"}, {"Limit", "long 7"}, {"Greeting", "text Hello there"},
      {"Noon", "time 43200"},    {"Odd", "<none>"},    {"Shadowed", "<none>"},
  };
  for (const Case& c : kTyped) EXPECT_EQ(Constant(c.name), c.expected) << c.name;
  ReleaseConstants();
  EXPECT_EQ(NamedConstantTable(), nullptr);
  TbCloseResFile(first);
  TbUseResFile(previous);
}

// Of "ResQ9" and the ".q9xr" files of the extensions folder, the first name in order is searched
// first and ResQ9 last; other files and folders, and the commands' syntax file, are not opened.
TEST(StartupConstants, ExtensionFilesAreSearchedByTheirNamesInOrderBeforeTheProgramsOwn) {
  TempFolder folder;
  const int16_t previous = TbCurResFile();
  struct File {
    const char* name;
    const char* item;
  };
  for (const File& f : {File{"ResQ9", "Which:0"}, File{"B.q9xr", "Which:2"}, File{"A.q9xr", "Which:1"},
                        File{"notes.rsrc", "Which:9"}, File{"SYNT.Q9XR", "Which:8"}}) {
    const int16_t ref = NewResourceFile(folder / f.name);
    ASSERT_GT(ref, 0) << f.name;
    AddList(17, {f.item, std::string("From") + f.name[0] + ":1"});
    if (f.name[0] == 'S') AddList(18, {"OnlyInTheSyntaxFile:1"});
    TbCloseResFile(ref);
  }
  std::filesystem::create_directories(folder / "C.q9xr");
  TbUseResFile(previous);
  OpenExtensionResourceFilesIn(folder.Path());
  ASSERT_NE(ExtensionResourceFile(), -1);
  LoadConstantsResources();
  EXPECT_EQ(Constant("Which"), "long 1") << "A is searched first";
  EXPECT_EQ(Constant("FromB"), "<none>") << "list 17 is taken once, from the first file searched";
  EXPECT_EQ(Constant("Fromn"), "<none>") << "a file without the ending is not opened";
  EXPECT_EQ(TbGetResource(TbFourCC("Q9K#"), 18), nullptr)
      << "the commands' syntax file is the syntax builder's, opened only when it is newer than its list";
  ReleaseConstants();
  CloseExtensionResourceFiles();
  EXPECT_EQ(ExtensionResourceFile(), -1);
  EXPECT_EQ(TbCurResFile(), previous);
}

}  // namespace
