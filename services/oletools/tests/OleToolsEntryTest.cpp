// The object-container plug-in driven through its entry as the programs drive it: an area started on
// a form's table binds the field its object name names, a file inserted by the command lands in the
// field in the area's layout and comes back into a second area started on the same record, Delete
// empties the field, a damaged value shows no document, and a document opened with the desktop's
// program (a stand-in for xdg-open on the PATH that rewrites the copy) is taken back into the field
// at the idle passes. The engine's side is a record of one table kept by the test's call-back entry.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "language/callback/AreaDroppedData.h"
#include "language/callback/PluginWindows.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "services/oletools/OleTools.h"
#include "services/oletools/OleToolsState.h"
#include "services/oletools/OleToolsValue.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/EngineBlock.h"

namespace {

constexpr int16_t kTable = 2, kDocumentField = 3;

// The current record of table 2: "Name" (alpha), "Photo" (picture, field 2), "Document" (BLOB, 3).
struct Record {
  std::map<int16_t, std::vector<uint8_t>> values;
  int writes = 0;
};
Record gRecord;

// Writes a counted string: the length in the first byte, the text after it and no closing zero.
// The text must fit a one-byte length, and the buffer needs one byte more than the text.
void SetText(unsigned char* p, const std::string& s) {
  p[0] = uint8_t(s.size());
  std::memcpy(p + 1, s.data(), s.size());
}

// Answers the plug-in's questions from gRecord. Answers go back in the same block the question
// came in, and a selector not listed here sets the error instead.
void TestEngine(int16_t selector, EngineBlock* b) {
  switch (selector) {
    case kSelGetTableProperties: SetText(b->text, b->table == kTable ? "Files" : "Other"); return;
    // Number 2 gives the opening bracket and any other the closing one, in keeping with the
    // "[Files]Document" form that the name lookup below expects.
    case kSelGetSystemString: SetText(b->text, b->first == 2 ? "[" : "]"); return;
    case kSelParseFieldName: {
      const std::string text(reinterpret_cast<char*>(b->text + 1), b->text[0]);
      const std::map<std::string, int16_t> fields = {{"[Files]Name", 1}, {"[Files]Photo", 2}, {"[Files]Document", 3}};
      auto f = fields.find(text);
      // A name that is not in the list, such as "[Files]Missing", answers table 0 and field 0.
      b->table = f == fields.end() ? 0 : kTable;
      b->field = f == fields.end() ? 0 : f->second;
      return;
    }
    case kSelGetFieldProperties:
      b->first = b->table != kTable ? 0 : b->field == 2 ? kFieldPicture : b->field == 3 ? kFieldBlob : kFieldAlpha;
      return;
    // The caller receives a new handle with a copy of the bytes, so changing it does not change
    // the record. A field not yet written reads as a handle of size 0.
    case kSelGetFieldValue: {
      const std::vector<uint8_t>& v = gRecord.values[b->field];
      TbHandle h = TbNewHandle(int32_t(v.size()));
      if (!v.empty()) std::memcpy(*h, v.data(), v.size());
      b->valueHandle = reinterpret_cast<intptr_t>(h);
      return;
    }
    // The handle passes to this side with the call, so it is copied and then disposed of here.
    // Writes are counted to let a test show that none took place.
    case kSelSetFieldValue: {
      auto h = reinterpret_cast<TbHandle>(b->valueHandle);
      gRecord.values[b->field].assign(*h, *h + TbGetHandleSize(h));
      TbDisposeHandle(h);
      ++gRecord.writes;
      return;
    }
    default: b->error = kEngineNotAvailable; return;
  }
}

// Gives each test a blank record, a folder for its files and a plug-in tied to the test engine.
// The helpers build the parameter blocks of the selectors, so that the tests read as a run of user
// actions.
class OleToolsEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gRecord = Record();
    // The process id keeps two runs at the same time out of each other's folder.
    folder = std::filesystem::temp_directory_path() / ("ole-entry-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    int32_t result = 0;
    // Selector -1 hands over the call-back entry, so it has to come before the first area event.
    OleToolsEntry(-1, reinterpret_cast<void*>(&TestEngine), nullptr, &result);
  }
  void TearDown() override {
    // The plug-in's state is global and outlives the fixture; without this reset the areas and the
    // private folder of one test would still be there after it.
    ResetOleToolsState();
    ResetPluginWindows();
    std::filesystem::remove_all(folder);
  }
  // An area event with the form's table and the object's name, as the forms runtime hands it.
  TbEventRecord Send(int16_t what, int32_t* area, const std::string& object = "Document", void* extra = nullptr,
                     uint32_t when = 0, uint16_t modifiers = 0) {
    // The form's table and the object's name reach the plug-in through the shared window state and
    // not through the block, so they are set before the call.
    PluginWindowState& w = ThePluginWindows();
    w.areaTable = kTable;
    SetText(w.areaObjectName, object);
    SetText(w.areaVariableName, "");
    TbEventRecord e{};
    e.what = what;
    e.when = when;
    e.modifiers = modifiers;
    TbRect rect{10, 10, 110, 210};
    unsigned char name[32];
    SetText(name, "%_OLE Tools");
    // The event and the reference are passed by address because answers come back in them: Start
    // reads the new reference, and other tests read the event's message and modifiers.
    void* block[5] = {&e, &rect, name, area, extra};
    int32_t result = 0;
    OleToolsEntry(1, block, nullptr, &result);
    return e;
  }
  int32_t Start(const std::string& object = "Document") {
    int32_t area = 0;
    // Event 16 starts an area. The reference goes in as 0 and the plug-in replaces it with the new
    // one.
    Send(16, &area, object);
    return area;
  }
  int32_t InsertFile(int32_t area, const std::string& path) {
    unsigned char name[256];
    SetText(name, path);
    void* block[2] = {&area, name};
    // Starting from 99 keeps a result that was not written from passing for the 0 of a file
    // inserted.
    int32_t result = 99;
    OleToolsEntry(2, block, nullptr, &result);
    return result;
  }
  // Serves the selectors that take an area and at most one number, such as 4 (delete) and 5 (open,
  // with the verb as the argument).
  void Command(int32_t selector, int32_t area, int32_t argument = 0) {
    void* block[2] = {&area, &argument};
    int32_t result = 0;
    OleToolsEntry(selector, block, nullptr, &result);
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // With at(), a reference that is no longer in the list throws and fails the test, where an index
  // would add an empty area.
  const OleArea& Area(int32_t area) { return CurrentOleToolsState().areas.at(area); }

  std::filesystem::path folder;
};

TEST_F(OleToolsEntryTest, AnInsertedFileIsKeptInTheFieldAndReadBackByAnotherAreaOnTheRecord) {
  const int32_t area = Start();
  ASSERT_NE(area, 0);
  EXPECT_EQ(Area(area).field, kDocumentField) << "the object name names the BLOB field";
  EXPECT_FALSE(Area(area).hasDocument);
  const char kBody[] = "%PDF-1.4\n\x00\x01\x02 binary";
  // The body has a zero byte in the middle, so its length is taken from the array less the closing
  // zero; as a C string it would end after the first line.
  const std::string body(kBody, sizeof kBody - 1);
  EXPECT_EQ(InsertFile(area, Write("report.pdf", body)), 0);
  const std::vector<uint8_t>& value = gRecord.values[kDocumentField];
  OleDocument stored;
  ASSERT_TRUE(ParseOleValue(value.data(), value.size(), &stored)) << "the field holds the area's layout";
  EXPECT_EQ(stored.name, "report.pdf");
  EXPECT_EQ(std::string(stored.bytes.begin(), stored.bytes.end()), body);

  // This area is given no file, so it can have the document only from the value in the field.
  const int32_t second = Start();
  ASSERT_NE(second, area);
  ASSERT_TRUE(Area(second).hasDocument) << "a second area on the record shows the same document";
  EXPECT_EQ(Area(second).document.bytes, stored.bytes);
  int32_t width = -1, height = -1;
  void* measure[3] = {const_cast<int32_t*>(&second), &width, &height};
  int32_t result = 0;
  OleToolsEntry(6, measure, nullptr, &result);
  EXPECT_EQ(width, 32) << "a document that is no picture measures as its icon";
  EXPECT_EQ(height, 32);

  // Delete has to clear both places that hold the document: the field and the area's own copy.
  Command(4, area);
  EXPECT_TRUE(gRecord.values[kDocumentField].empty()) << "Delete writes an empty value";
  EXPECT_FALSE(Area(area).hasDocument);
}

// A 3 x 2 bitmap of 24 bits, rows from the bottom padded to 4 bytes.
std::string SmallBitmap() {
  std::string b = "BM";
  auto word = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(char(v >> (8 * i)));
  };
  // The file header: 54 + 24 = 78 bytes in all, with the pixels starting at 54, behind 14 bytes of
  // this header and 40 of the next.
  word(54 + 24, 4), word(0, 4), word(54, 4);
  // The information header: its size 40, width 3, height 2, one plane, 24 bits a pixel, no
  // compression and 24 bytes of pixels.
  word(40, 4), word(3, 4), word(2, 4), word(1, 2), word(24, 2), word(0, 4), word(24, 4);
  word(2835, 4), word(2835, 4), word(0, 4), word(0, 4);
  // A row is 3 x 3 = 9 bytes, padded to 12, so the two rows take 24.
  b.append(24, '\x7f');
  return b;
}

