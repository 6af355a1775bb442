// FolderArchiveFixture: folder trees on disk for the tests of the folder archives, read back as a
// map of relative paths to contents, and archives written by hand (catalog and data part through
// the same layers as the writer) for the layouts the writer never makes. The scheduler's turns
// that long work gives are counted instead of taken: on the main fiber without processes each turn
// would wait for events. Every other selector goes to the entry installed before.
#pragma once

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "toolbox/streams/tests/FileFixture.h"
#include "toolbox/streams/ArchiveDataChain.h"
#include "toolbox/streams/VCompressStream.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFileFolderStream.h"
#include "toolbox/streams/VFileFolderUnStream.h"
#include "toolbox/streams/VFileStreamCutter.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"

using Tree = std::map<std::string, std::string>;

struct CraftedEntry {
  std::u16string name;
  std::string data;
  std::string resource;  // none when empty
};

// How a crafted archive lays out what follows its entries: the catalog's decompressed bytes
// padded with zeros to a length (0: not padded), and the layers of the data part.
struct CraftedLayout {
  int32_t catalogLength = 0;
  int32_t method = ArchiveDataChain::kNoCompression;
  int32_t redundancy = 0;
  int32_t interlacing = 0;
};

// The settings of an archive's data part.
struct Settings {
  int32_t compression;
  int32_t redundancy;
  int32_t interlacing;
  uint32_t segmentSize;
};

inline int gSchedulerTurns = 0;
inline EngineCallBackProc gEntryBesideTurns = nullptr;

inline void CountSchedulerTurns(int16_t selector, EngineBlock* block) {
  if (selector == -kSelYieldIfSliceOver || selector == -kSelYield) {
    ++gSchedulerTurns;
    return;
  }
  gEntryBesideTurns(selector, block);
}

class FolderArchiveFixture : public FileFixture {
 protected:
  void SetUp() override {
    FileFixture::SetUp();
    gEntryBesideTurns = VEngine::GetCallBack();
    VEngine::SetCallBack(CountSchedulerTurns);
    gSchedulerTurns = 0;
  }
  void TearDown() override {
    VEngine::SetCallBack(gEntryBesideTurns);
    FileFixture::TearDown();
  }

  int16_t WriteFolder(const std::string& folder, const std::string& archive, const Settings& s) {
    VFileFolderStream writer;
    EXPECT_EQ(writer.SetArchiveFile(Text(Path(archive))), 0);
    writer.SetCompression(s.compression);
    writer.SetRedundancy(s.redundancy);
    writer.SetInterlacing(s.interlacing);
    writer.SetSegmentSize(s.segmentSize);
    EXPECT_EQ(writer.AddFolder(Text(Path(folder))), 0);
    return writer.Write();
  }
  int16_t Restore(const std::string& archive, const std::string& destination, VFileFolderUnStream* reader) {
    EXPECT_EQ(reader->SetArchivePath(Text(Path(archive))), 0);
    if (!destination.empty()) {
      EXPECT_EQ(reader->SetDestinationFolder(Text(Path(destination))), 0);
    }
    return reader->ReadAll();
  }
  int16_t Restore(const std::string& archive, const std::string& destination) {
    VFileFolderUnStream reader;
    return Restore(archive, destination, &reader);
  }

  static std::string TextLike(size_t n, uint32_t seed) {
    const char* words[] = {"invoice ", "customer ", "2024-05-01;", "amount=12.50\n", "delivery ", "record "};
    std::mt19937 random(seed);
    std::string text;
    while (text.size() < n) text += words[random() % 6];
    text.resize(n);
    return text;
  }
  static std::string Noise(size_t n, uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = char(random());
    return bytes;
  }

  void MakeTree(const std::string& root, const Tree& tree) const {
    for (const auto& [name, bytes] : tree) {
      std::filesystem::create_directories(std::filesystem::path(Path(root + "/" + name)).parent_path());
      WriteFile(root + "/" + name, bytes);
    }
  }
  Tree ReadTree(const std::string& root) const {
    Tree tree;
    if (!std::filesystem::exists(Path(root))) return tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Path(root))) {
      if (!entry.is_regular_file()) continue;
      const std::string relative = std::filesystem::relative(entry.path(), Path(root)).string();
      tree[relative] = ReadFile(root + "/" + relative);
    }
    return tree;
  }
  static Tree SampleTree() {
    return {{"a.txt", TextLike(70000, 1)},
            {"empty", ""},
            {"sub/noise.bin", Noise(50000, 2)},
            {"sub/deeper/b.txt", TextLike(1000, 3)},
            {"sub/deeper/c.log", TextLike(140000, 4)}};
  }

  // An archive as the writer lays it out, with the names, sizes and parts given, in either byte
  // order and with any magic; the data part uncompressed and without layers unless the layout
  // asks for them.
  void CraftArchive(const std::string& name, const std::vector<CraftedEntry>& entries, bool bigEndian,
                    int32_t magic = int32_t(TbFourCC("VFFS")), const CraftedLayout& layout = {}) const {
    VFile file(Text(Path(name)), 0, 0, kFileKeepsExtension);
    VFileStreamCutter segments(&file, 0);
    {
      VCompressStream catalog(&segments, 0);
      ASSERT_EQ(catalog.OpenWriting(), 0);
      if (bigEndian) catalog.SetByteOrder(kSetBigEndian, kKeepByteOrder);
      const uint8_t compressed = layout.method != ArchiveDataChain::kNoCompression ? 1 : 0;
      catalog.PutLong(magic).PutLong(2).PutByte(compressed).PutLong(layout.redundancy).PutLong(layout.interlacing);
      catalog.PutLong(int32_t(entries.size()));
      int32_t length = 21;
      for (const CraftedEntry& entry : entries) {
        catalog.PutLong(int32_t(entry.name.size())).PutLong(2);
        for (char16_t c : entry.name) catalog.PutWord(int16_t(c));
        catalog.PutWord(0);
        catalog.PutLong(0).PutLong(0).PutLong(int32_t(entry.data.size())).PutLong(int32_t(entry.resource.size()));
        length += 26 + 2 * int32_t(entry.name.size());
      }
      const std::string padding(size_t(std::max(0, layout.catalogLength - length)), '\0');
      catalog.PutData(padding.data(), int32_t(padding.size()));
      ASSERT_EQ(catalog.CloseWriting(true), 0);
    }
    ArchiveDataChain chain(&segments, layout.method, layout.redundancy, layout.interlacing);
    VStream& data = chain.Outer();
    ASSERT_EQ(data.OpenWriting(), 0);
    if (bigEndian) data.SetByteOrder(kSetBigEndian, kKeepByteOrder);
    for (const CraftedEntry& entry : entries) {
      data.PutLong(int32_t(TbFourCC("File")));
      data.PutData(entry.data.data(), int32_t(entry.data.size()));
      if (entry.resource.empty()) continue;
      data.PutLong(int32_t(TbFourCC("File")));
      data.PutData(entry.resource.data(), int32_t(entry.resource.size()));
    }
    ASSERT_EQ(data.CloseWriting(true), 0);
  }
};
