/*
 * Runs the design resource file object against real files in the fixture's folder. Most tests
 * create a structure at the same path, add resources under one type and read them back by number,
 * name, position or handle. Others look at who closes the underlying file, at the answers given
 * when nothing is open, and at an update the system refuses. The global list of open files and the
 * current file are shared state, so several checks read them directly to see what the object's
 * construction, use and end did to them.
 */
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "toolbox/streams/tests/PseudoResFixture.h"
#include "platform/porting/TbResources.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/streams/VDesignResFile.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VNumberArrays.h"
#include "toolbox/values/VStrInMem.h"

namespace {

const TbTypeCode kForm = kTypeForm;

class VDesignResFileTest : public PseudoResFixture {
 protected:
  std::string path;
  // The base set-up comes first because path is built on the fixture's folder.
  void SetUp() override {
    PseudoResFixture::SetUp();
    path = folder / "design.q9b";
  }
  static VStr<255> S(const char* text) {
    VStr<255> s;
    s.FromCString(text, kCharSetMac);
    return s;
  }
};

TEST_F(VDesignResFileTest, ACreatedStructureTakesAndAnswersResources) {
  VDesignResFile file(path.c_str(), true);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_TRUE(file.IsOwned());
  EXPECT_TRUE(std::filesystem::exists(folder / "design.RSR"));
  const VStr<255> name = S("Input form");
  // With -1 the file picks the number itself, so the test asks only for a positive one and keeps
  // it for the later lookups. The size 9 counts the characters of "form data" without the
  // terminator.
  const int16_t id = file.AddResourceData(kForm, -1, &name, "form data", 9);
  ASSERT_GT(id, 0);
  EXPECT_EQ(file.AddResourceData(kForm, 7, nullptr, "seven", 5), 7);
  EXPECT_EQ(file.CountResources(kForm), 2);
  EXPECT_EQ(file.GetNamedResourceIDText(kForm, name), id);
  TbHandle h = file.GetResource(kForm, id, nullptr);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(Text(h), "form data");
  EXPECT_EQ(file.GetResourceIDOfHandle(h), id);
  VStr<255> back;
  file.GetResourceName(back, kForm, id);
  EXPECT_EQ(back.CompareString(name), 0);
  EXPECT_EQ(file.GetResourceDataSize(kForm, 7), 5);

  // The three lists are new objects that belong to the caller, hence the delete after each; a null
  // answer means there is no list, so it is checked before use.
  VArrayWord* ids = file.GetResourceIDs(kForm);
  ASSERT_NE(ids, nullptr);
  EXPECT_EQ(ids->GetCount(), 2);
  delete ids;
  VArrayString* names = file.GetResourceNames(kForm);
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->GetCount(), 2);
  delete names;
  VArrayLong* types = file.GetResourceTypes();
  ASSERT_NE(types, nullptr);
  EXPECT_EQ(types->GetLong(1), int32_t(kForm));
  delete types;

  // Positions count from 1. The resource numbered 7 is the second of two, so position 2 gives 7
  // and position 3 is already past the end.
  EXPECT_EQ(file.GetIndexedResourceID(kForm, 2), 7);
  EXPECT_EQ(file.GetIndexedResourceID(kForm, 3), 0) << "0, not -1, past the end";
  EXPECT_TRUE(file.RemoveResource(kForm, 7));
  EXPECT_FALSE(file.HasResource(kForm, 7));
  EXPECT_TRUE(file.HasResource(kForm, id));
  EXPECT_EQ(file.UpdateFile(), 0);
}

TEST_F(VDesignResFileTest, OwnedStructuresCloseTheirFilesAndTheOpenOneStaysOpen) {
  { VDesignResFile created(path.c_str(), true); }
  // The inner block has ended, so its object must have taken its file off the global list;
  // otherwise the next open would not be the only entry counted at the end.
  EXPECT_EQ(gAllPseudoResFiles->GetCount(), 0) << "closed with the object";
  VDesignResFile opened(path.c_str());
  ASSERT_TRUE(opened.IsOpen());
  // Makes the opened file the program's open structure, which is what an object built without a
  // path attaches to.
  SetStructurePseudoResFile(gPseudoResManager->FileOfRef(opened.GetPseudoResFile()));
  {
    // This object borrows the open structure: it is open and shares the same file reference, but
    // does not own it, so its destructor must leave the file alone.
    VDesignResFile structure;
    EXPECT_TRUE(structure.IsOpen());
    EXPECT_FALSE(structure.IsOwned());
    EXPECT_EQ(structure.GetPseudoResFile(), opened.GetPseudoResFile());
    EXPECT_EQ(VEngine::GetDesignResFile()->GetPseudoResFile(), opened.GetPseudoResFile());
  }
  EXPECT_EQ(gAllPseudoResFiles->GetCount(), 1) << "its end closes nothing";
}

