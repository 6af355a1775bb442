// Files of the web folder named by request paths and by methods, on a real folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "services/web/WebPaths.h"
#include "tests/TempFolder.h"

namespace {

// The web folder lies inside the temporary folder, so secret.txt really exists one level above it.
// The paths with ".." therefore have a file to reach, and false means refused, not missing.
TEST(WebFolderFiles, OnlyFilesInsideTheFolderExist) {
  TempFolder outside;
  std::ofstream(outside / "secret.txt") << "secret";
  const std::string web = outside / "web";
  std::filesystem::create_directories(web + "/pages");
  std::ofstream(web + "/pages/a.html") << "a";
  std::ofstream(web + "/.hidden") << "h";
  // The two links differ in where they lead: out.txt points at the file above the web folder and
  // does not count as existing, while in.html points at pages/a.html inside it and does.
  std::filesystem::create_symlink(outside / "secret.txt", web + "/out.txt");
  std::filesystem::create_symlink("pages/a.html", web + "/in.html");
  struct Case {
    const char* path;
    bool exists;
  } cases[] = {
      {"/pages/a.html", true},  {"/in.html", true},          {"/pages", false},     {"/out.txt", false},
      {"/../secret.txt", false}, {"/pages/../../secret.txt", false}, {"/.hidden", false}, {"/Pages/a.html", false},
      {"/pages/a.html\\", false}, {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(FileExistsInWebFolder(web, c.path), c.exists) << c.path;
  EXPECT_FALSE(FileExistsInWebFolder("", "/pages/a.html")) << "no web folder, no file";
}

// A leading slash means the root, so "/a.html" with folder "pages" gives "a.html". Without the
// slash the folder is put in front, giving "pages/a.html", and an empty folder adds no slash. The
// result has no leading slash.
TEST(WebFolderFiles, AMethodsNameIsTakenFromTheRootOrItsFolder) {
  struct Case {
    const char* name;
    const char* folder;
    const char* path;
  } cases[] = {
      {"/a.html", "pages", "a.html"}, {"a.html", "pages", "pages/a.html"}, {"a.html", "", "a.html"},
      {"/x/y.gif", "", "x/y.gif"},
  };
  for (const Case& c : cases) EXPECT_EQ(MakeRelativeWebPath(c.name, c.folder), c.path) << c.name;
}

}  // namespace
