// The syntax file of the extensions folder: made from its list when missing, and made again when
// the list is newer (a program given new commands), never when it is not. Each opening runs in a
// process of its own, as each program start does.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/shell/CommandSyntaxFile.h"
#include "language/core/SyntaxListAnalyser.h"
#include "tests/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Whether a program starting with the folder as its own has the commands' syntax.
bool StartFindsTheSyntax(const std::string& program) {
  const pid_t child = fork();
  if (child == 0) {
    setenv("Q9_APPLICATION_FOLDER", program.c_str(), 1);
    _exit(EnsureCommandSyntax() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CommandSyntaxFile, IsMadeAgainWhenItsListIsNewerAndOnlyThen) {
  TempFolder program;
  const fs::path extensions = program / "Q9 Extensions";
  fs::create_directories(extensions);
  std::ofstream(extensions / kSyntaxListName) << "SUM: Y\nMEAN VALUE: Y\nMAXIMUM: Y\n";
  ASSERT_TRUE(StartFindsTheSyntax(program.Path()));
  const fs::path file = extensions / kSyntaxFileName;
  const std::string first = Contents(file);
  ASSERT_FALSE(first.empty());
  const auto made = fs::last_write_time(file);

  ASSERT_TRUE(StartFindsTheSyntax(program.Path()));
  EXPECT_EQ(fs::last_write_time(file), made) << "an up-to-date file is left alone";

  std::ofstream(extensions / kSyntaxListName, std::ios::app) << "SEND SOMETHING: a;{L}\n";
  fs::last_write_time(extensions / kSyntaxListName, made + std::chrono::seconds(2));
  ASSERT_TRUE(StartFindsTheSyntax(program.Path()));
  EXPECT_NE(Contents(file), first) << "the new command is in the file made again";
}

}  // namespace