TEST_F(OleToolsEntryTest, APictureMeasuresAsItsPixelsAndAnAreaWithoutDocumentAsNothing) {
  const int32_t area = Start();
  struct Case {
    const char* what;
    std::string file;
    int32_t width, height;
  };
  // The cases share one area and depend on their order: the one without a document must come
  // first, and each later file replaces the one before.
  const Case kCases[] = {{"no document", "", 0, 0}, {"a bitmap", SmallBitmap(), 3, 2}, {"a text", "words", 32, 32}};
  for (const Case& c : kCases) {
    if (!c.file.empty()) {
      // The file is called "doc" in both cases, so only its bytes can tell the bitmap from the
      // text.
      ASSERT_EQ(InsertFile(area, Write("doc", c.file)), 0) << c.what;
    }
    int32_t width = -1, height = -1;
    void* measure[3] = {const_cast<int32_t*>(&area), &width, &height};
    int32_t result = 0;
    OleToolsEntry(6, measure, nullptr, &result);
    EXPECT_EQ(width, c.width) << c.what;
    EXPECT_EQ(height, c.height) << c.what;
  }
}

TEST_F(OleToolsEntryTest, OnlyAPictureOrBlobFieldOfTheFormsTableIsBoundAndDamagedValuesShowNothing) {
  struct Case {
    const char* object;
    int16_t field;
  };
  // The first two name a BLOB and a picture field. "Name" is a field of another type and the last
  // two are no fields, so all three bind nothing and give 0.
  const Case kCases[] = {{"Document", 3}, {"Photo", 2}, {"Name", 0}, {"Missing", 0}, {"", 0}};
  for (const Case& c : kCases) {
    const int32_t area = Start(c.object);
    EXPECT_EQ(Area(area).field, c.field) << c.object;
    if (c.field == 0) {
      EXPECT_EQ(InsertFile(area, Write("a.txt", "abc")), -1) << c.object << ": nothing to keep it in";
      // The count runs across the whole loop, so this also shows that starting the two bound areas
      // before wrote nothing.
      EXPECT_EQ(gRecord.writes, 0) << "an alpha field is never written";
    }
  }
  gRecord.values[kDocumentField] = MakeOleValue({}, OleDocument{"a.txt", {'a'}, kOleNormalObject});
  // The value ends in the 4 bytes of the tag and 6 zeros, so size - 9 is the second byte of the
  // tag.
  gRecord.values[kDocumentField][gRecord.values[kDocumentField].size() - 9] = 'X';
  EXPECT_FALSE(Area(Start()).hasDocument) << "a damaged trailer shows an empty area";
  gRecord.values[kDocumentField] = {'p', 'l', 'a', 'i', 'n'};
  EXPECT_FALSE(Area(Start()).hasDocument) << "a value without the tag shows an empty area";
  // This area is bound, so the answer is about the path and differs from the -1 of an area without
  // a field.
  EXPECT_EQ(InsertFile(Start(), (folder / "none.txt").string()), -43);
  const int32_t empty = Start();
  // The clicks are 5 ticks apart, near enough to count as a double click.
  Send(1, const_cast<int32_t*>(&empty), "Document", nullptr, 500);
  Send(1, const_cast<int32_t*>(&empty), "Document", nullptr, 505);
  EXPECT_FALSE(Area(empty).hasDocument) << "a double click on an empty area asks for a file; cancelled, nothing";
  // The block has room for the reference alone, so this case relies on the area being looked up
  // before the name is read.
  void* block[1] = {nullptr};
  int32_t unknown = 12345, result = 7;
  block[0] = &unknown;
  OleToolsEntry(2, block, nullptr, &result);
  EXPECT_EQ(result, 7) << "a command on an area that is not in the list does nothing";
}

