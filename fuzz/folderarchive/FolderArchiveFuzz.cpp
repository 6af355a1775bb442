// FolderArchiveFuzz: a folder archive from outside, checked (read through without a destination)
// and restored into a fresh folder of its own. Whatever the archive names, nothing may appear
// beside that folder: the destination (and the folder the seeds' entries restore into) already
// holds a link to a folder outside it, as a restore over an earlier tree may find, and that folder
// must stay empty. The seeds are trees archived by the writer with each setting of compression (by
// the engine's methods, through the call-back), redundancy and interlacing.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/FuzzScratch.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/StartStreams.h"
#include "language/callback/CallBackHooks.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/VFileFolderStream.h"
#include "toolbox/streams/VFileFolderUnStream.h"
#include "toolbox/values/VText.h"

namespace {

namespace fs = std::filesystem;

// The folder the seeds archive: their entries restore under its name, beside a link that is there.
constexpr char kSeedTree[] = "tree";

struct ArchiveSettings {
  const char* name;
  int32_t compression;
  int32_t redundancy;
  int32_t interlacing;
};

VText PathText(const std::string& native) {
  VText text;
  PathTextFromNative(text, native);
  return text;
}

void WriteTree(const std::string& root) {
  const std::pair<const char*, std::string> files[] = {
      {"a.txt", "invoice customer amount=12.50\n"},
      {"empty", ""},
      {"sub/noise.bin", std::string("\x01\xFF\x00\x7F\x80", 5)},
      {"sub/deeper/b.txt", std::string(300, 'b')}};
  for (const auto& [name, bytes] : files) {
    fs::create_directories(fs::path(root + "/" + name).parent_path());
    std::ofstream(root + "/" + name, std::ios::binary) << bytes;
  }
}

FuzzSeed ArchiveSeed(const ArchiveSettings& settings) {
  const std::string tree = FuzzScratchFolder() + "/" + kSeedTree;
  const std::string archive = FuzzScratchFolder() + "/seed.Q9BK";
  WriteTree(tree);
  {
    VFileFolderStream writer;
    writer.SetArchiveFile(PathText(archive));
    writer.SetCompression(settings.compression);
    writer.SetRedundancy(settings.redundancy);
    writer.SetInterlacing(settings.interlacing);
    writer.AddFolder(PathText(tree));
    writer.Write();
  }
  FuzzSeed seed{settings.name, ReadFuzzScratchFile(archive)};
  std::error_code ignored;
  fs::remove_all(tree, ignored);
  fs::remove(archive, ignored);
  return seed;
}

// Stops the run when the restore reached beside its destination or through the link.
void CheckConfinement(const std::string& room, const std::string& outside) {
  for (const auto& entry : fs::directory_iterator(room)) {
    const std::string name = entry.path().filename().string();
    if (name != "archive.Q9BK" && name != "destination" && name != "outside") {
      std::fprintf(stderr, "the restore wrote %s beside its destination\n", name.c_str());
      std::abort();
    }
  }
  if (!fs::is_empty(outside)) {
    std::fprintf(stderr, "the restore wrote through a link out of its destination\n");
    std::abort();
  }
}

}  // namespace

void FuzzStartUp() {
  StartStreamsForFuzzing();
  InstallCallBackHooks();
}

std::vector<FuzzSeed> FuzzSeeds() {
  const ArchiveSettings kSettings[] = {{"plain", kArchiveNoCompression, 0, 0},
                                       {"fast", kArchiveFastCompression, 0, 0},
                                       {"compact-redundant", kArchiveCompactCompression, 4, 0},
                                       {"interlaced", kArchiveNoCompression, 0, 3},
                                       {"everything", kArchiveFastCompression, 4, 3}};
  std::vector<FuzzSeed> seeds;
  for (const ArchiveSettings& settings : kSettings) seeds.push_back(ArchiveSeed(settings));
  return seeds;
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  const std::string room = FuzzScratchFolder() + "/room";
  const std::string destination = room + "/destination";
  const std::string outside = room + "/outside";
  std::error_code ignored;
  fs::remove_all(room, ignored);
  fs::create_directories(destination + "/" + kSeedTree);
  fs::create_directories(outside);
  for (const std::string& at : {destination, destination + "/" + kSeedTree}) {
    fs::create_directory_symlink(outside, at + "/link");
  }
  const std::string archive = room + "/archive.Q9BK";
  std::ofstream(archive, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  {
    VFileFolderUnStream check;
    if (check.SetArchivePath(PathText(archive)) == 0) check.ReadAll();
  }
  {
    VFileFolderUnStream restore;
    if (restore.SetArchivePath(PathText(archive)) == 0 && restore.SetDestinationFolder(PathText(destination)) == 0) {
      restore.ReadAll();
    }
  }
  CheckConfinement(room, outside);
}
