// FileFixture: a temporary folder for the tests of paths, files and folders, with the files and
// folders made in it and the names a listing or an iteration answers.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFileIterator.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/values/VArrayString.h"
#include "tests/TempFolder.h"
#include "toolbox/values/VText.h"

class FileFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(temp.Path().empty()); }

  static VText Text(const std::string& utf8) {
    VText text;
    PathTextFromNative(text, utf8);
    return text;
  }
  static std::string Utf8(const VString& text) { return NativePathOf(text); }
  std::string Path(const std::string& name) const { return temp / name; }
  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  VFile File(const std::string& name, TbTypeCode type = 0, TbTypeCode creator = 0) const {
    return VFile(Text(Path(name)), type, creator, 0);
  }
  VFolder Folder(const std::string& name) const { return VFolder(Text(Path(name))); }
  // The names of a listing, which is deleted.
  static std::set<std::string> Names(VArrayString* names) {
    std::set<std::string> out;
    for (int32_t i = 1; names && i <= names->GetCount(); ++i) out.insert(Utf8(*names->GetElementString(i)));
    delete names;
    return out;
  }
  // The full names an iteration answers, folders with a trailing slash.
  static std::set<std::string> Walk(VFolder& folder, int32_t flags, TbTypeCode type = 0) {
    VFileIterator iterator(folder, flags, type);
    std::set<std::string> out;
    for (VPath* item = iterator.First(); item; item = iterator.Next()) {
      VText name;
      item->GetFullName(name);
      out.insert(Utf8(name) + (item->IsFolder() ? "/" : ""));
      delete item;
    }
    EXPECT_TRUE(iterator.IsDone());
    return out;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  TempFolder temp;
};