TEST_F(OleToolsEntryTest, ADroppedFileOrTextIsInsertedAndANewRecordIsLoaded) {
  const int32_t area = Start();
  AreaDroppedData drop;
  drop.kind = kAreaDroppedFile;
  drop.utf8 = Write("photo one.png", "not really a png");
  // The plug-in answers a drop in the event's message: 1 when it took the data, 0 when it did not.
  EXPECT_EQ(uint32_t(Send(33, const_cast<int32_t*>(&area), "Document", &drop).message), 1u) << "the drop was taken";
  EXPECT_EQ(Area(area).document.name, "photo one.png");
  drop.kind = kAreaDroppedText;
  drop.utf8 = "file://" + (folder / "photo%20one.png").string();
  EXPECT_EQ(uint32_t(Send(33, const_cast<int32_t*>(&area), "Document", &drop).message), 1u);
  EXPECT_EQ(Area(area).document.name, "photo one.png") << "a file manager's address names the file";
  // Text that names no file becomes the document itself, and its kind tells it from an inserted
  // file.
  drop.utf8 = "some words";
  Send(33, const_cast<int32_t*>(&area), "Document", &drop);
  EXPECT_EQ(Area(area).document.kind, kOleStaticObject);
  EXPECT_EQ(std::string(Area(area).document.bytes.begin(), Area(area).document.bytes.end()), "some words");
  drop.kind = kAreaDroppedFile;
  drop.utf8 = (folder / "gone").string();
  EXPECT_EQ(uint32_t(Send(33, const_cast<int32_t*>(&area), "Document", &drop).message), 0u) << "a file that is not there";

  // The record is changed directly, as when the form moves to another one; the area still has the
  // old document until event 69 makes it look at the field again.
  gRecord.values[kDocumentField].clear();
  const TbEventRecord answer = Send(69, const_cast<int32_t*>(&area));
  EXPECT_EQ(answer.modifiers, 1) << "the new record is acknowledged";
  EXPECT_FALSE(Area(area).hasDocument) << "and its empty field shown";
}