TEST_F(VDesignResFileTest, WithoutAStructureEveryAnswerIsNeutral) {
  // Built without a path while no structure is set, so it has nothing to attach to and each
  // operation must answer without a file.
  VDesignResFile none;
  EXPECT_FALSE(none.IsOpen());
  EXPECT_EQ(none.UpdateFile(), kResourceFileNotOpen);
  EXPECT_EQ(none.AddResourceData(kForm, 1, nullptr, "x", 1), -1);
  EXPECT_EQ(none.GetResource(kForm, 1, nullptr), nullptr);
  EXPECT_EQ(none.CountResources(kForm), 0);
  EXPECT_EQ(none.GetResourceTypes(), nullptr);
  // Without the second argument a path is only opened, so a file that does not exist gives a
  // closed object.
  VDesignResFile missing((folder / "missing.q9b").c_str());
  EXPECT_FALSE(missing.IsOpen());
}

TEST_F(VDesignResFileTest, AnUpdateThatFailsSaysSo) {
  VDesignResFile file(path.c_str(), true);
  ASSERT_TRUE(file.IsOpen());
  // The resource is added in memory first, so that the update below has something to write that
  // makes the file grow.
  ASSERT_EQ(file.AddResourceData(kForm, 1, nullptr, "past the end", 12), 1);
  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit limit = saved;
  // Only the soft limit is lowered. The hard limit stays as it was, which lets the process raise
  // the soft one again afterwards.
  limit.rlim_cur = rlim_t(std::filesystem::file_size(folder / "design.q9b"));  // nothing may grow it
  // A write beyond the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored the write fails with an error instead, and the update can report it.
  auto previous = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &limit);
  const int16_t answer = file.UpdateFile();
  // The limit covers every file the process writes, so it is lifted before the checks, whose
  // output may itself go to a file.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  EXPECT_NE(answer, 0) << "not the 0 of a saved structure";
  EXPECT_EQ(file.UpdateFile(), 0) << "and once the disk takes it again";
}

TEST_F(VDesignResFileTest, EditFetchesAreRememberedUntilReleased) {
  VDesignResFile file(path.c_str(), true);
  ASSERT_EQ(file.AddResourceData(kForm, 3, nullptr, "edit", 4), 3);
  // Starts as true so that the false checked below shows the fetch wrote it.
  bool busy = true;
  TbHandle h = file.GetResource(kForm, 3, &busy);
  ASSERT_NE(h, nullptr);
  EXPECT_FALSE(busy);
  EXPECT_EQ(file.CountEditHandles(), 1);
  file.GetResource(kForm, 3, &busy);
  EXPECT_EQ(file.CountEditHandles(), 1) << "one entry per handle";
  // One release is enough after two fetches, because the handle was remembered once and the
  // fetches are not counted.
  file.ReleaseResourceHandle(h);
  EXPECT_EQ(file.CountEditHandles(), 0);
  file.GetResource(kForm, 3, &busy);
  // Releasing by number must find the same remembered entry as releasing by handle does.
  file.ReleaseResourceByID(kForm, 3);
  EXPECT_EQ(file.CountEditHandles(), 0);
  // The file holds a single resource, so the first entry of the first type is the one just
  // released.
  EXPECT_TRUE(gPseudoResManager->FileOfRef(file.GetPseudoResFile())->GetMap().EntryAt(1, 1)->attributes &
              kPseudoResPurgeable)
      << "released: purgeable";
}

TEST_F(VDesignResFileTest, UseMakesTheStructureCurrentAndEndsWhereItBegan) {
  VDesignResFile file(path.c_str(), true);
  const TbFileSpec spec = Spec("other.q9b");
  const int16_t other = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
  ASSERT_NE(other, 0);
  // Creating a file makes it current, which gives BeginUse a different file to switch away from
  // and EndUse one to return to.
  EXPECT_EQ(CurPseudoResFile(), other);
  file.BeginUse();
  EXPECT_EQ(CurPseudoResFile(), file.GetPseudoResFile());
  file.EndUse();
  EXPECT_EQ(CurPseudoResFile(), other);
  file.EndUse();  // without a BeginUse: nothing
  EXPECT_EQ(CurPseudoResFile(), other);
}

}  // namespace
