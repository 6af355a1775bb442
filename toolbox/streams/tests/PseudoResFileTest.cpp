/*
 * Drives the pseudo resource file through real files on disk, using the helpers of a shared
 * fixture. A typical test adds resources, writes them out with UpdateFile or Close(true), then
 * reopens the file or reads its raw bytes and compares both with what went in. Other tests alter
 * the bytes of a closed file, or entries of the map in memory, to present input that the normal
 * calls would not produce. Type and entry indexes count from 1, and a look-up that finds nothing
 * gives 0. A file pointer is finished with once Close has been called on it, so each reopen
 * assigns a new one.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <tuple>

#include "toolbox/streams/CPseudoCustResFile.h"
#include "platform/porting/TbDateTime.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbWriteFaults.h"
#include "toolbox/streams/tests/PseudoResFixture.h"
#include "tests/AllocationProbe.h"

namespace {

const TbTypeCode kForm = kTypeForm;
const TbTypeCode kCode = kTypeMethodCode;
const TbTypeCode kList = TbFourCC("LIST");

// Copies four bytes in the machine's own byte order. The copy keeps an offset of any alignment
// legal; the caller must see to it that at + 4 lies within the bytes, since nothing is checked
// here. The tests use offset 8 for the map's position and offset 20 for the open mark.
uint32_t HeaderLong(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

// A unit of the first region as the file's bitmap block marks it.
bool UnitUsedOnDisk(const std::vector<uint8_t>& bytes, int32_t unit) {
  // One bit stands for one unit of 64 bytes, lowest bit first. Unit 10 is therefore bit 2 of the
  // second bitmap byte: 10 / 8 = 1 and 10 % 8 = 2.
  return (bytes[size_t(kPseudoResFirstBitmap + unit / 8)] >> (unit % 8)) & 1;
}

using PseudoResFile = PseudoResFixture;

// The whole round: a file is created, filled with small and large resources (one reaching into a
// second region), named, updated, closed, reopened, verified and read back.
TEST_F(PseudoResFile, CreatedFilledClosedReopenedAndVerified) {
  CPseudoResFile* file = NewFile("round.q9b");
  ASSERT_NE(file, nullptr) << PseudoResError;
  const std::string big(300000, 'b');
  ASSERT_TRUE(file->AddResource(Data("form one"), kForm, 1, true));
  ASSERT_TRUE(file->AddResource(Data("form two"), kForm, 2, true));
  ASSERT_TRUE(file->AddResource(Data(big), kCode, 7, true));
  // Ids are signed 16-bit numbers, so a negative one has to survive the trip to disk as well.
  ASSERT_TRUE(file->AddResource(Data(""), kList, -3, true));
  // The first name makes the file add a resource of its own, the name list. That is why four types
  // are counted below although only three were added here.
  ASSERT_TRUE(file->SetResourceName(kForm, 2, P("Input").data()));
  ASSERT_TRUE(file->UpdateFile()) << PseudoResError;
  file->Close(true);

  file = OpenFile("round.q9b");
  ASSERT_NE(file, nullptr) << PseudoResError;
  // Passing no progress callback is allowed; Verify then runs through without reporting.
  EXPECT_TRUE(file->Verify(nullptr, nullptr)) << PseudoResError;
  EXPECT_EQ(file->GetRegionCount(), 2);
  ASSERT_EQ(file->CountTypes(), 4);
  EXPECT_EQ(file->GetIndexedType(1), kForm) << "types keep the order they were added in";
  EXPECT_EQ(file->GetIndexedType(2), kCode);
  EXPECT_EQ(file->GetIndexedType(3), kList);
  EXPECT_EQ(file->GetIndexedType(4), kTypeNameList);
  EXPECT_EQ(Text(file->GetResource(kForm, 1, false)), "form one");
  EXPECT_EQ(Text(file->GetResource(kForm, 2, false)), "form two");
  EXPECT_EQ(Text(file->GetResource(kCode, 7, false)), big);
  TbHandle empty = file->GetResource(kList, -3, false);
  ASSERT_NE(empty, nullptr) << "a resource of 0 bytes still has its block";
  EXPECT_EQ(TbGetHandleSize(empty), 0);
  // The size given is that of the data alone. The 8 bytes of head in front of it on disk are not
  // part of it.
  EXPECT_EQ(file->GetResourceSize(kCode, 7), 300000);
  unsigned char name[32];
  EXPECT_TRUE(file->GetResourceName(kForm, 2, name));
  EXPECT_EQ(FromP(name), "Input");
  EXPECT_EQ(file->GetNamedResourceID(kForm, P("Input").data(), false), 2);
}

// Plants the stamp FFFFFFFF straight into a closed file and checks that opening replaces it with
// the current time.
TEST_F(PseudoResFile, AnUnknownStampBecomesTheTimeOfTheOpen) {
  CPseudoResFile* file = NewFile("stamp.q9b");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->AddResource(Data("s"), kForm, 1, true));
  file->Close(true);
  std::vector<uint8_t> b = Bytes("stamp.q9b");
  const uint32_t mapAt = HeaderLong(b, 8);
  // The map starts with 8 bytes ahead of its first entry, and the stamp sits 16 bytes into that
  // 20-byte entry. The four bytes written are therefore the stamp of form 1 and nothing else.
  std::memset(b.data() + mapAt + 8 + 16, 0xFF, 4);
  WriteBytes("stamp.q9b", b);
  file = OpenFile("stamp.q9b");
  ASSERT_NE(file, nullptr);
  uint32_t now = 0;
  // The clock is read after the open, so the stamp cannot be later than now in the ordinary
  // course. The subtraction below is unsigned: a stamp even one second ahead would wrap to a huge
  // number and fail the check.
  TbGetDateTime(&now);
  const uint32_t stamp = file->GetStamp(kForm, 1, false);
  EXPECT_NE(stamp, 0xFFFFFFFFu);
  EXPECT_LE(now - stamp, 5u) << "within seconds of now";
}

// Pins the bytes in front of a resource's data: a 2-byte mark, the 4-byte type and the 2-byte id,
// with the data from byte 8 on. The id 513 is 0x0201, so swapped bytes would read as 258 and be
// noticed.
TEST_F(PseudoResFile, EveryDataBlockStartsWithItsHead) {
  CPseudoResFile* file = NewFile("heads.q9b");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->AddResource(Data("abc"), kForm, 513, true));
  ASSERT_TRUE(file->UpdateFile());
  // The list is a fresh handle that the caller disposes. Each record holds the data length at
  // offset 6 and the block's position at offset 10, neither of them on a boundary that a plain
  // 4-byte read could count on, hence the copies.
  TbHandle list = file->ListResources();
  ASSERT_EQ(TbGetHandleSize(list), kPseudoResListRecordSize);
  int32_t position = 0, length = 0;
  std::memcpy(&length, *list + 6, 4);
  std::memcpy(&position, *list + 10, 4);
  TbDisposeHandle(list);
  EXPECT_EQ(length, 3);
  const std::vector<uint8_t> b = Bytes("heads.q9b");
  uint16_t mark = 0;
  TbTypeCode type = 0;
  int16_t id = 0;
  std::memcpy(&mark, b.data() + position, 2);
  std::memcpy(&type, b.data() + position + 2, 4);
  std::memcpy(&id, b.data() + position + 6, 2);
  EXPECT_EQ(mark, 0x4446);
  EXPECT_EQ(type, kForm);
  EXPECT_EQ(id, 513);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()) + position + 8, 3), "abc");
}

// The map is never rewritten in place: each update that changes it writes it into free room, and
// the room it leaves is free once the header that no longer names it is on disk, on disk too.
TEST_F(PseudoResFile, EachUpdateWritesTheMapIntoFreeRoom) {
  CPseudoResFile* file = NewFile("map.q9b");
  ASSERT_NE(file, nullptr);
  // One type list: 2 + 6 + 20 N bytes. 49 entries make 988 bytes, 50 make 1,008, 51 make 1,028.
  for (int16_t id = 1; id <= 49; ++id) ASSERT_TRUE(file->AddResource(nullptr, kForm, id, true));
  // Entries without data have no blocks, so between these updates only the map needs room. That
  // keeps the positions checked below predictable.
  ASSERT_TRUE(file->UpdateFile());
  EXPECT_EQ(file->GetMapLength(), 988);
  // The 988 bytes take 16 units of 64, that is 1,024 bytes. They cannot go where the new file's
  // map was, because until this update ends the header on disk still points there.
  const int32_t first = file->GetMapPosition();
  EXPECT_EQ(first, 5696) << "behind the new file's layout, whose map room the old header named";
  EXPECT_FALSE(file->IsSpaceHeld(kPseudoResNewMapStart, 1024)) << "that room is free now";
  ASSERT_TRUE(file->AddResource(nullptr, kForm, 50, true));
  ASSERT_TRUE(file->UpdateFile());
  EXPECT_EQ(file->GetMapLength(), 1008);
  // The map has to move even though 1,008 bytes would still fit in the 1,024 it had. The only
  // question is where, and the room freed by the previous update is large enough.
  const int32_t second = file->GetMapPosition();
  EXPECT_EQ(second, kPseudoResNewMapStart) << "still one kilobyte, yet in other room";
  EXPECT_FALSE(file->IsSpaceHeld(first, 1024));
  ASSERT_TRUE(file->AddResource(nullptr, kForm, 51, true));
  ASSERT_TRUE(file->UpdateFile());
  // Four bytes over a kilobyte doubles the room to 2,048 bytes, or 32 units. The room at the new
  // map start is one kilobyte and in use, so the map returns to 5696, where the space behind it is
  // open as well.
  EXPECT_EQ(file->GetMapLength(), 1028);
  const int32_t third = file->GetMapPosition();
  EXPECT_EQ(third, first) << "a room of two kilobytes where the first map was, and on";
  file->Close(true);

  const std::vector<uint8_t> b = Bytes("map.q9b");
  // A room of 1,024 bytes is 16 units. Their bits must be clear in the file too, not just in
  // memory, or the space would stay lost after a reopen.
  for (int32_t unit = second / 64; unit < second / 64 + 16; ++unit) {
    EXPECT_FALSE(UnitUsedOnDisk(b, unit)) << "unit " << unit << " of the room given up";
  }
  for (int32_t unit = third / 64; unit < third / 64 + 32; ++unit) {
    EXPECT_TRUE(UnitUsedOnDisk(b, unit)) << "unit " << unit << " of the map's room";
  }
  file = OpenFile("map.q9b");
  ASSERT_NE(file, nullptr) << PseudoResError;
  EXPECT_EQ(file->CountResources(kForm, false), 51);
}

// A block that the header on disk names is neither written over nor given out again before an
// update has put a header on disk that no longer names it.
TEST_F(PseudoResFile, AFreedBlockIsHeldUntilTheHeaderNoLongerNamesIt) {
  CPseudoResFile* file = NewFile("held.q9b");
  ASSERT_NE(file, nullptr);
  const std::string kept(500, 'o');
  ASSERT_TRUE(file->AddResource(Data(kept), kForm, 1, true));
  ASSERT_TRUE(file->UpdateFile());
  // A copy, not a pointer: the entry is removed below, and the test still needs to know where its
  // block was. The length includes the 8-byte head, so 500 bytes of data make 508 here.
  const PseudoResEntry old = *file->GetMap().EntryAt(1, 1);
  EXPECT_TRUE(file->IsSpaceHeld(old.position, old.length));
  // This was the only form, so its whole type list goes with it. The first WriteNewResource below
  // starts a new list, which is why resource 2 is entry 1 and the index is id - 1.
  ASSERT_TRUE(file->RemoveResource(kForm, 1, false));
  // Every replacement has the size of the removed block. An allocator that took the old space for
  // free would find it a perfect fit, which makes the overlap check a sharp one.
  for (int16_t id = 2; id <= 5; ++id) {
    const std::string text(500, char('a' + id));
    ASSERT_TRUE(file->WriteNewResource(text.data(), int32_t(text.size()), kForm, id, 1));
    const PseudoResEntry* written = file->GetMap().EntryAt(file->FindType(kForm), int16_t(id - 1));
    EXPECT_TRUE(written->position >= old.position + old.length || written->position + written->length <= old.position)
        << "resource " << id << " written over the block the header names";
  }
  ASSERT_TRUE(file->AddResource(Data(std::string(500, 'z')), kForm, 6, true));
  // Marking the new resource as changed may allocate as well, so this path is also held to leaving
  // the old block alone.
  ASSERT_TRUE(file->ChangedResource(file->GetResource(kForm, 6, false)));
  // Reads the file itself, past the 8-byte head, since a map in memory could look right while the
  // bytes on disk were already gone.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Bytes("held.q9b").data()) + old.position + 8, kept.size()), kept);
  EXPECT_TRUE(file->IsSpaceHeld(old.position, old.length));
  // The order within the update matters here: the new header goes to disk first, and only then is
  // the old block released.
  ASSERT_TRUE(file->UpdateFile());
  EXPECT_FALSE(file->IsSpaceHeld(old.position, old.length)) << "free once the header no longer names it";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Bytes("held.q9b").data()) + old.position + 8, kept.size()), kept)
      << "the update itself kept off it";
}

// A changed block that the header on disk names is written elsewhere; one written since is
// rewritten where it is.
TEST_F(PseudoResFile, AChangedBlockTheHeaderNamesMovesAtTheUpdate) {
  CPseudoResFile* file = NewFile("moved.q9b");
  ASSERT_NE(file, nullptr);
  TbHandle h = Data(std::string(100, 'x'));
  ASSERT_TRUE(file->AddResource(h, kForm, 1, true));
  ASSERT_TRUE(file->UpdateFile());
  const int32_t committed = file->GetMap().EntryAt(1, 1)->position;
  // The file keeps the very handle it was given, so writing through h changes the resource's data.
  // ChangedResource is what tells the file that the block on disk is out of date.
  std::memset(*h, 'y', 100);
  ASSERT_TRUE(file->ChangedResource(h));
  ASSERT_TRUE(file->UpdateFile());
  const int32_t moved = file->GetMap().EntryAt(1, 1)->position;
  EXPECT_NE(moved, committed);
  std::memset(*h, 'z', 100);
  ASSERT_TRUE(file->ChangedResource(h));
  // Protection changes every stored word of the data. Overwriting the committed block with it
  // would leave the old header pointing at bytes it could no longer read if the update stopped
  // half-way, so the block goes elsewhere.
  ASSERT_TRUE(file->SetResourceMark(h, kPseudoResMarkProtect));
  ASSERT_TRUE(file->UpdateFile());
  EXPECT_NE(file->GetMap().EntryAt(1, 1)->position, moved) << "protected under a new key: moved too";
  file->Close(true);
  file = OpenFile("moved.q9b");
  ASSERT_NE(file, nullptr) << PseudoResError;
  // The last argument asks for protected entries too. Without it the resource would not be found,
  // as it now carries the protect mark.
  EXPECT_EQ(Text(file->GetResource(kForm, 1, true)), std::string(100, 'z'));
}

TEST_F(PseudoResFile, ReplacingAndChangingMoveBlocksOnlyWhenTheUnitsDiffer) {
  CPseudoResFile* file = NewFile("change.q9b");
  ASSERT_NE(file, nullptr);
  TbHandle h = Data(std::string(100, 'x'));
  ASSERT_TRUE(file->AddResource(h, kForm, 1, true));
  ASSERT_TRUE(file->AddResource(Data("after"), kForm, 2, true));  // bounds the first block
  // The position is settled when the resource is added, before any update. No header on disk names
  // the block yet, so it may be rewritten where it is.
  const int32_t position = file->GetMap().EntryAt(1, 1)->position;
  // With the head, 100 bytes make 108 and 110 make 118, and both fit in two units of 64, or 128
  // bytes.
  TbSetHandleSize(h, 110);  // still two units with the head
  std::memset(*h, 'y', 110);
  ASSERT_TRUE(file->ChangedResource(h));
  EXPECT_EQ(file->GetMap().EntryAt(1, 1)->position, position);
  // With the head this is 408 bytes, or seven units. The second resource stands in the way of
  // growing on the spot, so the block has to move.
  TbSetHandleSize(h, 400);
  std::memset(*h, 'z', 400);
  ASSERT_TRUE(file->ChangedResource(h));
  EXPECT_NE(file->GetMap().EntryAt(1, 1)->position, position);
  // Adding under a type and id that exist replaces the entry instead of making a second one, as
  // the count of 2 shows. The handle h belonged to the entry and must not be used after this.
  ASSERT_TRUE(file->AddResource(Data("replaced"), kForm, 1, true)) << "the entry's own handle goes";
  EXPECT_EQ(file->CountResources(kForm, false), 2);
  ASSERT_TRUE(file->UpdateFile());
  file->Close(true);
  file = OpenFile("change.q9b");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(Text(file->GetResource(kForm, 1, false)), "replaced");
}

TEST_F(PseudoResFile, ANewEntryWithoutDataHasNoBlockAndStillVerifies) {
  CPseudoResFile* file = NewFile("nodata.q9b");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->AddResource(nullptr, kForm, 1, true));
  ASSERT_TRUE(file->AddResource(nullptr, kForm, 2, true));
  ASSERT_TRUE(file->UpdateFile());
  file->Close(true);
  // The open checks the map before it accepts a file, so a successful reopen already shows that
  // entries without a block are not taken for damage.
  file = OpenFile("nodata.q9b");
  ASSERT_NE(file, nullptr) << PseudoResError;
  EXPECT_EQ(file->CountResources(kForm, false), 2);
  EXPECT_EQ(file->GetResourceSize(kForm, 1), 0);
}

// ---- the open mark and the write lock ----

TEST_F(PseudoResFile, AMarkLeftByACrashRefusesTheOpenUnlessForced) {
  CPseudoResFile* file = NewFile("crash.q9b");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->AddResource(Data("kept"), kForm, 1, true));
  ASSERT_TRUE(file->UpdateFile());
  // The copy is taken while the file is open and updated, so its header carries the open mark that
  // a proper close would have cleared.
  std::filesystem::copy_file(folder / "crash.q9b", folder / "left.q9b");  // as a crash leaves it
  EXPECT_EQ(HeaderLong(Bytes("left.q9b"), 20), kPseudoResOpenMark);

  EXPECT_EQ(OpenFile("left.q9b"), nullptr);
  EXPECT_EQ(PseudoResError, kPseudoResNotPseudoFile);
  // Forcing gets past the mark, and OpenMarkFound lets the caller learn that it was there. The
  // original stays open meanwhile; the copy is a separate file with its own mark.
  CPseudoResFile* forced = OpenFile("left.q9b", true);
  ASSERT_NE(forced, nullptr) << PseudoResError;
  EXPECT_TRUE(forced->OpenMarkFound());
  EXPECT_EQ(Text(forced->GetResource(kForm, 1, false)), "kept");
  EXPECT_EQ(HeaderLong(Bytes("left.q9b"), 20), kPseudoResOpenMark) << "marked until closed";
  // Closing clears the mark, so the file that had to be forced can be opened normally from now on.
  forced->Close(true);
  EXPECT_EQ(HeaderLong(Bytes("left.q9b"), 20), 0u);
  file->Close(true);
  EXPECT_EQ(HeaderLong(Bytes("crash.q9b"), 20), 0u);
}

TEST_F(PseudoResFile, AFileAnotherProgramWritesIsRefusedEvenWhenForced) {
  NewFile("shared.q9b")->Close(true);
  // The other program: its own descriptor with the write lock a writer takes.
  const int fd = open((folder / "shared.q9b").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  // The braces zero the structure. A start and length of 0 cover the whole file to its end, and a
  // lock of this kind requires the process id field to be 0.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  // This lock belongs to the open descriptor and not to the process. It therefore conflicts with
  // locks taken through another descriptor of the same process, which lets one test play both
  // programs; ordinary process-wide locks would not collide with each other here.
  ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &lock), 0);
  const std::vector<uint8_t> before = Bytes("shared.q9b");
  const TbFileSpec spec = Spec("shared.q9b");
  EXPECT_EQ(OpenPseudoResFile(&spec, false), 0);
  EXPECT_EQ(PseudoResError, kPseudoResNotPseudoFile);
  EXPECT_EQ(Bytes("shared.q9b"), before) << "not even the open mark was written";
  // The second argument asks for a read-only open. Such an open takes no write lock, so the other
  // writer does not stop it.
  const int16_t reader = OpenPseudoResFile(&spec, true);
  EXPECT_NE(reader, 0) << "reading needs no lock";
  ClosePseudoResFile(reader, false);
  // Closing the only descriptor of this open file releases its lock, and nothing else has to be
  // undone before the next open for writing.
  close(fd);
  const int16_t writer = OpenPseudoResFile(&spec, false);
  EXPECT_NE(writer, 0) << "once the other program is gone";
  ClosePseudoResFile(writer, true);
}

TEST_F(PseudoResFile, AReadOnlyOpenWritesNothing) {
  CPseudoResFile* file = NewFile("ro.q9b");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->AddResource(Data("data"), kForm, 1, true));
  file->Close(true);
  const std::vector<uint8_t> before = Bytes("ro.q9b");
  CPseudoResFile* reader = OpenFile("ro.q9b", false, true);
  ASSERT_NE(reader, nullptr) << PseudoResError;
  EXPECT_EQ(Bytes("ro.q9b"), before) << "no open mark";
  EXPECT_EQ(Text(reader->GetResource(kForm, 1, false)), "data");
  EXPECT_TRUE(reader->UpdateFile()) << "nothing to write";
  // Even a close that asks for an update must leave the bytes alone, because the file was opened
  // for reading only.
  reader->Close(true);
  EXPECT_EQ(Bytes("ro.q9b"), before) << "no header at close";
}

// An open for writing puts its mark in the header, and the check may still refuse the file. The
// mark must then be taken back, or a refused file would afterwards look like one left by a crash.
TEST_F(PseudoResFile, AFailedOpenLeavesNoMarkBehind) {
  CPseudoResFile* file = NewFile("bad.q9b");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->AddResource(Data("12345678"), kForm, 1, true));
  file->Close(true);
  // Claim a second entry over the same block: the check finds its units twice.
  std::vector<uint8_t> b = Bytes("bad.q9b");
  const uint32_t mapAt = HeaderLong(b, 8);
  b[mapAt + 2] = 2;  // the list's entry count
  // An entry is 20 bytes, so the second starts at 8 + 20 = 28. As an exact copy it names the same
  // units as the first, which is the damage the check has to find.
  std::memcpy(b.data() + mapAt + 28, b.data() + mapAt + 8, 20);  // within the map's room
  WriteBytes("bad.q9b", b);
  const std::vector<uint8_t> before = Bytes("bad.q9b");
  EXPECT_EQ(OpenFile("bad.q9b"), nullptr);
  EXPECT_EQ(PseudoResError, kPseudoResNotPseudoFile);
  EXPECT_EQ(Bytes("bad.q9b"), before) << "the open mark was taken back";
}

TEST_F(PseudoResFile, TheCheckFindsUnitsNotInUseAndBlocksBeyondTheTable) {
  CPseudoResFile* file = NewFile("check.q9b");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->AddResource(Data("12345678"), kForm, 1, true));
  ASSERT_TRUE(file->UpdateFile());
  // The pointer reaches into the live map, so the cases below alter what Verify sees without
  // touching the file.
  PseudoResEntry* entry = file->GetMap().EntryAt(1, 1);
  const PseudoResEntry saved = *entry;
  struct Case { int32_t position; int32_t length; int16_t error; };
  // The new file's map room is free once the map has gone to room of its own.
  const Case kCases[] = {{kPseudoResNewMapStart, 16, kPseudoResUnitFree},
                         {5600, 300000, kPseudoResUnitFree},
                         {saved.position, saved.length, 0}};
  for (const Case& c : kCases) {
    entry->position = c.position;
    entry->length = c.length;
    EXPECT_EQ(file->Verify(nullptr, nullptr), c.error == 0) << c.position;
    EXPECT_EQ(PseudoResError, c.error) << c.position;
  }
  // With one type list the callback runs three times: 0 of 1 at the start, 1 of 1 before that
  // list, and 1 of 1 at the end. The pointer passed to Verify comes back to the callback as its
  // last argument.
  std::vector<std::pair<int32_t, int32_t>> calls;
  auto record = [](int32_t done, int32_t total, void* seen) -> int16_t {
    static_cast<std::vector<std::pair<int32_t, int32_t>>*>(seen)->emplace_back(done, total);
    return 0;
  };
  EXPECT_TRUE(file->Verify(record, &calls));
  const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 1}, {1, 1}, {1, 1}};
  EXPECT_EQ(calls, expected) << "before, before the one list, at the end";
  // Any result other than 0 that the callback returns here stops the check. Verify then fails with
  // an error of its own, so a caller can tell a cancelled check from a damaged file.
  auto cancel = [](int32_t, int32_t, void*) -> int16_t { return 1; };
  EXPECT_FALSE(file->Verify(cancel, nullptr));
  EXPECT_EQ(PseudoResError, kPseudoResCancelled);
}

// An entry's length is outside input: one that the file cannot hold fails the get and the plain
// copy as a short read would, without first asking for the room it names (1.3 GB from a 6 KB file).
TEST_F(PseudoResFile, AnEntryLongerThanTheFileIsRefusedBeforeItsRoomIsAsked) {
  CPseudoResFile* file = NewFile("long.q9b");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->AddResource(Data("12345678"), kForm, 1, true));
  ASSERT_TRUE(file->UpdateFile());
  PseudoResEntry* entry = file->GetMap().EntryAt(1, 1);
  const PseudoResEntry saved = *entry;
  struct Case { const char* what; int32_t position; int32_t length; };
  // The three cases reach the end of the file in different ways. In the last, position plus length
  // exceeds the largest 32-bit number, so a bounds test that adds the two in 32 bits would wrap to
  // a negative end and let it pass.
  const Case kCases[] = {{"a length of 1.3 GB", saved.position, 1312902432},
                         {"a length just past the end", saved.position, 1 << 20},
                         {"a position near the largest", INT32_MAX - 16, 64}};
  for (const Case& c : kCases) {
    entry->position = c.position;
    entry->length = c.length;
    // Emptying the handle makes the get read from the file. Data already in memory would be
    // returned without the bad length being looked at.
    if (entry->block) TbEmptyHandle(entry->block);
    AllocationProbe probe;
    EXPECT_EQ(file->GetResource(kForm, 1, true), nullptr) << c.what;
    EXPECT_EQ(PseudoResError, kTbEofErr) << c.what;
    EXPECT_EQ(file->ReadResourceCopy(kForm, 1, nullptr), nullptr) << c.what << ", copied";
    EXPECT_EQ(PseudoResError, kTbEofErr) << c.what << ", copied";
    // A get that asked for 1.3 GB and was turned down would end with no handle as well. The probe
    // tells the two apart: no request may have been refused, because none of that size may have
    // been made.
    EXPECT_EQ(probe.LargestRefused(), 0) << c.what;
  }
  *entry = saved;
  if (entry->block) TbEmptyHandle(entry->block);
  EXPECT_EQ(Text(file->GetResource(kForm, 1, true)), "12345678");
  TbHandle copy = file->ReadResourceCopy(kForm, 1, nullptr);
  EXPECT_EQ(Text(copy), "12345678");
  TbDisposeHandle(copy);
}

// A write that fails half-way through an update: the header on disk still describes a file that
// verifies, because it is written last.
TEST_F(PseudoResFile, AnUpdateThatFailsHalfWayLeavesAFileThatVerifies) {
  CPseudoResFile* file = NewFile("half.q9b");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->AddResource(Data("first"), kForm, 1, true));
  ASSERT_TRUE(file->UpdateFile());
  // A block that needs a second region, whose bitmap block lies past a size limit.
  ASSERT_TRUE(file->AddResource(Data(std::string(262144, 'q')), kCode, 2, true));
  // The end of the new data block, taken from the second type's first entry. Position and length
  // are known before the update, since the block was allocated when the resource was added.
  const int32_t dataEnd = file->GetMap().EntryAt(2, 1)->position + file->GetMap().EntryAt(2, 1)->length;
  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit limit = saved;
  // Writes up to the end of the data block still succeed and the first one beyond it fails. The
  // update therefore gets part of its work done and then stops at the second region's bitmap
  // block.
  limit.rlim_cur = rlim_t(dataEnd);
  // A write past the limit raises this signal, which by default ends the process. Ignored, it lets
  // the write return an error that UpdateFile can report.
  auto previous = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &limit);
  const bool updated = file->UpdateFile();
  // The limit holds for the whole process, so it is lifted before anything is checked or another
  // file is written.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  EXPECT_FALSE(updated);
  // Closes without an update, so that the changes which failed are not written after all now that
  // the limit is gone.
  file->Close(false);

  // Opened with force, so that the result does not depend on whether the failed update left the
  // open mark in the header.
  file = OpenFile("half.q9b", true);
  ASSERT_NE(file, nullptr) << PseudoResError;
  EXPECT_TRUE(file->Verify(nullptr, nullptr));
  EXPECT_EQ(Text(file->GetResource(kForm, 1, false)), "first");
}

TEST_F(PseudoResFile, ClosingWithoutUpdateKeepsTheHeaderOnDisk) {
  CPseudoResFile* file = NewFile("noupdate.q9b");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->AddResource(Data(std::string(300000, 'n')), kForm, 1, true));
  file->Close(false);  // the allocation end grew in memory only
  file = OpenFile("noupdate.q9b");
  ASSERT_NE(file, nullptr) << PseudoResError;
  // 5696 is the end of a new file's layout. The 300,000 bytes were allocated in memory, but
  // without an update no header recorded them, so the file reopens as empty.
  EXPECT_EQ(file->GetAllocationEnd(), 5696);
  EXPECT_EQ(file->CountTypes(), 0);
}

// ---- finding, getting and marks ----

TEST_F(PseudoResFile, AProtectedEntryHidesTheSameIdThatFollowsIt) {
  CPseudoResFile* file = NewFile("hide.q9b");
  ASSERT_NE(file, nullptr);
  TbHandle secret = Data("secret");
  ASSERT_TRUE(file->AddResource(secret, kForm, 5, true));
  ASSERT_TRUE(file->ProtectResource(secret));
  // A second entry of the same id, as old files may hold.
  PseudoResEntry copy = *file->GetMap().EntryAt(1, 1);
  copy.attributes = 0;
  // The copied entry must not share the handle: a handle belongs to one entry, and two owners
  // would each treat it as theirs.
  copy.block = nullptr;
  ASSERT_TRUE(const_cast<PseudoResMap&>(file->GetMap()).AddEntry(1, copy));
  int16_t t = 0, i = 0;
  // The search stops at the first entry with this id. That one is protected, so the answer is not
  // found, even though the plain entry 2 has the same id. Skipping on to it would hand out data
  // under an id that is meant to be hidden.
  EXPECT_FALSE(file->FindEntry(kForm, 5, &t, &i, false));
  EXPECT_EQ(PseudoResError, kPseudoResNotFound);
  EXPECT_TRUE(file->FindEntry(kForm, 5, &t, &i, true));
  EXPECT_EQ(i, 1);
  EXPECT_EQ(file->GetResource(kForm, 5, false), nullptr);
  // Counting works entry by entry and not by id, so the plain second entry is counted here
  // although no look-up reaches it.
  EXPECT_EQ(file->CountResources(kForm, false), 1);
  EXPECT_EQ(file->CountResources(kForm, true), 2);
}

TEST_F(PseudoResFile, LookUpsFollowEveryChangeOfTheMap) {
  CPseudoResFile* file = NewFile("lookups.q9b");
  ASSERT_NE(file, nullptr);
  const TbTypeCode kOther = TbFourCC("OTQ9");
  struct Step {
    std::function<bool()> change;
    std::vector<std::tuple<TbTypeCode, int16_t, int16_t>> found;  // type, id, entry index (0: none)
  };
  // Removing form 5 shifts form 6 from entry 2 to entry 1. Removing form 6 empties the first list,
  // so the other type moves from type index 2 to 1, and the form added last gets a new list behind
  // it. An answer remembered from before any of these steps would point at the wrong entry.
  const std::vector<Step> steps = {
      {[&] { return file->AddResource(Data("five"), kForm, 5, true); }, {{kForm, 5, 1}, {kForm, 6, 0}, {kOther, 5, 0}}},
      {[&] { return file->AddResource(Data("six"), kForm, 6, true); }, {{kForm, 5, 1}, {kForm, 6, 2}}},
      {[&] { return file->AddResource(Data("other"), kOther, 5, true); }, {{kForm, 5, 1}, {kOther, 5, 1}}},
      {[&] { return file->RemoveResource(kForm, 5, true); }, {{kForm, 5, 0}, {kForm, 6, 1}, {kOther, 5, 1}}},
      {[&] { return file->RemoveResource(kForm, 6, true); }, {{kForm, 6, 0}, {kOther, 5, 1}}},
      {[&] { return file->AddResource(Data("six again"), kForm, 6, true); }, {{kForm, 6, 1}, {kOther, 5, 1}}},
  };
  for (size_t s = 0; s < steps.size(); ++s) {
    ASSERT_TRUE(steps[s].change()) << "step " << s;
    for (int pass = 0; pass < 2; ++pass) {  // the second pass is answered from what the first found
      for (const auto& [type, id, index] : steps[s].found) {
        int16_t t = 0, i = 0;
        EXPECT_EQ(file->FindEntry(type, id, &t, &i, true), index != 0) << "step " << s << " id " << id;
        EXPECT_EQ(i, index) << "step " << s << " id " << id;
        if (index != 0) {
          // The entry index alone would not show a stale type index, since both types may have an
          // entry 1. Reading the id through both indexes does.
          EXPECT_EQ(file->GetMap().EntryAt(t, i)->id, id);
        }
      }
    }
  }
  ASSERT_TRUE(file->UpdateFile());
  file->Close(true);
  file = OpenFile("lookups.q9b");
  ASSERT_NE(file, nullptr);
  TbHandle six = file->GetResource(kForm, 6, true);
  ASSERT_NE(six, nullptr) << "a map read again is looked up afresh";
  EXPECT_EQ(std::string(*six, size_t(TbGetHandleSize(six))), "six again");
}

TEST_F(PseudoResFile, ProtectedDataIsScrambledInTheFileAndPlainInMemory) {
  CPseudoResFile* file = NewFile("prot.q9b");
  ASSERT_NE(file, nullptr);
  const std::string plain = "0123456789abcdefghijklmnopqrstuvwxyz!";  // 37 bytes: 9 words and one byte
  TbHandle h = Data(plain);
  ASSERT_TRUE(file->AddResource(h, kForm, 9, true));
  // The mark only records that the data is to be protected. The scrambling happens when the update
  // writes the block.
  ASSERT_TRUE(file->SetResourceMark(h, kPseudoResMarkProtectFirstVariant));
  ASSERT_TRUE(file->UpdateFile());
  EXPECT_EQ(Text(h), plain) << "the write leaves memory plain";
  const PseudoResEntry entry = *file->GetMap().EntryAt(1, 1);
  const std::vector<uint8_t> b = Bytes("prot.q9b");
  const std::string stored(reinterpret_cast<const char*>(b.data()) + entry.position + 8, plain.size());
  // Words of 4 bytes are scrambled, and 9 of them cover the first 36 bytes. The byte left over
  // does not fill a word and so is compared separately.
  EXPECT_NE(stored.substr(0, 36), plain.substr(0, 36));
  EXPECT_EQ(stored[36], plain[36]) << "a trailing byte is stored as it is";
  file->Close(true);
  file = OpenFile("prot.q9b");
  ASSERT_NE(file, nullptr) << PseudoResError;
  EXPECT_EQ(file->GetResource(kForm, 9, false), nullptr);
  EXPECT_EQ(Text(file->GetResource(kForm, 9, true)), plain);
}

TEST_F(PseudoResFile, ProtectionFollowsTheVariantAndTheKeyProvider) {
  CPseudoResFile* file = NewFile("keys.q9b");
  ASSERT_NE(file, nullptr);
  const std::string plain(64, 'k');
  TbHandle variant = Data(plain);
  TbHandle provided = Data(plain);
  ASSERT_TRUE(file->AddResource(variant, kForm, 1, true));
  ASSERT_TRUE(file->AddResource(provided, kForm, 2, true));
  ASSERT_TRUE(file->ProtectResource(variant));
  ASSERT_TRUE(file->ProtectResource(provided));
  // The stamp takes part in the key. With both stamps made equal, a difference between the stored
  // blocks can come only from what else the key is made of.
  file->GetMap().EntryAt(1, 2)->stamp = file->GetMap().EntryAt(1, 1)->stamp;
  // The provider gives a number for id 2 and 0 for id 1, so the two equal texts must come out
  // differently on disk.
  file->SetKeyProvider([](TbTypeCode, int16_t id) -> uint32_t { return id == 2 ? 0x12345678u : 0; });
  ASSERT_TRUE(file->UpdateFile());
  const std::vector<uint8_t> b = Bytes("keys.q9b");
  const std::string one(reinterpret_cast<const char*>(b.data()) + file->GetMap().EntryAt(1, 1)->position + 8, 64);
  const std::string two(reinterpret_cast<const char*>(b.data()) + file->GetMap().EntryAt(1, 2)->position + 8, 64);
  EXPECT_NE(one, two) << "same data and stamp, different keys";
  file->Close(true);
  file = OpenFile("keys.q9b");
  ASSERT_NE(file, nullptr);
  // The file does not store the provider. The reopened object must be given the same one before
  // the first get, or resource 2 would be unscrambled with another key.
  file->SetKeyProvider([](TbTypeCode, int16_t id) -> uint32_t { return id == 2 ? 0x12345678u : 0; });
  EXPECT_EQ(Text(file->GetResource(kForm, 1, true)), plain);
  EXPECT_EQ(Text(file->GetResource(kForm, 2, true)), plain);
}

TEST_F(PseudoResFile, ProtectedDataIsNeverCopiedIntoAnotherFile) {
  CPseudoResFile* structure = NewFile("structure.q9b");
  ASSERT_NE(structure, nullptr);
  TbHandle h = Data("do not copy me");
  ASSERT_TRUE(structure->AddResource(h, kForm, 3, true));
  ASSERT_TRUE(structure->ProtectResource(h));
  CPseudoResFile* cache = NewFile("cache.res");
  ASSERT_NE(cache, nullptr);
  // The handle still belongs to the first file, and its entry there is what says that the data is
  // protected. The second file refuses the copy and is left without a type list for it.
  EXPECT_FALSE(cache->AddResourceCopy(h, kForm, 3, 0));
  EXPECT_EQ(PseudoResError, kPseudoResProtectedCopy);
  EXPECT_EQ(cache->CountTypes(), 0);
  EXPECT_EQ(structure->ReadResourceCopy(kForm, 3, nullptr), nullptr) << "hidden from plain copies too";
}

TEST_F(PseudoResFile, GetsCountUsesAndRememberThePurgeableMark) {
  CPseudoResFile* file = NewFile("uses.q9b");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->AddResource(Data("u"), kForm, 1, true));
  ASSERT_TRUE(file->UpdateFile());
  file->Close(true);
  file = OpenFile("uses.q9b");
  ASSERT_NE(file, nullptr);
  TbHandle h = file->GetResource(kForm, 1, false);
  ASSERT_NE(h, nullptr);
  const PseudoResEntry* entry = file->GetMap().EntryAt(1, 1);
  EXPECT_EQ(entry->attributes & 0xFF, 255) << "a load sets 254, its get counts one";
  EXPECT_TRUE(file->WasPurgeable(h));
  EXPECT_FALSE(entry->attributes & kPseudoResPurgeable);
  file->GetResource(kForm, 1, false);
  // The first check looked at the low 8 bits, where the count is. This one takes 10, so it also
  // shows that the wrap carries nothing into the two bits above: 255 + 1 gives 0 and not 256.
  EXPECT_EQ(entry->attributes & 0x3FF, 0) << "255 wraps to 0";
  // Each get remembers whether the entry was purgeable just before it. The first get cleared the
  // mark, so the second finds it off.
  EXPECT_FALSE(file->WasPurgeable(h));
  EXPECT_EQ(file->WasPurgeable(Data("x")), false);
  EXPECT_EQ(PseudoResError, kPseudoResNoFileOfHandle);
}

TEST_F(PseudoResFile, ADetachedHandleIsTheCallersAndAGetReadsAgain) {
  CPseudoResFile* file = NewFile("detach.q9b");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->AddResource(Data("again"), kForm, 1, true));
  ASSERT_TRUE(file->UpdateFile());
  TbHandle first = file->GetResource(kForm, 1, false);
  // After this the entry has no data in memory and the handle is no longer the file's. The caller
  // disposes it, and the next get makes a new one from disk, which is why the update above has to
  // come first.
  ASSERT_TRUE(file->DetachResource(first));
  EXPECT_FALSE(file->FindEntryOfHandle(first, nullptr, nullptr));
  TbHandle second = file->GetResource(kForm, 1, false);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(Text(second), "again");
  EXPECT_EQ(Text(first), "again");
  TbDisposeHandle(first);
}

TEST_F(PseudoResFile, RemovingTheLastResourceOfATypeRemovesItsListAndItsName) {
  CPseudoResFile* file = NewFile("remove.q9b");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->AddResource(Data("a"), kForm, 1, true));
  ASSERT_TRUE(file->AddResource(Data("b"), kCode, 2, true));
  ASSERT_TRUE(file->SetResourceName(kCode, 2, P("gone").data()));
  ASSERT_TRUE(file->RemoveResource(kCode, 2, false));
  // The caller owns the array and deletes it. Its positions count from 0, unlike the type indexes
  // of the file itself.
  VLongArray* types = file->GetTypes();
  ASSERT_NE(types, nullptr);
  EXPECT_EQ(types->GetCount(), 2) << "FOQ9 and NAM#";
  int32_t type = 0;
  types->GetAt(0, &type);
  EXPECT_EQ(TbTypeCode(type), kForm);
  types->GetAt(1, &type);
  EXPECT_EQ(TbTypeCode(type), kTypeNameList);
  delete types;
  TbHandle names = file->GetResource(kTypeNameList, kNameListID, true);
  ASSERT_NE(names, nullptr);
  // Four bytes hold the number of groups, and the remaining eight are the head of the group for
  // the removed type, now without any records.
  EXPECT_EQ(TbGetHandleSize(names), 4 + 8) << "the group stays, empty";
  EXPECT_FALSE(file->RemoveResource(kCode, 2, false));
  // Removing what is not there reports this error and not the one a failed look-up gives, which
  // matters to callers that tell the two apart.
  EXPECT_EQ(PseudoResError, kPseudoResNoFileOfHandle);
}

TEST_F(PseudoResFile, RemoveAllOfTypeTakesEveryEntry) {
  CPseudoResFile* file = NewFile("all.q9b");
  ASSERT_NE(file, nullptr);
  for (int16_t id = 1; id <= 5; ++id) ASSERT_TRUE(file->AddResource(Data("r"), kForm, id, true));
  ASSERT_TRUE(file->AddResource(Data("s"), kCode, 1, true));
  // Entries move up as others are removed, so taking them out by a rising index would skip every
  // second one. Five entries in one list would show that.
  file->RemoveAllOfType(kForm);
  EXPECT_EQ(file->FindType(kForm), 0);
  EXPECT_EQ(file->CountTypes(), 1);
  ASSERT_TRUE(file->UpdateFile());
  EXPECT_TRUE(file->Verify(nullptr, nullptr));
}

TEST_F(PseudoResFile, WriteNewResourceWritesItsBlockAtOnce) {
  CPseudoResFile* file = NewFile("direct.q9b");
  ASSERT_NE(file, nullptr);
  // The caller supplies the stamp here, 1234, and the data is copied to disk during the call. The
  // entry gets a position and a length but no handle.
  ASSERT_TRUE(file->WriteNewResource("direct", 6, kForm, 4, 1234));
  EXPECT_EQ(file->GetStamp(kForm, 4, false), 1234u);
  EXPECT_EQ(file->FindResourceHandle(kForm, 4), nullptr) << "the entry keeps no data";
  uint32_t stamp = 0;
  TbHandle copy = file->ReadResourceCopy(kForm, 4, &stamp);
  EXPECT_EQ(Text(copy), "direct") << "already in the file";
  EXPECT_EQ(stamp, 1234u);
  TbDisposeHandle(copy);
  // The changed mark is off because the block is already written. With it on, the next update
  // would look for data in memory that the entry does not have.
  EXPECT_FALSE(file->GetMap().EntryAt(1, 1)->attributes & kPseudoResChanged);
}

TEST_F(PseudoResFile, AFailedDirectWriteLeavesTheResourceAsItWas) {
  CPseudoResFile* file = NewFile("keep.q9b");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->WriteNewResource("original", 8, kForm, 4, 1));
  ASSERT_TRUE(file->UpdateFile());
  const PseudoResEntry before = *file->GetMap().EntryAt(1, 1);
  // The fault function returns how many bytes a write may store, and 0 makes each one fail until
  // the function is removed.
  TbSetWriteFault([](int64_t, int32_t, void*) { return 0; }, nullptr);  // the disk takes nothing
  const bool written = file->WriteNewResource("replacement", 11, kForm, 4, 2);
  // Removed before the first check, so that a failing check cannot leave later writes broken.
  TbSetWriteFault(nullptr, nullptr);
  EXPECT_FALSE(written);
  const PseudoResEntry after = *file->GetMap().EntryAt(1, 1);
  // The entry must go on naming the old block with its old stamp. If it had been pointed at the
  // new block, the failed write would have lost data that was already in the file.
  EXPECT_EQ(after.position, before.position);
  EXPECT_EQ(after.stamp, 1u);
  uint32_t stamp = 0;
  TbHandle copy = file->ReadResourceCopy(kForm, 4, &stamp);
  EXPECT_EQ(Text(copy), "original");
  TbDisposeHandle(copy);
}

TEST_F(PseudoResFile, ListDuplicateIDsReportsEachEarlierEntry) {
  CPseudoResFile* file = NewFile("dups.q9b");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->AddResource(Data("first"), kForm, 8, true));
  PseudoResEntry later = *file->GetMap().EntryAt(1, 1);
  later.block = nullptr;
  // The entry's length includes the 8-byte head, so 20 here means 12 bytes of data. The earlier
  // entry holds 5, which lets the check below tell whose length is listed.
  later.length = 20;
  ASSERT_TRUE(const_cast<PseudoResMap&>(file->GetMap()).AddEntry(1, later));
  TbHandle list = file->ListDuplicateIDs(nullptr, nullptr);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(TbGetHandleSize(list), kPseudoResListRecordSize);
  int32_t length = 0;
  std::memcpy(&length, *list + 6, 4);
  EXPECT_EQ(length, 12) << "the later entry's data length";
  TbDisposeHandle(list);
}

// ---- names and ids ----

TEST_F(PseudoResFile, NamesGoFirstInTheirGroupAreCutAndOverwritten) {
  CPseudoResFile* file = NewFile("names.q9b");
  ASSERT_NE(file, nullptr);
  for (int16_t id = 1; id <= 3; ++id) ASSERT_TRUE(file->AddResource(Data("n"), kForm, id, true));
  ASSERT_TRUE(file->AddResource(Data("m"), kCode, 1, true));
  ASSERT_TRUE(file->SetResourceName(kForm, 1, P("one").data()));
  ASSERT_TRUE(file->SetResourceName(kForm, 2, P(std::string(40, 'L')).data()));
  ASSERT_TRUE(file->SetResourceName(kCode, 1, P("code").data()));
  // Form 1 already has a name, so its record is overwritten in place. It neither adds a third
  // record nor moves to the front of its group.
  ASSERT_TRUE(file->SetResourceName(kForm, 1, P("uno").data()));
  EXPECT_FALSE(file->SetResourceName(kForm, 9, P("none").data()));
  EXPECT_EQ(PseudoResError, kPseudoResNotFound);

  TbHandle list = file->GetResource(kTypeNameList, kNameListID, true);
  ASSERT_NE(list, nullptr);
  // The list is a 4-byte group count followed by the groups. Each group is an 8-byte head plus 34
  // bytes per name, made of a 2-byte id and 32 bytes for the length byte and up to 31 characters.
  // Here that makes 4 + 76 + 42 = 122.
  ASSERT_EQ(TbGetHandleSize(list), 4 + (8 + 2 * 34) + (8 + 34));
  const uint8_t* b = reinterpret_cast<const uint8_t*>(*list);
  int32_t groups = 0, count = 0;
  int16_t firstID = 0;
  std::memcpy(&groups, b, 4);
  std::memcpy(&count, b + 8, 4);
  std::memcpy(&firstID, b + 12, 2);
  EXPECT_EQ(groups, 2);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(firstID, 2) << "the later record went first";
  unsigned char name[32];
  ASSERT_TRUE(file->GetResourceName(kForm, 2, name));
  // The name was 40 characters long. One byte of the 32 holds the length, so 31 characters are
  // kept.
  EXPECT_EQ(FromP(name), std::string(31, 'L'));
  ASSERT_TRUE(file->GetResourceName(kForm, 1, name));
  EXPECT_EQ(FromP(name), "uno");
  ASSERT_TRUE(file->GetResourceName(kForm, 3, name));
  EXPECT_EQ(FromP(name), "") << "no record";
  TbHandle names = file->GetResourceNames(kForm);
  // One 32-byte name for each resource of the type, in entry order and whether it has a name or
  // not. The third starts at byte 64, and its length byte is 0 because form 3 has none.
  ASSERT_EQ(TbGetHandleSize(names), 3 * 32);
  EXPECT_EQ(FromP(reinterpret_cast<unsigned char*>(*names)), "uno");
  EXPECT_EQ(reinterpret_cast<unsigned char*>(*names)[64], 0);
  TbDisposeHandle(names);
  EXPECT_EQ(file->GetNamedResourceID(kCode, P("code").data(), false), 1);
  EXPECT_EQ(file->GetNamedResourceID(kCode, P("uno").data(), false), 0);
  EXPECT_EQ(PseudoResError, kPseudoResNotFound);
}

TEST_F(PseudoResFile, UniqueIDIsNeverTakenZeroOrNegative) {
  CPseudoResFile* file = NewFile("ids.q9b");
  ASSERT_NE(file, nullptr);
  for (int16_t id = 1; id <= 200; ++id) ASSERT_TRUE(file->AddResource(nullptr, kForm, id, true));
  // UniqueID does not reserve what it returns, so the same id may come up more than once. Only ids
  // already in the list are ruled out.
  for (int k = 0; k < 300; ++k) {
    const int16_t id = file->UniqueID(kForm);
    ASSERT_GT(id, 200);
    ASSERT_FALSE(file->FindEntry(kForm, id, nullptr, nullptr, true));
  }
}

TEST_F(PseudoResFile, UniqueIDFindsTheLastFreeIdAndReportsAFullType) {
  CPseudoResFile* file = NewFile("full.q9b");
  ASSERT_NE(file, nullptr);
  // Every id but 17 taken, in one list (entries without data).
  const int16_t t = const_cast<PseudoResMap&>(file->GetMap()).AddType(kForm);
  // The counter is 32 bits wide on purpose: a 16-bit one could not go past 32767, and the loop
  // would not end.
  for (int32_t id = 1; id <= 32767; ++id) {
    if (id == 17) continue;
    // Goes straight to the map, so no blocks are allocated and no data is handled for the 32,766
    // entries.
    ASSERT_TRUE(const_cast<PseudoResMap&>(file->GetMap()).AddEntry(t, PseudoResEntry{nullptr, 0, 0, 0, int16_t(id), 0}));
  }
  EXPECT_EQ(file->UniqueID(kForm), 17);
  ASSERT_TRUE(const_cast<PseudoResMap&>(file->GetMap()).AddEntry(t, PseudoResEntry{nullptr, 0, 0, 0, 17, 0}));
  // 0 is free to serve as the failure result because it is not handed out as an id.
  EXPECT_EQ(file->UniqueID(kForm), 0);
  EXPECT_EQ(PseudoResError, kPseudoResNoFreeID);
}

// ---- purging ----

TEST_F(PseudoResFile, PurgeFreesPurgeableDataBeyondWhatIsInUse) {
  CPseudoResFile* file = NewFile("purge.q9b");
  ASSERT_NE(file, nullptr);
  for (int16_t id = 1; id <= 4; ++id) ASSERT_TRUE(file->AddResource(Data(std::string(1000, 'p')), kForm, id, true));
  ASSERT_TRUE(file->UpdateFile());
  file->Close(true);
  file = OpenFile("purge.q9b");
  ASSERT_NE(file, nullptr);
  TbHandle h[5] = {};
  // The index is the id, and h[0] stays unused. Each of these gets loads the data and leaves the
  // use count at 255.
  for (int16_t id = 1; id <= 4; ++id) h[id] = file->GetResource(kForm, id, false);
  file->GetResource(kForm, 1, false);  // 255 wraps to 0: the first candidate
  // This has to follow the gets, because a get clears the purgeable mark.
  for (int16_t id = 1; id <= 3; ++id) file->MarkResourcePurgeable(h[id]);
  file->LockResource(h[3]);  // purgeable, but someone holds a pointer into it
  // Only 10 bytes are asked for, but data goes a whole resource at a time, so 1,000 are freed.
  // Form 2 is purgeable too, yet its count of 255 keeps it at this level.
  EXPECT_EQ(file->PurgeResources(10, 1), 1000) << "only the entry used 0 times is at level 1";
  EXPECT_EQ(file->FindResourceHandle(kForm, 1), nullptr);
  EXPECT_EQ(PurgePseudoResources(100000), 1000) << "2 goes; 3 is locked, 4 not purgeable";
  EXPECT_NE(file->FindResourceHandle(kForm, 3), nullptr);
  EXPECT_NE(file->FindResourceHandle(kForm, 4), nullptr);
  // Purging drops only the copy in memory. The entry still names its block on disk, so the next
  // get loads the data again.
  EXPECT_EQ(Text(file->GetResource(kForm, 1, false)), std::string(1000, 'p')) << "read again";
}

// ---- the alternate file ----

TEST_F(PseudoResFile, AnAlternateFileIsMadeOnlyByAWriteIntoIt) {
  CPseudoResFile* file = NewFile("base.q9b");
  ASSERT_NE(file, nullptr);
  CPseudoCustResFile* alternate = gPseudoResManager->GetAlternateFile(file, TbFourCC("Q9Q9"));
  ASSERT_NE(alternate, nullptr);
  // The second call passes 0 and gets the object made by the first, so a file has one alternate
  // and asking again does not replace it.
  EXPECT_EQ(gPseudoResManager->GetAlternateFile(file, 0), alternate);
  // The object exists without a file behind it. Until something is added it answers as an empty
  // file would: no type, 1 as the first unique id, and a check that passes.
  EXPECT_FALSE(alternate->IsOpen());
  EXPECT_EQ(alternate->GetIndexedType(1), kPseudoResUnknownType);
  EXPECT_EQ(alternate->UniqueID(kForm), 1);
  EXPECT_TRUE(alternate->Verify(nullptr, nullptr));
  EXPECT_FALSE(std::filesystem::exists(folder / "base.REA"));
  EXPECT_EQ(gPseudoResManager->Current(), file);

  ASSERT_TRUE(alternate->AddResource(Data("custom"), kList, 1, true));
  EXPECT_TRUE(std::filesystem::exists(folder / "base.REA"));
  EXPECT_FALSE(gPseudoResManager->InChain(alternate)) << "never in the chain";
  EXPECT_EQ(gPseudoResManager->Current(), file);
  file->Close(true);  // closes the alternate with update
  EXPECT_EQ(gAllPseudoResFiles->GetCount(), 0);

  file = OpenFile("base.q9b");
  ASSERT_NE(file, nullptr);
  // Closing the file also closed its alternate and emptied the list of open files, so the old
  // pointer must not be used and the alternate is asked for again.
  alternate = gPseudoResManager->GetAlternateFile(file, TbFourCC("Q9Q9"));
  ASSERT_NE(alternate, nullptr);
  EXPECT_TRUE(alternate->IsOpen());
  EXPECT_EQ(Text(alternate->GetResource(kList, 1, false)), "custom");
}

TEST_F(PseudoResFile, TheAlternateNameReplacesTheExtension) {
  struct Case { const char* owner; const char* client; const char* server; };
  // The text after the last dot is replaced, so a.b.c becomes a.b.REA. A name without a dot has no
  // extension to cut, and the new one then becomes the whole name.
  const Case kCases[] = {{"db.q9b", "db.REA", "db.Q9A"}, {"a.b.c", "a.b.REA", "a.b.Q9A"}, {"plain", "REA", "Q9A"}};
  for (const Case& c : kCases) {
    for (bool server : {false, true}) {
      // The name is formed when the object is constructed, so the switch has to be set before
      // that.
      PseudoResOnServer = server;
      CPseudoCustResFile alternate(Spec(c.owner), 0);
      const TbFileSpec& spec = alternate.GetSpec();
      // The name is a length byte followed by that many characters, without a closing zero, so the
      // length must be passed on.
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]), server ? c.server : c.client)
          << c.owner;
    }
  }
}

// ---- the server's switches ----

TEST_F(PseudoResFile, OnTheServerLoadingCanBeSwitchedOffAndOwnersAreKept) {
  PseudoResOnServer = true;
  CPseudoResFile* file = NewFile("server.q9b");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->AddResource(Data("served"), kForm, 1, true));
  ASSERT_TRUE(file->UpdateFile());
  file->Close(true);
  file = OpenFile("server.q9b");
  ASSERT_NE(file, nullptr);
  // On the server the low 10 bits hold the number of the process that is editing, where otherwise
  // the uses are counted. The gets below must therefore not add to them.
  file->GetMap().EntryAt(1, 1)->attributes |= 5;  // process 5 holds the edit lock
  // Returns the setting that was in force before the call. This first call gives true and the one
  // below gives false, which lets a caller put the old value back.
  EXPECT_TRUE(SetPseudoResLoad(false));
  TbHandle h = file->GetResource(kForm, 1, false);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(*h, nullptr) << "an empty handle, nothing read";
  EXPECT_FALSE(SetPseudoResLoad(true));
  // A handle given out empty is filled in place once loading is on, so callers that kept it see
  // the data without asking for a new one.
  EXPECT_EQ(file->GetResource(kForm, 1, false), h) << "the same handle, now loaded";
  EXPECT_EQ(Text(h), "served");
  EXPECT_EQ(file->GetEditOwner(kForm, 1), 5);
  EXPECT_EQ(file->GetMap().EntryAt(1, 1)->attributes & 0x3FF, 5);
}

TEST_F(PseudoResFile, EditOwnersAbove1023KeepTheirNumbers) {
  PseudoResOnServer = true;
  CPseudoResFile* file = NewFile("owners.q9b");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->AddResource(Data("one"), kForm, 1, true));
  ASSERT_TRUE(file->AddResource(Data("two"), kForm, 2, true));
  file->SetEditOwner(kForm, 1, 1500);
  // 1500 - 1024 = 476, which is what would remain of 1500 in 10 bits. The two entries therefore
  // hold the same bits, and only an owner number kept outside the map can tell them apart.
  file->SetEditOwner(kForm, 2, 1500 & 0x3FF);
  EXPECT_EQ(file->GetEditOwner(kForm, 1), 1500) << "not cut to its low 10 bits";
  EXPECT_EQ(file->GetEditOwner(kForm, 2), 476);
  EXPECT_EQ(file->GetMap().EntryAt(1, 1)->attributes & 0x3FF, file->GetMap().EntryAt(1, 2)->attributes & 0x3FF)
      << "the map's bits are left alone";
  // Owner 0 means that nobody is editing, so setting it releases the entry, including a number
  // above 1023.
  file->SetEditOwner(kForm, 1, 0);
  EXPECT_EQ(file->GetEditOwner(kForm, 1), 0);
}

}  // namespace

namespace {

// The key of protected data is its stamp: a new stamp without the data rewritten would leave data
// on disk that no longer unscrambles.
TEST_F(PseudoResFile, ProtectedDataSurvivesANewStampWithoutNewData) {
  CPseudoResFile* file = NewFile("restamp.q9b");
  ASSERT_NE(file, nullptr);
  const std::string plain = "design object kept under its stamp";
  TbHandle h = Data(plain);
  ASSERT_TRUE(file->AddResource(h, kForm, 4, true));
  ASSERT_TRUE(file->SetResourceMark(h, kPseudoResMarkProtect));
  file->GetMap().EntryAt(1, 1)->stamp = 1000;  // an old stamp, so that the next one differs
  ASSERT_TRUE(file->UpdateFile());
  file->Close(true);

  file = OpenFile("restamp.q9b");
  ASSERT_NE(file, nullptr);
  // Adding without data to an entry that exists gives it a new stamp and keeps its data. The data
  // is still on disk under the old stamp, so it has to be read with that one before the stamp
  // changes, and then written again under the new one.
  ASSERT_TRUE(file->AddResource(nullptr, kForm, 4, true));
  EXPECT_NE(file->GetMap().EntryAt(1, 1)->stamp, 1000u);
  ASSERT_TRUE(file->UpdateFile());
  file->Close(true);

  file = OpenFile("restamp.q9b");
  ASSERT_NE(file, nullptr);
  // Reading after another reopen shows that the stamp in the map and the scrambling of the block
  // agree on disk, not just in memory.
  EXPECT_EQ(Text(file->GetResource(kForm, 4, true)), plain);
}

TEST_F(PseudoResFile, ProtectingPurgedDataScramblesWhatIsOnDisk) {
  CPseudoResFile* file = NewFile("purged.q9b");
  ASSERT_NE(file, nullptr);
  const std::string plain = "written plain, protected later";
  ASSERT_TRUE(file->AddResource(Data(plain), kForm, 6, true));
  ASSERT_TRUE(file->UpdateFile());
  file->Close(true);

  file = OpenFile("purged.q9b");
  ASSERT_NE(file, nullptr);
  TbHandle h = file->GetResource(kForm, 6, true);
  ASSERT_NE(h, nullptr);
  // The handle remains valid but holds no data, and the only copy left is the plain one on disk.
  TbEmptyHandle(h);  // purged behind the file's back
  // Marking alone would not be enough: the update would have nothing in memory to write, and the
  // plain block would stay under an entry marked as protected. The data has to be brought back in
  // and written again.
  ASSERT_TRUE(file->SetResourceMark(h, kPseudoResMarkProtect));
  ASSERT_TRUE(file->UpdateFile());
  const PseudoResEntry entry = *file->GetMap().EntryAt(1, 1);
  const std::vector<uint8_t> b = Bytes("purged.q9b");
  EXPECT_NE(std::string(reinterpret_cast<const char*>(b.data()) + entry.position + 8, plain.size()), plain);
  file->Close(true);

  file = OpenFile("purged.q9b");
  ASSERT_NE(file, nullptr);
  // Comparing the stored bytes shows only that they changed. Reading them back through the file
  // shows that they can still be unscrambled.
  EXPECT_EQ(Text(file->GetResource(kForm, 6, true)), plain);
}

}  // namespace
