// The spelling dialog in a language process: the run stops at each reported word, the keys a user
// types move between the replacement, the suggestions and the buttons, and the text holder ends
// with every change made; a text without errors opens no dialog.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "tests/LanguageProcess.h"
#include "toolbox/dialogs/SpellingDialog.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/text/SpellCheckRun.h"
#include "toolbox/text/SpellingBinding.h"
#include "toolbox/text/tests/SpellingInTempFolder.h"

namespace {

class SpellingDialog : public LanguageProcessFixture {
 protected:
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    gVSystem = &fSystem;
    TbFlushEvents(kTbEveryEvent, 0);
    ASSERT_TRUE(fSpelling.loaded);
  }
  void TearDown() override {
    TbFlushEvents(kTbEveryEvent, 0);
    gVSystem = nullptr;
    LanguageProcessFixture::TearDown();
  }
  VSystem fSystem;
  SpellingInTempFolder fSpelling;
};

std::string Suggestion(const std::string& word, size_t index) {
  std::vector<std::string> list;
  GetSuggestionsList(word, &list);
  return index < list.size() ? list[index] : std::string();
}
std::string First(const std::string& word) { return Suggestion(word, 0); }

TEST_F(SpellingDialog, EachReportedWordIsChangedIgnoredOrAddedAsTheUserAsks) {
  const std::string hello = First("helo"), world = First("wrld"), secondForHello = Suggestion("helo", 1);
  ASSERT_FALSE(secondForHello.empty());
  ASSERT_FALSE(hello.empty());
  ASSERT_FALSE(world.empty());
  // The focus starts in the replacement; Tab goes to the suggestions, then to Change, Change All
  // and Ignore; Space presses the focused button, which keeps the focus for the next word.
  struct Case { const char* text; const char* keys; std::string result; };
  const Case kCases[] = {
      {"All is well.", "", "All is well."},  // no dialog
      {"helo wrld", "\x1B", "helo wrld"},     // Escape ends the check
      {"helo wrld", "\t\t  ", hello + " " + world},
      {"helo wrld", "\t\t\t\t \x1B", "helo wrld"},  // Ignore, then Escape
      // The down arrow in the suggestions chooses the second, read from the list by its element.
      {"helo", "\t\x1F\t ", secondForHello},
  };
  RunWithEvents([&] {
    for (const Case& c : kCases) {
      for (const char* k = c.keys; *k; ++k) TbPostEvent(kTbKeyDown, uint8_t(*k));
      auto* client = new VStringSpellClient(c.text);
      EXPECT_TRUE(RunSpellingDialog(client)) << c.text;
      EXPECT_EQ(TbGetWindowList(), nullptr) << "the dialog closed";
      EXPECT_EQ(client->Text(), c.result) << c.text << " keys " << c.keys;
      client->ReleaseRef();
      TbFlushEvents(kTbEveryEvent, 0);
    }
  });
}

}  // namespace
