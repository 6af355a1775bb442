// Folder archives of real trees: names that differ only by case, dot-named files and folders, links
// planted in the destination, a restore that fails part-way, and files of more than 2 GB.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "toolbox/streams/tests/FolderArchiveFixture.h"

namespace {

using FolderArchiveTree = FolderArchiveFixture;

const Settings kPlain = {kArchiveNoCompression, 0, 0, 0};

// What a tree holds that is no regular file: its links, as "name -> target".
std::vector<std::string> LinksIn(const std::string& root) {
  std::vector<std::string> links;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.is_symlink()) {
      links.push_back(entry.path().lexically_relative(root).string() + " -> " +
                      std::filesystem::read_symlink(entry.path()).string());
    }
  }
  return links;
}

// The names a restore leaves behind under passing names.
std::vector<std::string> PassingNames(const std::string& root) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(".q9restore", 0) == 0) names.push_back(name);
  }
  return names;
}

TEST_F(FolderArchiveTree, NamesOfEveryCaseAndDotNamedItemsRoundTrip) {
  const Tree tree = {{"readme.txt", "lower"},
                     {"README.txt", "upper"},
                     {"ReadMe.TXT", "mixed"},
                     {".htaccess", "deny from all"},
                     {".config/settings.ini", "[a]\nb=1\n"},
                     {".config/.hidden/deep", TextLike(5000, 7)},
                     {"docs/guide.md", "lower docs"},
                     {"Docs/guide.md", "upper docs"},
                     {"docs/sub/notes.txt", TextLike(3000, 8)}};
  MakeTree("src/site", tree);
  for (const Settings& s : {kPlain, Settings{2, 4, 3, 0}}) {
    const std::string out = "out" + std::to_string(s.compression);
    ASSERT_EQ(WriteFolder("src/site", out + ".Q9BK", s), 0);
    EXPECT_EQ(Restore(out + ".Q9BK", out), 0);
    EXPECT_EQ(ReadTree(out + "/site"), tree) << "compression " << s.compression;
    EXPECT_EQ(PassingNames(Path(out)), std::vector<std::string>{});
  }
  // A restore over a tree already there replaces each file of exactly its name.
  MakeTree("again/site", {{"readme.txt", "old"}, {"README.TXT", "another case, kept"}});
  EXPECT_EQ(Restore("out0.Q9BK", "again"), 0);
  Tree expected = tree;
  expected["README.TXT"] = "another case, kept";
  EXPECT_EQ(ReadTree("again/site"), expected);
}

// The restored path is walked from the destination without following links: a link planted on
// the way refuses its entry, whatever it leads to, and a link standing under a file's own name is
// replaced by the file, never written through.
TEST_F(FolderArchiveTree, ALinkPlantedInTheDestinationLeadsNothingOutside) {
  MakeTree("src/tree", {{"ok.txt", "ok"}, {"sub/x.txt", "into the link"}, {"y.txt", "over the link"}});
  ASSERT_EQ(WriteFolder("src/tree", "links.Q9BK", kPlain), 0);
  MakeTree("outside", {{"target.txt", "untouched"}});
  std::filesystem::create_directories(Path("dest/tree"));
  ASSERT_EQ(symlink(Path("outside").c_str(), Path("dest/tree/sub").c_str()), 0);
  ASSERT_EQ(symlink(Path("outside/target.txt").c_str(), Path("dest/tree/y.txt").c_str()), 0);

  VFileFolderUnStream reader;
  EXPECT_EQ(Restore("links.Q9BK", "dest", &reader), kStreamDamaged);
  EXPECT_EQ(ReadTree("outside"), (Tree{{"target.txt", "untouched"}})) << "nothing written outside";
  EXPECT_EQ(ReadFile("dest/tree/ok.txt"), "ok");
  EXPECT_FALSE(std::filesystem::is_symlink(Path("dest/tree/y.txt")));
  EXPECT_EQ(ReadFile("dest/tree/y.txt"), "over the link");
  EXPECT_EQ(LinksIn(Path("dest")), std::vector<std::string>{"tree/sub -> " + Path("outside")});
  EXPECT_EQ(reader.GetErrorStack().GetCount(), 1) << "one record for the refused entry";
}

