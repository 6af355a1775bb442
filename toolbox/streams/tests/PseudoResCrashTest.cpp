// The crash safety of pseudo-resource updates, tried as a crash and a full disk would try it: a
// writer killed at random moments of repeated updates, and one update failing at each of its
// writes in turn. After each, the file opens (forced when the open mark is left), its consistency
// check passes, and every resource reads back whole in one of its two states.
//
// A file holds generations: generation g is a fixed set of resources whose bytes say their type,
// id and g, reached from generation g - 1 by every kind of change (a handle changed in place or to
// other units, a resource replaced, written at once, added, removed, renamed, protected data
// changed), and one update.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "platform/porting/TbWriteFaults.h"
#include "toolbox/streams/tests/PseudoResFixture.h"

namespace {

const TbTypeCode kForms = kTypeForm;
const TbTypeCode kCodes = kTypeMethodCode;        // written at once, never held in memory
const TbTypeCode kOdd = TbFourCC("ODDS");          // present only in odd generations
constexpr int16_t kProtectedForm = 20;
constexpr int32_t kSector = 512;                  // what a device writes whole

struct Key {
  TbTypeCode type;
  int16_t id;
  bool operator<(const Key& other) const { return type != other.type ? type < other.type : id < other.id; }
};

using Contents = std::map<Key, std::string>;

// Sizes that stay in their units, move to others and now and then cross into a further region.
int32_t SizeOf(const Key& key, int32_t g) {
  if (key.type == kCodes) return 100 + (key.id * g * 37) % 3000;
  if (key.type == kOdd) return 200 + key.id;
  if (key.id == 7) return 5000 + (g % 4) * 3000;
  if (key.id == 8) return g % 5 == 0 ? 270000 : 40000 + g % 2;
  return 16 + (key.id * 41 + (g / 2) * 97) % 600;
}

std::string BytesOf(const Key& key, int32_t g) {
  std::string bytes(size_t(SizeOf(key, g)), '\0');
  std::memcpy(bytes.data(), &key.type, 4);
  std::memcpy(bytes.data() + 4, &key.id, 2);
  std::memcpy(bytes.data() + 6, &g, 4);
  std::mt19937 random(uint32_t(key.type) ^ uint32_t(key.id << 20) ^ uint32_t(g * 7919));
  for (size_t k = 10; k < bytes.size(); ++k) bytes[k] = char(random());
  return bytes;
}

Contents ContentsOf(int32_t g) {
  Contents contents;
  if (g == 0) return contents;
  std::vector<Key> keys;
  for (int16_t id = 1; id <= 8; ++id) keys.push_back({kForms, id});
  keys.push_back({kForms, kProtectedForm});
  for (int16_t id = 1; id <= 3; ++id) keys.push_back({kCodes, id});
  if (g % 2 == 1) keys.insert(keys.end(), {{kOdd, 1}, {kOdd, 2}});
  for (const Key& key : keys) contents[key] = BytesOf(key, g);
  return contents;
}

std::string NameOf(int32_t g) { return "g" + std::to_string(g); }

std::vector<unsigned char> PascalName(const std::string& text) {
  std::vector<unsigned char> p(text.size() + 1);
  p[0] = uint8_t(text.size());
  std::memcpy(p.data() + 1, text.data(), text.size());
  return p;
}

std::string TextOf(TbHandle h) { return h && *h ? std::string(*h, size_t(TbGetHandleSize(h))) : std::string(); }

TbHandle NewData(const std::string& bytes) {
  TbHandle h = TbNewHandle(int32_t(bytes.size()));
  if (h && !bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

// Takes a file from generation g - 1 to g in memory; false at the first call that fails.
bool Apply(CPseudoResFile* file, int32_t g) {
  const Contents before = ContentsOf(g - 1);
  const Contents after = ContentsOf(g);
  for (const auto& [key, bytes] : after) {
    if (key.type == kCodes) {
      if (!file->WriteNewResource(bytes.data(), int32_t(bytes.size()), key.type, key.id, uint32_t(g))) return false;
      continue;
    }
    if (!before.count(key)) {
      TbHandle h = NewData(bytes);
      if (!file->AddResource(h, key.type, key.id, true)) return false;
      if (key.id == kProtectedForm && !file->ProtectResource(h)) return false;
      continue;
    }
    if ((key.id + g) % 3 == 0) {  // replaced by a new handle
      if (!file->AddResource(NewData(bytes), key.type, key.id, true)) return false;
      continue;
    }
    TbHandle h = file->GetResource(key.type, key.id, true);
    if (!h) return false;
    TbSetHandleSize(h, int32_t(bytes.size()));
    if (TbMemError() != 0) return false;
    std::memcpy(*h, bytes.data(), bytes.size());
    if (!file->ChangedResource(h)) return false;
  }
  for (const auto& [key, bytes] : before) {
    if (!after.count(key) && !file->RemoveResource(key.type, key.id, true)) return false;
  }
  return file->SetResourceName(kForms, 1, PascalName(NameOf(g)).data());
}

std::string Read(CPseudoResFile* file, const Key& key, bool* present) {
  *present = file->FindEntry(key.type, key.id, nullptr, nullptr, true);
  if (!*present) return std::string();
  if (key.type == kCodes) {
    TbHandle copy = file->ReadResourceCopy(key.type, key.id, nullptr);
    const std::string bytes = TextOf(copy);
    if (copy) TbDisposeHandle(copy);
    return bytes;
  }
  return TextOf(file->GetResource(key.type, key.id, true));
}

// Whether a resource stands as generation g has it (absent when g has none).
bool AsIn(CPseudoResFile* file, const Key& key, int32_t g) {
  const Contents contents = ContentsOf(g);
  bool present = false;
  const std::string bytes = Read(file, key, &present);
  const auto expected = contents.find(key);
  return expected == contents.end() ? !present : present && bytes == expected->second;
}

std::string Describe(const Key& key) {
  const char type[5] = {char(key.type >> 24), char(key.type >> 16), char(key.type >> 8), char(key.type), 0};
  return std::string(type) + " " + std::to_string(key.id);
}

// Every resource of generation a or b, each in one of the two states; what differs otherwise.
std::string EachInOneOf(CPseudoResFile* file, int32_t a, int32_t b) {
  Contents keys = ContentsOf(a);
  keys.merge(ContentsOf(b));
  std::string faults;
  for (const auto& [key, bytes] : keys) {
    if (!AsIn(file, key, a) && !AsIn(file, key, b)) faults += Describe(key) + " is in neither state; ";
  }
  unsigned char name[32] = {};
  file->GetResourceName(kForms, 1, name);
  const std::string found(reinterpret_cast<const char*>(name + 1), name[0]);
  if (a > 0 && found != NameOf(a) && found != NameOf(b)) faults += "the name is \"" + found + "\"; ";
  if (!file->Verify(nullptr, nullptr)) faults += "the check answers " + std::to_string(PseudoResError) + "; ";
  return faults;
}

// The generation the file holds whole, or -1 with what differs.
int32_t GenerationHeld(CPseudoResFile* file, std::string* faults) {
  int32_t g = 0;
  bool present = false;
  const std::string first = Read(file, {kForms, 1}, &present);
  if (present && first.size() >= 10) std::memcpy(&g, first.data() + 6, 4);
  *faults = EachInOneOf(file, g, g);
  const int16_t types = 3 + (g % 2);  // the forms, the codes, the odd ones and the names
  if (g > 0 && file->CountTypes() != types) *faults += std::to_string(file->CountTypes()) + " types; ";
  if (g > 0 && file->CountResources(kForms, true) != 9) *faults += "forms missing or too many; ";
  return faults->empty() ? g : -1;
}

// From the write counted failAt on, the disk is full: that write reaches the file in whole sectors,
// up to half its bytes, and no later write reaches it at all.
struct DiskFull {
  int32_t failAt = INT32_MAX;
  int32_t writes = 0;
};

int32_t FillUp(int64_t position, int32_t count, void* data) {
  auto* disk = static_cast<DiskFull*>(data);
  ++disk->writes;
  if (disk->writes < disk->failAt) return count;
  if (disk->writes > disk->failAt) return 0;
  const int64_t end = (position + count / 2) / kSector * kSector;
  return int32_t(std::max<int64_t>(0, end - position));
}

// The writer of the kill test, in the child: on from the generation the file holds, one update
// per generation, telling the parent once the first is done. It ends only when killed.
int RunUpdates(const TbFileSpec& spec, int ready) {
  auto* file = new CPseudoResFile(spec, false);
  if (!file->Open(true) && !file->Create(TbFourCC("Q9Q9"), kPseudoResFileTypeStructure)) return 2;
  std::string faults;
  int32_t g = GenerationHeld(file, &faults);
  if (g < 0) return 3;
  for (bool told = false;; told = true) {
    ++g;
    if (!Apply(file, g) || !file->UpdateFile()) return 4;
    if (!told && write(ready, "u", 1) != 1) return 5;
  }
}

class PseudoResCrash : public PseudoResFixture {
 protected:
  void TearDown() override {
    TbSetWriteFault(nullptr, nullptr);
    PseudoResFixture::TearDown();
  }

  // A closed file holding the generations 1 to last, each with its own update.
  void Build(const std::string& name, int32_t last) {
    CPseudoResFile* file = NewFile(name);
    ASSERT_NE(file, nullptr) << PseudoResError;
    for (int32_t g = 1; g <= last; ++g) {
      ASSERT_TRUE(Apply(file, g)) << "generation " << g << ": " << PseudoResError;
      ASSERT_TRUE(file->UpdateFile()) << "generation " << g << ": " << PseudoResError;
    }
    file->Close(true);
  }

  // What the file says after a failure: it opens, when forced, and holds a or b in each resource.
  std::string AfterFailure(const std::string& name, int32_t a, int32_t b, bool force) {
    CPseudoResFile* file = OpenFile(name, force);
    if (!file) return "the file does not open: " + std::to_string(PseudoResError);
    const std::string faults = EachInOneOf(file, a, b);
    file->Close(false);
    return faults;
  }
};

TEST_F(PseudoResCrash, AWriterKilledAtRandomMomentsLeavesAWholeGeneration) {
  const std::string name = "killed.q9b";
  const TbFileSpec spec = Spec(name);
  std::mt19937 random(14);
  int32_t last = 0;
  constexpr int kTrials = 60;
  for (int trial = 1; trial <= kTrials; ++trial) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      _exit(RunUpdates(spec, ready[1]));
    }
    close(ready[1]);
    pollfd wait{ready[0], POLLIN, 0};
    const bool updated = poll(&wait, 1, 20000) == 1 && (wait.revents & POLLIN);
    char byte = 0;
    const bool told = updated && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    if (told) usleep(useconds_t(random() % 8000));  // a moment of the updates that follow
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(told) << "trial " << trial << ": the writer ended with " << WEXITSTATUS(status);

    CPseudoResFile* file = OpenFile(name, true);
    ASSERT_NE(file, nullptr) << "trial " << trial << ": the file no longer opens: " << PseudoResError;
    std::string faults;
    const int32_t g = GenerationHeld(file, &faults);
    ASSERT_GE(g, 0) << "trial " << trial << ": " << faults;
    ASSERT_GE(g, last + 1) << "trial " << trial << ": an update that was done is lost";
    last = g;
    file->Close(false);
  }
  EXPECT_GE(last, kTrials);
}

// Each write of one update fails in turn, as a disk that fills up at that write. The file as it
// stands then (what a kill at that moment leaves) opens forced with each resource in either
// generation; a close that follows, with the disk still full or with room again, leaves a file that
// the check accepts, and with room again the close's own update finishes the generation.
TEST_F(PseudoResCrash, AnUpdateFailingAtAnyOfItsWritesLeavesEitherGeneration) {
  const std::string name = "full.q9b";
  Build(name, 3);
  const std::vector<uint8_t> base = Bytes(name);

  CPseudoResFile* file = OpenFile(name);
  ASSERT_NE(file, nullptr) << PseudoResError;
  DiskFull counter;
  TbSetWriteFault(FillUp, &counter);
  ASSERT_TRUE(Apply(file, 4) && file->UpdateFile()) << PseudoResError;
  TbSetWriteFault(nullptr, nullptr);
  file->Close(false);
  const int32_t writes = counter.writes;
  ASSERT_GT(writes, 12) << "the direct writes, the data, the map, the bitmaps and the header";

  for (int32_t k = 1; k <= writes; ++k) {
    for (const bool roomAgain : {false, true}) {
      const std::string what = "failing at write " + std::to_string(k) + " of " + std::to_string(writes) +
                               (roomAgain ? ", room again at the close" : ", the disk still full at the close");
      WriteBytes(name, base);
      file = OpenFile(name);
      ASSERT_NE(file, nullptr) << what << ": " << PseudoResError;
      DiskFull disk{k};
      TbSetWriteFault(FillUp, &disk);
      const bool applied = Apply(file, 4);
      if (applied) file->UpdateFile();
      std::filesystem::copy_file(folder / name, folder / "crashed.q9b", std::filesystem::copy_options::overwrite_existing);
      EXPECT_EQ(AfterFailure("crashed.q9b", 3, 4, true), "") << what << ", as the failure left it";

      if (roomAgain) TbSetWriteFault(nullptr, nullptr);
      file->Close(true);
      TbSetWriteFault(nullptr, nullptr);
      EXPECT_EQ(AfterFailure(name, 3, 4, !roomAgain), "") << what << ", after the close";
      if (roomAgain && applied) {
        file = OpenFile(name);
        ASSERT_NE(file, nullptr) << what;
        std::string faults;
        EXPECT_EQ(GenerationHeld(file, &faults), 4) << what << ": " << faults;
        file->Close(false);
      }
    }
  }
}

}  // namespace
