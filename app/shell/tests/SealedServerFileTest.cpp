/*
 * Checks how the select name and the address are read from an XML file in the extensions folder,
 * and that its content is kept after the first read. The fixture points Q9_APPLICATION_FOLDER at a
 * temporary folder, so each test writes its own file there. Because the content is kept between
 * calls, ForgetSealedServerFile has to follow a change to the file before the readers see it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/shell/SealedServerFile.h"
#include "tests/TempFolder.h"

namespace {

// The program's folder moved to a temporary one for the test, with its extensions folder.
class SealedServerFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* saved = std::getenv("Q9_APPLICATION_FOLDER");
    // An unset variable is saved as an empty string, which TearDown takes as the sign to unset it
    // again.
    savedFolder = saved ? saved : "";
    setenv("Q9_APPLICATION_FOLDER", program.Path().c_str(), 1);
    std::filesystem::create_directories(program / "Q9 Extensions");
  }
  void TearDown() override {
    if (savedFolder.empty()) unsetenv("Q9_APPLICATION_FOLDER");
    else setenv("Q9_APPLICATION_FOLDER", savedFolder.c_str(), 1);
  }
  void Write(const std::string& text) {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the kept content is forgotten.
    std::ofstream(program / ("Q9 Extensions/" + std::string(kSealedServerFileName))) << text;
    ForgetSealedServerFile();
  }
  TempFolder program;
  std::string savedFolder;
};

TEST_F(SealedServerFile, TheNameToSelectAndTheAddressAreReadBelowTheDocumentElement) {
  struct Case {
    const char* what;
    std::string text;  // empty: no file
    int16_t opened;
    int16_t nameRead;
    std::string name;
    int16_t addressRead;
    std::string address;
  };
  // Longer than the 255 characters a name may have, so the last 45 must be cut.
  const std::string longName(300, 'n');
  const Case cases[] = {
      {"no file", "", kSealedServerMissing, kSealedServerMissing, "", kSealedServerMissing, ""},
      {"both keys",
       "<Core><Network><SelectName>Accounts</SelectName></Network>"
       "<Connection><IPAdress>10.0.0.5,19813</IPAdress></Connection></Core>",
       0, 0, "Accounts", 0, "10.0.0.5,19813"},
      {"only the address", "<Core><Connection><IPAdress>host:7</IPAdress></Connection></Core>", 0,
       kSealedServerKeyAbsent, "", 0, "host:7"},
      {"the key's first name as the document element", "<Network><SelectName>Sales</SelectName></Network>", 0, 0,
       "Sales", kSealedServerKeyAbsent, ""},
      {"a name cut to 255 characters", "<Core><Network><SelectName>" + longName + "</SelectName></Network></Core>", 0,
       0, longName.substr(0, 255), kSealedServerKeyAbsent, ""},
      {"a file that does not parse", "<Core><Network>", kSealedServerMissing, kSealedServerMissing, "",
       kSealedServerMissing, ""},
  };
  for (const Case& c : cases) {
    // Both the file and the kept content go before each case; otherwise the row without a file
    // would be answered from the one before.
    std::filesystem::remove(program / ("Q9 Extensions/" + std::string(kSealedServerFileName)));
    ForgetSealedServerFile();
    if (!c.text.empty()) Write(c.text);
    EXPECT_EQ(OpenSealedServerFile(), c.opened) << c.what;
    // Starting from "x" shows that a reader empties the string when it finds no value, and does
    // not just leave it alone.
    std::string name = "x", address = "x";
    EXPECT_EQ(GetSealedServerSelectName(&name), c.nameRead) << c.what;
    EXPECT_EQ(name, c.name) << c.what;
    EXPECT_EQ(GetSealedServerAddress(&address), c.addressRead) << c.what;
    EXPECT_EQ(address, c.address) << c.what;
  }
}

TEST_F(SealedServerFile, TheFileIsReadOnceAndKept) {
  Write("<Core><Network><SelectName>First</SelectName></Network></Core>");
  std::string name;
  ASSERT_EQ(GetSealedServerSelectName(&name), 0);
  // Written directly and not through Write, which would forget the kept content and so hide what
  // is tested here.
  std::ofstream(program / ("Q9 Extensions/" + std::string(kSealedServerFileName)))
      << "<Core><Network><SelectName>Second</SelectName></Network></Core>";
  ASSERT_EQ(GetSealedServerSelectName(&name), 0);
  EXPECT_EQ(name, "First") << "kept as first read";
  ForgetSealedServerFile();
  ASSERT_EQ(GetSealedServerSelectName(&name), 0);
  EXPECT_EQ(name, "Second");
}

}  // namespace
