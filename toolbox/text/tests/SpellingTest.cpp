// The spelling library loaded by name from the extensions folder over the system's hunspell word
// lists: words checked in a text, suggestions, the ignore and replacement lists, the user
// dictionary written to its file in the data folder, and the switch of language.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "toolbox/text/SpellCheckRun.h"
#include "toolbox/text/SpellingBinding.h"
#include "toolbox/text/tests/SpellingInTempFolder.h"

namespace {

// Every test gets its own SpellingInTempFolder, so a word added to the user dictionary in one test
// is unknown again in the next.
class Spelling : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fSpelling.loaded) << "the library and its dictionaries in the extensions folder"; }
  // The words the run stops at, each ignored.
  static std::vector<std::string> Reported(const std::string& text) {
    auto* client = new VStringSpellClient(text);
    VNLSAPISpellChecker run(client);
    // The test gives up its reference as soon as the run is made, and the run goes on using the
    // client, so it must hold a reference of its own.
    client->ReleaseRef();
    EXPECT_TRUE(run.Prepare());
    std::vector<std::string> words;
    // Ignore moves the walk past the current word; the loop ends when NextError finds no further
    // unknown word.
    while (run.NextError()) {
      words.push_back(run.CurrentWord());
      run.Ignore();
    }
    return words;
  }
  SpellingInTempFolder fSpelling;
};

TEST_F(Spelling, TheRunStopsAtEachUnknownWord) {
  EXPECT_EQ(SpellingLanguage(), 0x20000) << "English at start";
  EXPECT_EQ(OpenMainDictionaryCount(), 1) << "only the English word lists match";
  struct Case { const char* text; std::vector<std::string> reported; };
  const Case kCases[] = {
      {"The quick brown fox.", {}},
      {"The quikc brown fxo jumps.", {"quikc", "fxo"}},
      {"It's 42 well-known rules", {}},
      {"", {}},
  };
  for (const Case& c : kCases) EXPECT_EQ(Reported(c.text), c.reported) << c.text;
}

TEST_F(Spelling, ChangingIgnoringAndAddingMoveTheWalkOn) {
  std::vector<std::string> suggestions;
  GetSuggestionsList("helo", &suggestions);
  ASSERT_FALSE(suggestions.empty());
  EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), "hello"), suggestions.end());

  // This client's reference is kept until the end because the selection and the changed text are
  // read from it.
  auto* client = new VStringSpellClient("helo wrld, helo again wrld");
  VNLSAPISpellChecker run(client);
  ASSERT_TRUE(run.Prepare());
  ASSERT_TRUE(run.NextError());
  EXPECT_EQ(run.CurrentWord(), "helo");
  EXPECT_EQ(client->selectedFirst, 0);
  EXPECT_EQ(client->selectedLast, 4);
  // "hello" is one letter longer than "helo", so "wrld" moves from position 5 to 6, and the walk
  // must look for it there.
  run.ChangeAll("hello");  // a longer replacement moves the rest
  ASSERT_TRUE(run.NextError());
  EXPECT_EQ(run.CurrentWord(), "wrld");
  EXPECT_EQ(client->selectedFirst, 6);
  run.IgnoreAll();
  EXPECT_FALSE(run.NextError()) << "the second helo is replaced without stopping, the second wrld ignored";
  EXPECT_EQ(client->Text(), "hello wrld, hello again wrld");
  client->ReleaseRef();
}

TEST_F(Spelling, AWordAddedToTheUserDictionaryIsKnownAndKeptInItsFile) {
  EXPECT_EQ(Reported("Zorblax rules"), std::vector<std::string>{"Zorblax"});
  AddToUserDictionary("Zorblax");
  AddToUserDictionary("Zorblax");  // twice: closed and opened again each time
  EXPECT_NE(UserDictionaryId(), 0);
  EXPECT_TRUE(Reported("Zorblax rules").empty());
  // The file is named after the language code in decimal: 131072 is 0x20000, English.
  std::ifstream file(fSpelling / "perso131072.dic");
  std::string line;
  ASSERT_TRUE(std::getline(file, line)) << "the user dictionary's file";
  EXPECT_EQ(line, "Zorblax");
  EXPECT_FALSE(std::getline(file, line)) << "one word once";
  // Reloading within the same folder drops what is held in memory, so the word can only come from
  // the file.
  ShutDownSpelling();
  ASSERT_TRUE(LoadSpellLibrary());
  EXPECT_TRUE(Reported("Zorblax").empty()) << "read again from the file";
}

TEST_F(Spelling, TheLanguageSwitchesToSupportedCodesOnly) {
  EXPECT_FALSE(SetSpellingLanguage(0x12345));
  EXPECT_EQ(SpellingLanguage(), 0x20000) << "an unsupported code changes nothing";
  ASSERT_TRUE(SetSpellingLanguage(0x10000));
  EXPECT_EQ(OpenMainDictionaryCount(), 1) << "the French word lists";
  EXPECT_TRUE(Reported("Le chat est noir.").empty());
  // "weather" is reported because the switch closed the English lists; with both open it would be
  // known.
  EXPECT_EQ(Reported("Le weather"), std::vector<std::string>{"weather"});
  // This code is supported, so the switch succeeds although no dictionary can be opened for it.
  // Success therefore does not mean that words can be checked.
  ASSERT_TRUE(SetSpellingLanguage(0x40085));
  EXPECT_EQ(OpenMainDictionaryCount(), 0) << "no word lists of that family: nothing opened, still available";
  EXPECT_TRUE(IsSpellingAvailable());
}

}  // namespace
