// The help tips managers over a real resource file: new tips named and numbered, renamed, given a text
// while marked, deleted; a tip that names a string-list item; and the text an object shows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "design/methods/DesignMethodsState.h"
#include "design/methods/TipsManager.h"
#include "design/methods/tests/TokeniserFixture.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/ResourceWatchers.h"
#include "toolbox/streams/VMacResFile.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/views/HelpTipTexts.h"

namespace {

// Reads a Pascal string: byte 0 is the length and the characters follow, with no closing zero
// needed.
std::string Str(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

struct P {
  // s may hold at most 255 characters, the room after the length byte. A P made inside a call
  // lives until the end of that full expression, so its b can be passed directly.
  explicit P(const std::string& s) {
    b[0] = uint8_t(s.size());
    std::memcpy(b + 1, s.data(), s.size());
  }
  unsigned char b[256];
};

}  // namespace

class TipsManagers : public TokeniserFixture {
 protected:
  void SetUp() override {
    TokeniserFixture::SetUp();
    fPrevious = TbCurResFile();
    TbFileSpec spec{};
    TbPathToFileSpec((fFolder / "design.rsrc").c_str(), &spec);
    TbCreateResFileSpec(&spec, TbFourCC("Q9+6"), TbFourCC("rsrc"), 0);
    fRef = TbOpenResFileSpec(&spec, 3);
    ASSERT_GT(fRef, 0);
    // AddList names no file, so it relies on the file just opened being the current one.
    AddList(2000, {"one", "two", "three"});
    fFile = std::make_unique<VMacResFile>(fRef);
    fManager = std::make_unique<DesignTipsManager>(fFile.get());
  }

  void TearDown() override {
    // The manager goes before the VMacResFile whose pointer it was given, and that goes before its
    // reference is closed. Once a test has released the manager, the first reset finds null and
    // does nothing.
    fManager.reset();
    fFile.reset();
    TbCloseResFile(fRef);
    TbUseResFile(fPrevious);
    TokeniserFixture::TearDown();
  }

  static void AddList(int16_t id, const std::vector<std::string>& items) {
    // The list is a two-byte count in the machine's byte order, then each item as a Pascal string:
    // one, two and three take 2 + 4 + 4 + 6 = 16 bytes.
    std::vector<uint8_t> bytes(2);
    const int16_t count = int16_t(items.size());
    std::memcpy(bytes.data(), &count, 2);
    for (const std::string& item : items) {
      bytes.push_back(uint8_t(item.size()));
      bytes.insert(bytes.end(), item.begin(), item.end());
    }
    TbHandle h = NewMemHandle(int32_t(bytes.size()));
    std::memcpy(*h, bytes.data(), bytes.size());
    TbAddResource(h, TbFourCC("STR#"), id, nullptr);
  }

  // The buffer starts unfilled, so this relies on GetTipText writing a length even for a number
  // without a tip, as for the deleted tip below.
  std::string Text(int16_t tip) {
    unsigned char text[256];
    fManager->GetTipText(tip, 0, 0, text, 256, true);
    return Str(text);
  }

  std::string Name(int16_t tip) {
    unsigned char name[32];
    fManager->GetTipName(tip, name);
    return Str(name);
  }