TEST_F(OleToolsEntryTest, AnOpenedDocumentWrittenByTheDesktopsProgramComesBackIntoTheField) {
  // The stand-in for xdg-open appends to the copy it is given, as an editor saving it would.
  const std::filesystem::path bin = folder / "bin";
  std::filesystem::create_directories(bin);
  {
    std::ofstream script(bin / "xdg-open");
    // Each run adds the 7 bytes of " edited", so the document grows from 11 to 18 and then to 25
    // bytes, which the two waits below look for.
    script << "#!/bin/sh\nprintf ' edited' >> \"$1\"\n";
  }
  chmod((bin / "xdg-open").c_str(), 0755);
  const char* path = std::getenv("PATH");
  const std::string saved = path ? path : "";
  // The folder goes in front, so that this script is found before an xdg-open installed on the
  // machine.
  setenv("PATH", (bin.string() + ":" + saved).c_str(), 1);
  const int32_t area = Start();
  ASSERT_EQ(InsertFile(area, Write("letter.txt", "Dear reader")), 0);
  Command(5, area, 1);
  const std::string opened = Area(area).openedPath;
  ASSERT_FALSE(opened.empty());
  struct stat info {};
  // Two steps up from the copy is the private folder; the level between is the folder that holds
  // the copy.
  ASSERT_EQ(stat(std::filesystem::path(opened).parent_path().parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u) << "the copies lie in a folder of the user alone";
  OleDocument stored;
  // The script runs on its own and the change is noticed only at an idle event (0), so the test
  // keeps sending them, for at most 200 x 50 ms = 10 seconds.
  for (int i = 0; i < 200; ++i) {
    Send(0, const_cast<int32_t*>(&area));
    const std::vector<uint8_t>& v = gRecord.values[kDocumentField];
    // "Dear reader" is 11 bytes, so anything longer means that the edit has arrived.
    if (ParseOleValue(v.data(), v.size(), &stored) && stored.bytes.size() > 11) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(std::string(stored.bytes.begin(), stored.bytes.end()), "Dear reader edited");
  EXPECT_EQ(stored.name, "letter.txt");

  // A double click opens it as the verb does; two clicks further apart are two single clicks.
  Send(1, const_cast<int32_t*>(&area), "Document", nullptr, 1000);
  Send(1, const_cast<int32_t*>(&area), "Document", nullptr, 1100);
  // The expected size is built with an empty icon, so this also relies on the field's value having
  // no icon picture in front here.
  EXPECT_EQ(gRecord.values[kDocumentField].size(), MakeOleValue({}, stored).size()) << "single clicks open nothing";
  // 1110 is 10 ticks after the last click and makes a double click with it, while 1000 and 1100
  // were 100 apart.
  Send(1, const_cast<int32_t*>(&area), "Document", nullptr, 1110);
  for (int i = 0; i < 200; ++i) {
    Send(0, const_cast<int32_t*>(&area));
    const std::vector<uint8_t>& v = gRecord.values[kDocumentField];
    // One edit makes 18 bytes, so only the second one passes this test.
    if (ParseOleValue(v.data(), v.size(), &stored) && stored.bytes.size() > 18) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(std::string(stored.bytes.begin(), stored.bytes.end()), "Dear reader edited edited");
  // Event 17 ends the area, as 16 started it.
  Send(17, const_cast<int32_t*>(&area));
  EXPECT_FALSE(std::filesystem::exists(opened)) << "the copy goes with its area";
}

}  // namespace
