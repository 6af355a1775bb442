// The document types on a real data folder: the MIME package and the desktop entry written, checked
// by the desktop's own tools where they are installed (desktop-file-validate, update-mime-database's
// glob table, xdg-mime's default application), rewritten when the program moves, and a path that
// holds quotes and dollars kept one argument.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/host/HostDocumentTypes.h"
#include "tests/TempFolder.h"

namespace {

// The extensions are upper case while the tests expect lower case globs. The third type carries
// characters that XML must escape and is not opened by the program; the fourth has a space in its
// extension and must be dropped.
const std::vector<HostDocumentType> kTypes{
    {.extension = ".Q9B", .className = "Q9.Structure", .description = "Q9 structure", .opens = true},
    {.extension = ".Q9C", .className = "Q9.Compiled", .description = "Q9 compiled structure", .opens = true},
    {.extension = ".Q9D", .className = "Q9.Data", .description = "Q9 data <file> & segments", .opens = false},
    {.extension = ".a b", .className = "Bad", .description = "left out", .opens = true},
};

// A file that cannot be opened reads as empty text, so the searches made in it fail.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The shell's own lookup answers through its exit status; what it prints is thrown away. Checks
// that need a missing tool are passed over, not failed.
bool ToolThere(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The output of a command line run through the shell with the data folder as the user's.
std::string Output(const std::string& data, const std::string& command) {
  // Both data variables point at the test's folder, so types installed on the machine do not
  // colour the answer. The error stream is joined in, so a tool's complaints count as output.
  const std::string line = "XDG_DATA_HOME='" + data + "' XDG_DATA_DIRS='" + data + "' XDG_CURRENT_DESKTOP= " +
                           "DE= " + command + " 2>&1";
  std::string out;
  if (FILE* pipe = popen(line.c_str(), "r")) {
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  // Trailing newlines are gone by now, so an answer compares directly with a bare file name.
  return out;
}

TEST(HostDocumentTypes, TheTypesBecomeAMimePackageAndADesktopEntry) {
  TempFolder data;
  ASSERT_TRUE(HostRegisterDocumentTypes("Q9Client", "/opt/q9/Q9Client", kTypes, data.Path()));
  const std::string package = ReadWhole(data / "mime/packages/q9-q9client.xml");
  // The type name is the class in lower case behind a fixed prefix: Q9.Structure gives
  // x-q9-q9.structure.
  EXPECT_NE(package.find("<mime-type type=\"application/x-q9-q9.structure\">"), std::string::npos) << package;
  EXPECT_NE(package.find("<glob pattern=\"*.q9b\"/>"), std::string::npos) << package;
  EXPECT_NE(package.find("<comment>Q9 data &lt;file&gt; &amp; segments</comment>"), std::string::npos) << package;
  EXPECT_EQ(package.find("left out"), std::string::npos) << "an extension that is no plain name is left out";
  const std::string entry = ReadWhole(data / "applications/q9-q9client.desktop");
  EXPECT_NE(entry.find("Exec=\"/opt/q9/Q9Client\" %f\n"), std::string::npos) << entry;
  // The newline right after the second type makes the match fail if Q9.Data were listed as well.
  EXPECT_NE(entry.find("MimeType=application/x-q9-q9.structure;application/x-q9-q9.compiled;\n"), std::string::npos)
      << "only the types the program opens: " << entry;
  if (ToolThere("desktop-file-validate")) {
    // The validator prints nothing for a valid entry, so empty output is the pass.
    EXPECT_EQ(Output(data.Path(), "desktop-file-validate '" + (data / "applications/q9-q9client.desktop") + "'"), "");
  }
  if (ToolThere("update-mime-database")) {
    // This table is built by update-mime-database, not by the test, so finding the glob shows that
    // registration ran the tool. A line reads weight:type:glob, and the search starts at the first
    // colon to leave the weight open.
    const std::string globs = ReadWhole(data / "mime/globs2");
    EXPECT_NE(globs.find(":application/x-q9-q9.structure:*.q9b"), std::string::npos) << globs;
  }
  // xdg-mime finds the default through the cache that update-desktop-database builds, so both
  // tools are needed.
  if (ToolThere("xdg-mime") && ToolThere("update-desktop-database")) {
    EXPECT_EQ(Output(data.Path(), "xdg-mime query default application/x-q9-q9.structure"), "q9-q9client.desktop");
  }
}

TEST(HostDocumentTypes, MovingTheProgramRewritesTheCommand) {
  TempFolder data;
  ASSERT_TRUE(HostRegisterDocumentTypes("Q9Client", "/opt/q9/Q9Client", kTypes, data.Path()));
  const auto written = std::filesystem::last_write_time(data / "applications/q9-q9client.desktop");
  ASSERT_TRUE(HostRegisterDocumentTypes("Q9Client", "/opt/q9/Q9Client", kTypes, data.Path()));
  // An unchanged time shows that the second, identical registration left the file alone.
  EXPECT_EQ(std::filesystem::last_write_time(data / "applications/q9-q9client.desktop"), written)
      << "nothing changed, nothing written";
  ASSERT_TRUE(HostRegisterDocumentTypes("Q9Client", "/home/ann/odd \"$HOME\" `x` 100%/Q9Client", kTypes, data.Path()));
  const std::string entry = ReadWhole(data / "applications/q9-q9client.desktop");
  // Escaping happens twice: the quoted argument needs a backslash before a quote, dollar or
  // backtick, and the desktop file's string rules double that backslash. The file thus holds two,
  // which the C++ literal spells as four. A percent sign is doubled because a single one starts a
  // field code such as %f.
  EXPECT_NE(entry.find("Exec=\"/home/ann/odd \\\\\"\\\\$HOME\\\\\" \\\\`x\\\\` 100%%/Q9Client\" %f\n"), std::string::npos)
      << entry;
  if (ToolThere("desktop-file-validate")) {
    EXPECT_EQ(Output(data.Path(), "desktop-file-validate '" + (data / "applications/q9-q9client.desktop") + "'"), "");
  }
}

TEST(HostDocumentTypes, AFolderThatCannotBeWrittenLeavesTheEntryAsItWas) {
  TempFolder data;
  ASSERT_TRUE(HostRegisterDocumentTypes("Q9Client", "/opt/q9/Q9Client", kTypes, data.Path()));
  const std::string before = ReadWhole(data / "applications/q9-q9client.desktop");
  // Without write permission on the folder, no file can be created in it or renamed into place.
  std::filesystem::permissions(data / "applications", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const bool written = HostRegisterDocumentTypes("Q9Client", "/srv/q9/Q9Client", kTypes, data.Path());
  // Given back before the skip and the checks, so the folder is writable again however the test
  // ends.
  std::filesystem::permissions(data / "applications", std::filesystem::perms::owner_all);
  if (geteuid() == 0) GTEST_SKIP() << "the superuser writes anywhere";
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadWhole(data / "applications/q9-q9client.desktop"), before) << "the old entry, whole";
  EXPECT_FALSE(std::filesystem::exists(data / "applications/q9-q9client.desktop.new"));
}

TEST(HostDocumentTypes, MimeTypesAreNamedFromTheClass) {
  struct Case {
    const char* className;
    const char* type;
  } const kCases[] = {{"Q9.Structure", "application/x-q9-q9.structure"}, {"A b/c", "application/x-q9-a-b-c"}};
  // Capitals become small, the space and the slash become hyphens, and the dot stays.
  for (const Case& c : kCases) EXPECT_EQ(HostDocumentMimeType(c.className), c.type) << c.className;
}

}  // namespace