  int16_t fPrevious = 0;
  int16_t fRef = 0;
  std::unique_ptr<VMacResFile> fFile;
  std::unique_ptr<DesignTipsManager> fManager;
};

TEST_F(TipsManagers, NewTipsAreNamedByTheirCountAndKeepTheirText) {
  int16_t tips[3];
  ASSERT_TRUE(fManager->CreateTip(&tips[0], nullptr, P("first").b));
  ASSERT_TRUE(fManager->CreateTip(&tips[1], P("Named").b, nullptr));
  ASSERT_TRUE(fManager->CreateTip(&tips[2], nullptr, nullptr));
  EXPECT_EQ(fManager->Count(), 3);
  EXPECT_EQ(Name(tips[0]), "Help tip 1");
  EXPECT_EQ(Name(tips[1]), "Named");
  EXPECT_EQ(Name(tips[2]), "Help tip 3") << "the third tip gets 3";
  EXPECT_EQ(Text(tips[0]), "first");
  EXPECT_EQ(Text(tips[1]), "");
  EXPECT_NE(tips[0], tips[1]);

  ASSERT_TRUE(fManager->RenameTip(tips[1], P("A name of twenty chr").b));
  EXPECT_EQ(Name(tips[1]), "A name of twent") << "cut to 15 characters";

  EXPECT_FALSE(fManager->SetTipText(tips[1], P("refused").b)) << "only a tip marked as edited";
  ASSERT_TRUE(fManager->MarkEditing(tips[1]));
  EXPECT_FALSE(fManager->MarkEditing(tips[1])) << "marked already";
  EXPECT_TRUE(fManager->SetTipText(tips[1], P("a longer text than before").b));
  fManager->UnmarkEditing(tips[1]);
  EXPECT_EQ(Text(tips[1]), "a longer text than before");

  // The name is found, so no tip is made and the existing one takes the new text; otherwise Count
  // would be 3 after the deletion below.
  EXPECT_EQ(fManager->FindOrCreateTip(P("Help tip 1").b, P("updated").b, true), tips[0]);
  EXPECT_EQ(Text(tips[0]), "updated");
  const int32_t changes = fManager->ChangeCount();
  ASSERT_TRUE(fManager->DeleteTip(tips[0]));
  EXPECT_GT(fManager->ChangeCount(), changes);
  EXPECT_EQ(fManager->Count(), 2);
  int16_t number = 0;
  unsigned char name[32];
  ASSERT_TRUE(fManager->GetTipByIndex(1, &number, name));
  EXPECT_EQ(number, tips[1]);
  EXPECT_EQ(Text(tips[0]), "") << "its text is gone with it";
}

TEST_F(TipsManagers, ATipNamingAListItemShowsThatItem) {
  int16_t byName = 0, byText = 0;
  // The form is a colon, the list's number, a comma and the item counted from 1, so 3 is the last
  // item.
  ASSERT_TRUE(fManager->CreateTip(&byName, P(":2000,3").b, P("stored text").b));
  ASSERT_TRUE(fManager->CreateTip(&byText, P("plain").b, P(":2000,2").b));
  EXPECT_EQ(Text(byName), "three") << "whatever its stored text";
  EXPECT_EQ(Text(byText), "two");
  unsigned char text[256];
  fManager->GetTipText(byText, 0, 0, text, 256, false);
  EXPECT_EQ(Str(text), ":2000,2") << "without evaluation";
  // The size includes the length byte, so 3 leaves room for two characters.
  fManager->GetTipText(byText, 0, 0, text, 3, true);
  EXPECT_EQ(Str(text), "tw") << "cut to the size";
}

TEST_F(TipsManagers, AnObjectShowsItsTipOrElseItsListItem) {
  int16_t tip = 0;
  ASSERT_TRUE(fManager->CreateTip(&tip, P("t").b, P("the tip").b));
  // release hands the manager over, so the state is its only owner and TearDown does not delete it
  // again.
  TheDesignMethodsState().designTips.reset(fManager.release());
  struct Case {
    int16_t tip, list, item;
    const char* expected;
  };
  // Tip 0 and tip 999, which does not exist, both fall back to the list item; with no list either,
  // the text is empty.
  const Case kCases[] = {{tip, 2000, 1, "the tip"}, {0, 2000, 1, "one"}, {999, 2000, 2, "two"}, {0, 0, 0, ""}};
  for (const Case& c : kCases) {
    unsigned char text[256];
    GetObjectTipText(c.tip, c.list, c.item, 0, 0, text, 256);
    EXPECT_EQ(Str(text), c.expected) << c.tip << " " << c.list << " " << c.item;
    GetHelpTipText(c.tip, c.list, c.item, text, 255);
    EXPECT_EQ(Str(text), c.expected) << "through the views' hook";
  }
  // The manager holds a pointer to fFile, so it must leave the state before TearDown destroys that
  // object.
  TheDesignMethodsState().designTips.reset();
}

TEST_F(TipsManagers, OnAClientAChangeOfTheListByAnotherDesignerIsCounted) {
  int16_t tip = 0;
  ASSERT_TRUE(fManager->CreateTip(&tip, P("first").b, P("x").b));
  {
    // The flag is cleared only around the constructor, so the client has to start listening there;
    // the notices come after the flag is set again.
    SetProgramIsServer(false);
    DesignTipsManager client(fFile.get());
    SetProgramIsServer(true);
    const int32_t changes = client.ChangeCount();
    NotifyResourceWatchers(kTipListType, 0, kResourceWatchChanged);
    EXPECT_GT(client.ChangeCount(), changes) << "the tips page notices the change";
    const int32_t after = client.ChangeCount();
    NotifyResourceWatchers(kTipListType, 5, kResourceWatchChanged);
    EXPECT_EQ(client.ChangeCount(), after) << "another resource of the type";
    unsigned char name[32];
    EXPECT_TRUE(client.GetTipName(tip, name));
  }
  const int32_t server = fManager->ChangeCount();
  NotifyResourceWatchers(kTipListType, 0, kResourceWatchChanged);
  EXPECT_EQ(fManager->ChangeCount(), server) << "the server's manager does not listen; the client's left with it";
}