// A restore that fails in the middle of a file (here a size limit, as a full disk would) leaves
// the file of that name as it was, no part written under a passing name, and the files restored
// before in place.
TEST_F(FolderArchiveTree, AFailedRestoreLeavesNoTruncatedFile) {
  MakeTree("src", {{"a.txt", "first"}, {"big.bin", Noise(400000, 9)}});
  {
    VFileFolderStream writer;
    ASSERT_EQ(writer.SetArchiveFile(Text(Path("big.Q9BK"))), 0);
    writer.SetCompression(kArchiveNoCompression);
    ASSERT_EQ(writer.AddPath(Text(Path("src/a.txt"))), 0);
    ASSERT_EQ(writer.AddPath(Text(Path("src/big.bin"))), 0);
    ASSERT_EQ(writer.Write(), 0);
  }
  MakeTree("dest", {{"big.bin", "the old big file"}});

  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit limit = saved;
  limit.rlim_cur = 100000;
  auto previous = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &limit);
  VFileFolderUnStream reader;
  const int16_t restored = Restore("big.Q9BK", "dest", &reader);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);

  EXPECT_EQ(restored, kFileSystemError);
  EXPECT_EQ(ReadTree("dest"), (Tree{{"a.txt", "first"}, {"big.bin", "the old big file"}}));
  EXPECT_EQ(PassingNames(Path("dest")), std::vector<std::string>{});
  ASSERT_GE(reader.GetErrorStack().GetCount(), 1);
  EXPECT_EQ(Utf8(reader.GetErrorStack().GetLast()->GetPath()), Path("dest/big.bin"));
  EXPECT_EQ(reader.GetErrorStack().GetLast()->GetSystemCode(), EFBIG);
}

// The catalog's sizes are unsigned 32-bit: a file of 2 to 4 GB (sparse here, with a few bytes set
// past the 2 GB mark) is carried, in segments that each stay below 2 GB, and a larger one refused.
TEST_F(FolderArchiveTree, AFileOf2To4GBRoundTripsAndALargerOneIsRefused) {
  constexpr int64_t kSize = 2'200'000'000;
  // The archive and the restored copy take the file's size each on disk.
  if (std::filesystem::space(Path("")).available < uint64_t(2 * kSize + 500'000'000))
    GTEST_SKIP() << "needs 4.9 GB free where the test's folder lies";
  const std::pair<int64_t, char> kMarks[] = {{0, 'a'}, {int64_t(INT32_MAX) + 5, 'b'}, {kSize - 1, 'c'}};
  MakeTree("src", {{"huge.bin", ""}, {"larger.bin", ""}});
  {
    std::fstream out(Path("src/huge.bin"), std::ios::in | std::ios::out | std::ios::binary);
    for (const auto& [at, byte] : kMarks) out.seekp(at).put(byte);
  }
  ASSERT_EQ(std::filesystem::file_size(Path("src/huge.bin")), uint64_t(kSize));
  std::filesystem::resize_file(Path("src/larger.bin"), 4'300'000'000);

  {
    VFileFolderStream writer;
    ASSERT_EQ(writer.SetArchiveFile(Text(Path("huge.Q9BK"))), 0);
    ASSERT_EQ(writer.AddPath(Text(Path("src/huge.bin"))), 0);
    ASSERT_EQ(writer.Write(), 0);
  }
  VFileFolderUnStream reader;
  ASSERT_EQ(Restore("huge.part001.Q9BK", "out", &reader), 0) << "two segments of at most 2 GB";
  EXPECT_EQ(uint32_t(reader.GetDataSizes().GetLong(1)), uint32_t(kSize));
  ASSERT_EQ(std::filesystem::file_size(Path("out/huge.bin")), uint64_t(kSize));
  std::ifstream in(Path("out/huge.bin"), std::ios::binary);
  for (const auto& [at, byte] : kMarks) EXPECT_EQ(in.seekg(at).get(), byte) << "at " << at;

  VFileFolderStream larger;
  ASSERT_EQ(larger.SetArchiveFile(Text(Path("larger.Q9BK"))), 0);
  ASSERT_EQ(larger.AddPath(Text(Path("src/larger.bin"))), 0);
  EXPECT_EQ(larger.Write(), kStreamRefused);
  ASSERT_GE(larger.GetErrorStack().GetCount(), 1);
  EXPECT_EQ(Utf8(larger.GetErrorStack().GetLast()->GetPath()), Path("src/larger.bin"));
}

}  // namespace
