/*
 * Writes folder archives in a temporary folder, reads them back and compares the restored files,
 * names and error codes with what went in. Archives come from VFileFolderStream, or from
 * CraftArchive where a test needs a layout or names of its own, and go through
 * VFileFolderUnStream. A restore with an empty destination only checks the archive, so many tests
 * run the same archive both ways. The progress callbacks are free functions that share state with
 * their tests through globals, which a test has to set before the run they steer.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "toolbox/streams/tests/FolderArchiveFixture.h"
#include "toolbox/streams/UnitTexts.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/streams/VFolder.h"

namespace {

std::string Describe(const Settings& s) {
  return "compression " + std::to_string(s.compression) + " redundancy " + std::to_string(s.redundancy) +
         " interlacing " + std::to_string(s.interlacing) + " segments " + std::to_string(s.segmentSize);
}

// Elements of a VArrayString count from 1, while the vector returned counts from 0: element 1 is
// found at [0].
std::vector<std::string> Strings(const VArrayString& array) {
  std::vector<std::string> strings;
  for (int32_t n = 1; n <= array.GetCount(); ++n) strings.push_back(NativePathOf(*array.GetElementString(n)));
  return strings;
}

class FolderArchiveTest : public FolderArchiveFixture {
 protected:
  // Changes one byte and keeps the file's length. XOR with a value other than zero always alters
  // the byte, so the damage is certain whatever stood there. A failed ASSERT_LT leaves only this
  // helper, not the test that called it.
  void Flip(const std::string& name, size_t at) const {
    std::string bytes = ReadFile(name);
    ASSERT_LT(at, bytes.size());
    bytes[at] = char(bytes[at] ^ 0x5A);
    WriteFile(name, bytes);
  }
};

TEST_F(FolderArchiveTest, AFolderTreeRoundTripsThroughEveryChainOfLayers) {
  MakeTree("src/tree", SampleTree());
  // The columns are compression, redundancy, interlacing and segment size. The first rows use no
  // layer or a single one, and the later ones combine them, with and without segments.
  const Settings cases[] = {
      {0, 0, 0, 0},     {1, 0, 0, 0},     {2, 0, 0, 0},         {0, 4, 0, 0},     {0, 0, 3, 0},
      {2, 8, 4, 0},     {1, 4, 3, 65536}, {0, 0, 0, 20000},     {2, 4, 3, 30000},
  };
  int run = 0;
  for (const Settings& s : cases) {
    const std::string archive = "out" + std::to_string(run) + "/backup.Q9BK";
    const std::string destination = "restored" + std::to_string(run++);
    ASSERT_EQ(WriteFolder("src/tree", archive, s), 0) << Describe(s);
    // With a segment size the first file carries a part number before the extension. Dropping the
    // 5 characters of ".Q9BK" turns "out7/backup.Q9BK" into "out7/backup.part001.Q9BK", which is
    // the name a restore is given.
    const std::string first = s.segmentSize ? archive.substr(0, archive.size() - 5) + ".part001.Q9BK" : archive;
    ASSERT_TRUE(std::filesystem::exists(Path(first))) << Describe(s);
    EXPECT_EQ(Restore(first, destination), 0) << Describe(s);
    // The added folder's own name is part of each entry, so the files come back under "tree" and
    // not directly in the destination.
    EXPECT_EQ(ReadTree(destination + "/tree"), SampleTree()) << Describe(s);
    EXPECT_EQ(Restore(first, ""), 0) << Describe(s) << ": checking";
  }
}

// The sample tree holds 261000 bytes and is stored uncompressed, so segments of 100000 bytes give
// at least three files; the first two are looked for by name. The base name keeps its folders and
// loses both extension and part number.
TEST_F(FolderArchiveTest, SegmentsAreWrittenBesideTheArchiveAndItsBaseNameIsKept) {
  MakeTree("src/tree", SampleTree());
  VFileFolderStream writer;
  ASSERT_EQ(writer.SetArchiveFile(Text(Path("new/folder/b.Q9BK"))), 0) << "the folders are made";
  writer.SetSegmentSize(100000);
  writer.SetCompression(kArchiveNoCompression);
  ASSERT_EQ(writer.AddFolder(Text(Path("src/tree"))), 0);
  ASSERT_EQ(writer.Write(), 0);
  VText base;
  writer.GetArchiveBaseName(base);
  EXPECT_EQ(Utf8(base), Path("new/folder/b"));
  EXPECT_TRUE(std::filesystem::exists(Path("new/folder/b.part001.Q9BK")));
  EXPECT_TRUE(std::filesystem::exists(Path("new/folder/b.part002.Q9BK")));
  EXPECT_LE(std::filesystem::file_size(Path("new/folder/b.part001.Q9BK")), 100000u);
}

// Both runs differ in redundancy alone; compression and interlacing stay the same. The same kind
// of damage must therefore be repaired with a redundancy of 4 and reported with 0, and a check
// must give the same answer as a restore.
TEST_F(FolderArchiveTest, ADamagedBlockIsRepairedWithRedundancyAndReportedWithout) {
  MakeTree("src/tree", SampleTree());
  for (int32_t redundancy : {4, 0}) {
    const std::string archive = "r" + std::to_string(redundancy) + ".Q9BK";
    ASSERT_EQ(WriteFolder("src/tree", archive, {2, redundancy, 3, 0}), 0);
    Flip(archive, std::filesystem::file_size(Path(archive)) / 2);  // inside the data part
    const std::string destination = "d" + std::to_string(redundancy);
    VFileFolderUnStream checker;
    const int16_t checked = Restore(archive, "", &checker);
    const int16_t restored = Restore(archive, destination);
    if (redundancy) {
      EXPECT_EQ(checked, 0) << "repaired while checking";
      EXPECT_EQ(restored, 0);
      EXPECT_EQ(ReadTree(destination + "/tree"), SampleTree());
    } else {
      EXPECT_EQ(checked, kStreamDamaged) << "a check reads every byte";
      EXPECT_EQ(restored, kStreamDamaged);
    }
  }
}

// A damaged catalog is the catalog read's own failure, not a list of empty entries.
TEST_F(FolderArchiveTest, ADamagedOrShortCatalogIsReported) {
  MakeTree("src/tree", SampleTree());
  ASSERT_EQ(WriteFolder("src/tree", "damaged.Q9BK", {0, 0, 0, 0}), 0);
  // Taken before the flip, so the shortened archive below fails for its length alone and not for
  // the damaged byte.
  const std::string intact = ReadFile("damaged.Q9BK");
  Flip("damaged.Q9BK", 12 + 48 + 30);  // in the catalog's first block
  // ReadCatalog and Restore are called apart here, where ReadAll would run the whole read, to see
  // which of the two steps reports which error.
  VFileFolderUnStream reader;
  ASSERT_EQ(reader.SetArchivePath(Text(Path("damaged.Q9BK"))), 0);
  EXPECT_EQ(reader.ReadCatalog(), kStreamDamaged);
  EXPECT_EQ(reader.Restore(), kStreamNotOpen) << "nothing to restore without a catalog";

  // Keeps the first 100 bytes only, so the file ends inside the catalog.
  WriteFile("short.Q9BK", intact.substr(0, 12 + 48 + 40));
  EXPECT_EQ(Restore("short.Q9BK", "out"), kStreamNoData) << "the rest is in a segment that is missing";
  EXPECT_EQ(Restore("missing.Q9BK", "out"), kStreamNoData);
}

TEST_F(FolderArchiveTest, ABigEndianCatalogIsReadAndAWrongMagicRefused) {
  const std::vector<CraftedEntry> entries = {{u"./mac/readme", "from the other order", ""},
                                             {u"./mac/icon", "data part", "resource part"}};
  CraftArchive("mac.Q9BK", entries, true);
  EXPECT_EQ(Restore("mac.Q9BK", "out"), 0);
  // An entry with a resource part becomes two files: the data under its own name and the resources
  // under that name with ".rsr" added.
  EXPECT_EQ(ReadTree("out"), (Tree{{"mac/readme", "from the other order"},
                                   {"mac/icon", "data part"},
                                   {"mac/icon.rsr", "resource part"}}));
  CraftArchive("wrong.Q9BK", entries, false, int32_t(TbFourCC("VFFX")));
  VFileFolderUnStream reader;
  ASSERT_EQ(reader.SetArchivePath(Text(Path("wrong.Q9BK"))), 0);
  EXPECT_EQ(reader.ReadCatalog(), kStreamDamaged);
  EXPECT_EQ(reader.GetRawNames().GetCount(), 0) << "no entry is read after a wrong magic";
}

// The tag "::StructFile::" marks the entry and is no part of the file name on disk. Here the
// resource part replaces the extension, Base.4DB giving Base.RSR, where an ordinary entry would
// get ".rsr" added. GetTaggedNames still answers the destination path with the tag.
TEST_F(FolderArchiveTest, TheStructureFileLosesItsTagAndItsResourcePartTakesRSR) {
  CraftArchive("tagged.Q9BK", {{u"./Base.4DB::StructFile::", "structure", "resources"}}, false);
  VFileFolderUnStream reader;
  EXPECT_EQ(Restore("tagged.Q9BK", "out", &reader), 0);
  EXPECT_EQ(ReadTree("out"), (Tree{{"Base.4DB", "structure"}, {"Base.RSR", "resources"}}));
  EXPECT_EQ(Strings(reader.GetTaggedNames()), std::vector<std::string>{Path("out/Base.4DB::StructFile::")});

  // The other direction: a tag handed to AddFile is stored in the entry's name, and the reader
  // takes it off again for the destination path.
  WriteFile("Base.4DB", "live structure");
  VFileFolderStream writer;
  ASSERT_EQ(writer.SetArchiveFile(Text(Path("written.Q9BK"))), 0);
  VText tag;
  tag.FromCString("StructFile", kCharSetAnsi);
  ASSERT_EQ(writer.AddFile(new VFile(Text(Path("Base.4DB")), 0, 0, kFileKeepsExtension), nullptr, tag), 0);
  ASSERT_EQ(writer.Write(), 0);
  VFileFolderUnStream checker;
  EXPECT_EQ(Restore("written.Q9BK", "", &checker), 0);
  EXPECT_EQ(Strings(checker.GetRawNames()), std::vector<std::string>{"Base.4DB::StructFile::"});
  EXPECT_EQ(Strings(checker.GetDestinationPaths()), std::vector<std::string>{"Base.4DB"});
  // "live structure" is 14 bytes long.
  EXPECT_EQ(checker.GetDataSizes().GetLong(1), 14);
}

// Names that would put a file outside the destination folder are refused; the others are restored.
TEST_F(FolderArchiveTest, RestoredPathsStayInsideTheDestination) {
  // Five of the seven names are refused: two that climb with "..", one absolute, one climbing with
  // a backslash, and one with an empty part. The two good entries stand behind refused ones, so
  // the reader has to get past the refused data in the stream to reach theirs.
  const std::vector<CraftedEntry> entries = {
      {u"./../escaped.txt", "up", ""},         {u"/tmp/q9-absolute-escape.txt", "absolute", ""},
      {u"./a/../../escaped2.txt", "inside", ""}, {u"..\\escaped3.txt", "windows", ""},
      {u"./ok/kept.txt", "kept", ""},          {u"./sub//x.txt", "empty part", ""},
      {u"plain.txt", "bare name", ""},
  };
  CraftArchive("evil.Q9BK", entries, false);
  VFileFolderUnStream reader;
  EXPECT_EQ(Restore("evil.Q9BK", "jail/inside", &reader), kStreamDamaged);
  // Read from one folder above the destination, so that a file such as escaped2.txt, which would
  // land in "jail" itself, would show up in the comparison.
  EXPECT_EQ(ReadTree("jail"), (Tree{{"inside/ok/kept.txt", "kept"}, {"inside/plain.txt", "bare name"}}));
  EXPECT_FALSE(std::filesystem::exists(Path("escaped.txt")));
  EXPECT_FALSE(std::filesystem::exists(Path("escaped3.txt")));
  EXPECT_FALSE(std::filesystem::exists("/tmp/q9-absolute-escape.txt"));
  EXPECT_EQ(reader.GetErrorStack().GetCount(), 5) << "one record per refused entry";
  EXPECT_EQ(Strings(reader.GetDestinationPaths())[0], "") << "a refused entry has no destination";
}

TEST_F(FolderArchiveTest, AnEmptyArchiveIsValidAndACheckWritesNothing) {
  CraftArchive("empty.Q9BK", {}, false);
  EXPECT_EQ(Restore("empty.Q9BK", "out"), 0);
  // ReadTree gives an empty map for a folder that does not exist, so this holds whether or not
  // "out" was made.
  EXPECT_EQ(ReadTree("out"), Tree{});

  MakeTree("src/tree", SampleTree());
  ASSERT_EQ(WriteFolder("src/tree", "full.Q9BK", {1, 0, 0, 0}), 0);
  // Covers the whole test folder, the archive included, so a file written anywhere in it by the
  // check would be noticed.
  const auto before = ReadTree("");
  VFileFolderUnStream checker;
  EXPECT_EQ(Restore("full.Q9BK", "", &checker), 0);
  EXPECT_EQ(ReadTree(""), before) << "checking writes no file";
  EXPECT_EQ(checker.GetDataSizes().GetCount(), 5);
}

// A catalog of a whole number of compressed blocks is followed by an empty block, which other
// writers leave behind it; the data part that comes next restores and checks all the same.
TEST_F(FolderArchiveTest, AnEmptyBlockBehindAWholeBlockCatalogIsSteppedOver) {
  const std::vector<CraftedEntry> entries = {{u"./a.txt", TextLike(40000, 5), ""}, {u"./b/c.bin", Noise(3000, 6), ""}};
  const Tree expected = {{"a.txt", entries[0].data}, {"b/c.bin", entries[1].data}};
  // The catalog proper takes 105 bytes: 21 for the header, 26 + 2 * 7 for "./a.txt" and 26 + 2 * 9
  // for "./b/c.bin". CraftArchive adds 32663 zeros to reach the 32768 of each row.
  const struct {
    // The method is counted as ArchiveDataChain does, where 0 compresses; in Settings, 0 stands
    // for no compression. The two numberings must not be mixed.
    CraftedLayout layout;
    const char* what;
  } cases[] = {
      {{32768, ArchiveDataChain::kNoCompression, 0, 0}, "no layers"},
      {{32768, 0, 0, 0}, "compressed"},
      {{32768, 1, 0, 0}, "compressed fast"},
      {{32768, ArchiveDataChain::kNoCompression, 2, 0}, "redundancy"},
      {{32768, ArchiveDataChain::kNoCompression, 0, 1}, "interlacing"},
      {{32768, 0, 3, 2}, "every layer"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string archive = "whole" + std::to_string(++n) + ".Q9BK";
    const std::string out = "out" + std::to_string(n);
    CraftArchive(archive, entries, false, int32_t(TbFourCC("VFFS")), c.layout);
    EXPECT_EQ(Restore(archive, out), 0) << c.what;
    // Compared as a plain truth value, so a failure does not print the 43000 bytes of contents.
    EXPECT_TRUE(ReadTree(out) == expected) << c.what << ": the restored files differ";
    EXPECT_EQ(Restore(archive, ""), 0) << c.what << ": checked";
  }
}

// An added folder gives names that start with its own name, a single path gives only its last
// component, and a base folder gives the path below it: "mydata/deep/g.txt" becomes "deep/g.txt".
TEST_F(FolderArchiveTest, NamesComeFromTheBaseFolderTheRootOrTheLastComponent) {
  MakeTree("mydata", {{"f.txt", "f"}, {"deep/g.txt", "g"}});
  WriteFile("loose.txt", "loose");
  VFileFolderStream writer;
  ASSERT_EQ(writer.SetArchiveFile(Text(Path("names.Q9BK"))), 0);
  ASSERT_EQ(writer.AddFolder(Text(Path("mydata"))), 0);
  ASSERT_EQ(writer.AddPath(Text(Path("loose.txt"))), 0);
  // A path or folder that cannot be found is reported at once and adds no entry; the writer stays
  // usable and the Write below succeeds.
  EXPECT_EQ(writer.AddPath(Text(Path("absent.txt"))), kStreamNoData);
  EXPECT_EQ(writer.AddFolder(Text(Path("nothing-here"))), kStreamNoData);
  ASSERT_EQ(writer.Write(), 0);
  VFileFolderUnStream reader;
  EXPECT_EQ(Restore("names.Q9BK", "", &reader), 0);
  std::vector<std::string> names = Strings(reader.GetRawNames());
  // A folder's listing has no fixed order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"loose.txt", "mydata/deep/g.txt", "mydata/f.txt"}));

  VFileFolderStream based;
  ASSERT_EQ(based.SetArchiveFile(Text(Path("based.Q9BK"))), 0);
  based.SetBaseFolder(Text(Path("mydata/")));
  ASSERT_EQ(based.AddPath(Text(Path("mydata/deep/g.txt"))), 0);
  ASSERT_EQ(based.Write(), 0);
  VFileFolderUnStream basedReader;
  EXPECT_EQ(Restore("based.Q9BK", "", &basedReader), 0);
  EXPECT_EQ(Strings(basedReader.GetRawNames()), std::vector<std::string>{"deep/g.txt"});

  VText path = Text("/a/b/c.txt");
  // Works in place: everything up to the last separator becomes "./", and a name without a folder
  // is left as it is.
  VFileFolderStream::MakeRelativeName(path);
  EXPECT_EQ(Utf8(path), "./c.txt");
  path = Text("alone.txt");
  VFileFolderStream::MakeRelativeName(path);
  EXPECT_EQ(Utf8(path), "alone.txt");
}

TEST_F(FolderArchiveTest, AddingAFolderSkipsDSStoreFilesAtEveryLevel) {
  // "c.DS_Store.d/d.txt" is skipped too, although neither part ends in ".DS_Store": the text
  // counts in the middle of a folder's name as well.
  MakeTree("tree", {{"keep.txt", "k"}, {"a.DS_Store", "x"}, {"sub/b.DS_Store", "x"}, {"c.DS_Store.d/d.txt", "x"}});
  VFileFolderStream writer;
  ASSERT_EQ(writer.SetArchiveFile(Text(Path("ds.Q9BK"))), 0);
  ASSERT_EQ(writer.AddFolder(Text(Path("tree"))), 0);
  ASSERT_EQ(writer.Write(), 0);
  EXPECT_EQ(Restore("ds.Q9BK", "out"), 0);
  EXPECT_EQ(ReadTree("out"), (Tree{{"tree/keep.txt", "k"}}));
}

TEST_F(FolderArchiveTest, AFolderTreeIsListedOnceThroughALinkBackUp) {
  MakeTree("tree", {{"a.txt", "a"}, {"sub/b.txt", "b"}});
  // Two links: "up" leads from sub back to the tree being walked, and "side" is a second way into
  // sub.
  ASSERT_EQ(symlink("..", Path("tree/sub/up").c_str()), 0);
  ASSERT_EQ(symlink(Path("tree/sub").c_str(), Path("tree/side").c_str()), 0);
  std::unique_ptr<VArrayString> list(VFolder::GetFileTree(true, Text(Path("tree/"))));
  ASSERT_TRUE(list);
  // Three items in tree (a.txt, sub, side), two in sub (b.txt, up) and the same two again through
  // side make 7. SetUp has set the counter to 0.
  EXPECT_EQ(gSchedulerTurns, 7) << "a turn after every item of every folder walked";
  std::vector<std::string> paths = Strings(*list);
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{Path("tree/a.txt"), Path("tree/side/b.txt"), Path("tree/sub/b.txt")}))
      << "a linked folder is listed, a link to a folder being walked is not entered";
  // Without subfolders only the files lying directly in the folder are listed.
  std::unique_ptr<VArrayString> flat(VFolder::GetFileTree(false, Text(Path("tree"))));
  EXPECT_EQ(Strings(*flat), std::vector<std::string>{Path("tree/a.txt")});
}

// Path of the file that the next call in phase 1 cuts short; the callback empties it, so the cut
// happens once.
std::string gShrinking;
// The phase in which the callback asks to cancel; -1 matches none of the phases used here.
int gCancelAtPhase = -1;

void ShrinkTheSecondFile(int32_t phase, uint32_t, uint32_t, uint32_t, uint32_t, uint8_t* cancel) {
  if (phase == 1 && !gShrinking.empty()) {
    // Leaves 10 of the 5000 bytes the file had when it was added, while the archive is already
    // being written.
    std::filesystem::resize_file(gShrinking, 10);
    gShrinking.clear();
  }
  if (phase == gCancelAtPhase) *cancel = 1;
}

TEST_F(FolderArchiveTest, AFileThatShrinksGives214AndACancelGives218) {
  WriteFile("first.txt", TextLike(200000, 5));
  WriteFile("second.txt", TextLike(5000, 6));
  auto writeBoth = [this](const std::string& archive) {
    VFileFolderStream writer;
    EXPECT_EQ(writer.SetArchiveFile(Text(Path(archive))), 0);
    writer.SetProgressCallback(ShrinkTheSecondFile);
    EXPECT_EQ(writer.AddPath(Text(Path("first.txt"))), 0);
    EXPECT_EQ(writer.AddPath(Text(Path("second.txt"))), 0);
    return writer.Write();
  };
  gShrinking = Path("second.txt");
  EXPECT_EQ(writeBoth("shrunk.Q9BK"), kStreamFileShort);
  gCancelAtPhase = 1;
  EXPECT_EQ(writeBoth("cancelled.Q9BK"), kStreamRefused);
  // Phase 0 is reported before the archive file is made, so a cancel there leaves nothing on disk,
  // whereas phase 1 comes during the work.
  gCancelAtPhase = 0;
  EXPECT_EQ(writeBoth("never.Q9BK"), kStreamRefused);
  EXPECT_FALSE(std::filesystem::exists(Path("never.Q9BK"))) << "a cancel at the start writes nothing";
  gCancelAtPhase = 1;
  MakeTree("src", SampleTree());
  // WriteFolder installs no progress callback, so the pending cancel does not touch this archive
  // and strikes only in the restore below.
  ASSERT_EQ(WriteFolder("src", "whole.Q9BK", {0, 0, 0, 0}), 0);
  VFileFolderUnStream reader;
  reader.SetProgressCallback(ShrinkTheSecondFile);
  EXPECT_EQ(Restore("whole.Q9BK", "out", &reader), kStreamRefused);
  // The global outlives this test and would cancel later runs that use the callback.
  gCancelAtPhase = -1;
}

}  // namespace

namespace {

struct ProgressCall {
  int32_t phase;
  uint32_t doneLow, doneHigh, allLow, allHigh;
};
std::vector<ProgressCall> gProgressCalls;

// Keeps the arguments of each call for the test and asks to cancel in phase 2 only.
void RecordProgress(int32_t phase, uint32_t doneLow, uint32_t doneHigh, uint32_t allLow, uint32_t allHigh,
                    uint8_t* cancel) {
  gProgressCalls.push_back({phase, doneLow, doneHigh, allLow, allHigh});
  *cancel = phase == 2 ? 1 : 0;
}

// Four reports leave three records, since without a callback nothing is called and the answer is
// false. Phase 0 gets zeros although 5 and 6 were passed. In phase 1 each 64-bit count is split:
// 0x100000002 arrives as low 2 and high 1, 0x300000004 as low 4 and high 3.
TEST(ArchiveProgress, OnlyTheProgressPhaseCarriesTheCountsInHalves) {
  gProgressCalls.clear();
  EXPECT_FALSE(ReportArchiveProgress(nullptr, 1, 5, 6));
  EXPECT_FALSE(ReportArchiveProgress(RecordProgress, 0, 5, 6));
  EXPECT_FALSE(ReportArchiveProgress(RecordProgress, 1, 0x100000002ull, 0x300000004ull));
  EXPECT_TRUE(ReportArchiveProgress(RecordProgress, 2, 5, 6)) << "a set cancel byte asks to cancel";
  // Has to stop the test on a mismatch, because the records are indexed below.
  ASSERT_EQ(gProgressCalls.size(), 3u);
  const ProgressCall& start = gProgressCalls[0];
  EXPECT_EQ(start.doneLow + start.doneHigh + start.allLow + start.allHigh, 0u);
  const ProgressCall& step = gProgressCalls[1];
  EXPECT_EQ(step.doneLow, 2u);
  EXPECT_EQ(step.doneHigh, 1u);
  EXPECT_EQ(step.allLow, 4u);
  EXPECT_EQ(step.allHigh, 3u);
}

}  // namespace
