// The label's stored form read back as it was written, and refused whole when it is damaged: every
// cut of a good form and every form of another version or with too many objects leaves the label
// as it was. A writer killed at any moment leaves under the file's name a form that reads.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "forms/printing/FormsPrintingState.h"
#include "forms/printing/LabelModel.h"
#include "forms/printing/LabelSettingsFile.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/Alerts.h"

namespace {

// Only the kind and the bounds are set; the rest keeps the defaults of LabelObject, so a test
// spells out just the parts it is about.
LabelObject Object(int16_t kind, TbRect bounds) {
  LabelObject o;
  o.kind = kind;
  o.bounds = bounds;
  return o;
}

// A label unlike the defaults in every part the form stores.
LabelRecord SampleLabel() {
  LabelRecord l;
  l.paperRect = TbRect{0, 0, 792, 612};
  l.pageRect = TbRect{18, 18, 774, 594};
  l.labelRect = TbRect{5, 6, 7, 8};
  l.sizeMode = 1;
  l.orientation = 1;
  l.fillOrder = 1;
  l.methodMode = 1;
  l.labelWidth = 180;
  l.labelHeight = 72;
  l.firstLabel = 3;
  l.labelsDown = 10;
  l.labelsAcross = 3;
  l.topMargin = 36;
  l.bottomMargin = 30;
  l.leftMargin = 12;
  l.rightMargin = 14;
  l.horizontalGap = 9;
  l.verticalGap = 4;
  l.labelsPerRecord = 2;
  l.layoutFormNumber = -1;
  l.dropTarget = l.pendingProperties = -1;  // as a form read leaves them
  l.methodName = "LabelMethod";
  l.unit = kUnitMillimetres;
  l.printRecord = {1, 2, 3, 4, 5};
  // Entry 0 is the template, which ObjectCount() leaves out: the three objects pushed below stand
  // at 1, 2 and 3, and the tests index them so.
  l.objects.resize(1);
  LabelObject text = Object(kLabelStaticText, TbRect{10, 20, 30, 120});
  text.text = "Dear customer";
  text.fontSize = 12;
  text.justification = 1;
  text.textStyle = 3;
  text.fontName = "Geneva";
  LabelObject box = Object(kLabelRectangle, TbRect{0, 0, 40, 50});
  box.lineThickness = 2;
  box.fillColor = 2;
  box.fillBackColor = -255;
  box.fillPattern[3] = 0;
  LabelObject fields = Object(kLabelFieldObject, TbRect{40, 5, 70, 175});
  // A negative field number marks a field that starts a line, so {1, -2} is field 2 on a new line.
  fields.fields = {{1, 1}, {1, -2}, {2, 3}};
  fields.text = "[People]Name+[People]Age";
  fields.format = "###";
  l.objects.push_back(text);
  l.objects.push_back(box);
  l.objects.push_back(fields);
  return l;
}

// A failed write is reported without stopping the test, since EXPECT lets the helper go on and
// return whatever bytes there are.
std::vector<uint8_t> FormOf(const LabelRecord& label) {
  std::vector<uint8_t> bytes;
  EXPECT_EQ(WriteLabelForm(label, &bytes), 0);
  return bytes;
}

// The stored form of a label stands for the whole of what the form keeps of it.
void ExpectSameLabel(const LabelRecord& a, const LabelRecord& b, const char* what) {
  // Both sides go through the writer, so a difference in something the writer does not store
  // cannot show here; such a member needs a check of its own.
  EXPECT_EQ(FormOf(a), FormOf(b)) << what;
}

// The offset of a chunk's data in the form, after the 12 bytes of the form's head; -1 when absent.
// Identifiers are written in the host's order, as every value.
long ChunkData(const std::vector<uint8_t>& form, TbTypeCode id) {
  // Walks the chunks in order: four bytes of identifier, four of size, then the data. The first
  // match wins, so asking for an identifier that repeats gives the earliest chunk.
  size_t at = 12;
  // The eight bytes of a chunk's head must fit in what is left, otherwise the copies below would
  // read past the end of the form.
  while (at + 8 <= form.size()) {
    int32_t size = 0, found = 0;
    std::memcpy(&found, &form[at], 4);
    std::memcpy(&size, &form[at + 4], 4);
    if (TbTypeCode(found) == id) return long(at + 8);
    // The size counts the data alone, and odd data is padded to an even length: a size of 5 moves
    // on by 8 + 6 = 14 bytes, and so does a size of 6.
    at += 8 + size_t((size + 1) & ~1);
  }
  return -1;
}

class LabelSettingsFileTest : public ::testing::Test {
 protected:
  // The program's label is state shared by the whole process, so it is reset on both sides of each
  // test. With alerts off, the test of a missing file finds the error message on the standard
  // error stream.
  void SetUp() override {
    ResetFormsPrintingState();
    SetAlertsAllowed(false);
  }
  void TearDown() override { ResetFormsPrintingState(); }
  TempFolder fFolder;
};

TEST_F(LabelSettingsFileTest, AFormReadsBackAsTheLabelThatWroteIt) {
  const LabelRecord written = SampleLabel();
  const std::vector<uint8_t> form = FormOf(written);
  LabelRecord read;
  // The label read into already has its template entry, as the program's own label does; the
  // objects read then follow it from index 1.
  read.objects.resize(1);
  ASSERT_EQ(ReadLabelForm(form.data(), form.size(), &read), 0);
  ExpectSameLabel(read, written, "the label read back");
  ASSERT_EQ(read.ObjectCount(), 3);
  EXPECT_EQ(read.objects[1].text, "Dear customer");
  EXPECT_EQ(read.objects[3].fields.size(), 3u);
  EXPECT_EQ(read.objects[3].fields[1].field, -2) << "a field that starts a line keeps its mark";
  EXPECT_EQ(read.objects[2].bounds.right, 50);
  EXPECT_EQ(read.printRecord, written.printRecord);
  EXPECT_EQ(read.unit, kUnitMillimetres);
  EXPECT_EQ(read.currentTool, 1) << "the editor's own state starts again";
  EXPECT_EQ(read.dropTarget, -1);
}

TEST_F(LabelSettingsFileTest, BoundsAreStoredMovedBackSeventyAndEighteen) {
  const std::vector<uint8_t> form = FormOf(SampleLabel());
  // The first 'Elem' belongs to the static text, whose bounds are 10, 20, 30, 120 as top, left,
  // bottom, right. Vertical values lose 18 and horizontal ones 70, which gives -8, -50, 12, 50:
  // stored bounds may be negative.
  const long elem = ChunkData(form, TbFourCC("Elem"));
  ASSERT_GE(elem, 0);
  int16_t bounds[4];
  std::memcpy(bounds, &form[size_t(elem)], 8);
  EXPECT_EQ(bounds[0], 10 - 18);
  EXPECT_EQ(bounds[1], 20 - 70);
  EXPECT_EQ(bounds[2], 30 - 18);
  EXPECT_EQ(bounds[3], 120 - 70);
  const long bloc = ChunkData(form, TbFourCC("Bloc"));
  ASSERT_GE(bloc, 0);
  int32_t unit = 0;
  // The unit starts at byte 230 of the chunk's data. It is copied out rather than read through a
  // pointer, because that place need not be aligned for a 4-byte integer.
  std::memcpy(&unit, &form[size_t(bloc) + 230], 4);
  EXPECT_EQ(unit, kUnitMillimetres + 3) << "the unit is stored plus 3";
}

TEST_F(LabelSettingsFileTest, EveryCutOfAFormLeavesTheLabelAsItWas) {
  const std::vector<uint8_t> form = FormOf(SampleLabel());
  LabelRecord before;
  before.objects.resize(1);
  // A width unlike the sample's 180, so a reader that stored part of a cut form before refusing it
  // would be noticed.
  before.labelWidth = 99;
  // Runs from no bytes at all to one byte short of the whole form; the whole form is left out
  // because it reads successfully.
  for (size_t cut = 0; cut < form.size(); ++cut) {
    LabelRecord label = before;
    const int32_t answer = ReadLabelForm(form.data(), cut, &label);
    EXPECT_LT(answer, 0) << "a form cut to " << cut << " of " << form.size() << " bytes";
    ExpectSameLabel(label, before, "after a cut form");
    // One bad cut is enough to report; without this a broken reader would repeat the failure for
    // each longer cut.
    if (HasFailure()) break;
  }
}

TEST_F(LabelSettingsFileTest, FormsOfAnotherVersionOrWithTooManyObjectsChangeNothing) {
  // Each case spoils one value and keeps the other good: a wrong version goes with the true count
  // of 3, a wrong count with the accepted version 67.
  struct Case {
    const char* what;
    int16_t version;
    int16_t count;
  } const kCases[] = {
      {"version 66", 66, 3},
      {"version 0", 0, 3},
      {"500 objects declared", 67, 500},
      {"a negative count", 67, -1},
  };
  LabelRecord before;
  before.objects.resize(1);
  before.labelsAcross = 4;
  for (const Case& c : kCases) {
    std::vector<uint8_t> form = FormOf(SampleLabel());
    const long desc = ChunkData(form, TbFourCC("Desc"));
    ASSERT_GE(desc, 0);
    // The chunk's data begins with two 16-bit values, the version at byte 0 and the object count
    // at byte 2. Only these are patched; the three objects themselves stay in the form.
    std::memcpy(&form[size_t(desc)], &c.version, 2);
    std::memcpy(&form[size_t(desc) + 2], &c.count, 2);
    LabelRecord label = before;
    // The answer here is 0, unlike the negative answer for a cut form, so a caller cannot tell
    // from the answer alone that the label was left unchanged.
    EXPECT_EQ(ReadLabelForm(form.data(), form.size(), &label), 0) << c.what;
    ExpectSameLabel(label, before, c.what);
  }
}

TEST_F(LabelSettingsFileTest, ALabelWithoutObjectsStopsAfterItsSheetAndKeepsItsPrintSettings) {
  LabelRecord empty = SampleLabel();
  empty.objects.resize(1);
  const std::vector<uint8_t> form = FormOf(empty);
  EXPECT_GE(ChunkData(form, TbFourCC("PRNT")), 0) << "the print settings are written";
  LabelRecord label;
  label.objects.resize(1);
  // Differs from the sample's five bytes, so it shows whether the print settings in the form
  // replaced those of the label.
  label.printRecord = {9, 9};
  ASSERT_EQ(ReadLabelForm(form.data(), form.size(), &label), 0);
  EXPECT_EQ(label.labelsAcross, 3);
  EXPECT_EQ(label.printRecord, (std::vector<uint8_t>{9, 9})) << "the 'PRNT' after the sheet is not read";
}

TEST_F(LabelSettingsFileTest, ATextBeforeARectangleIsLetGo) {
  LabelRecord l = SampleLabel();
  // Entry 2 is the rectangle and entry 3 the field object after it. The check on entry 3 would
  // catch the rectangle's text being carried over to the next object.
  l.objects[2].text = "not a text object";
  const std::vector<uint8_t> form = FormOf(l);
  LabelRecord read;
  read.objects.resize(1);
  ASSERT_EQ(ReadLabelForm(form.data(), form.size(), &read), 0);
  EXPECT_TRUE(read.objects[2].text.empty());
  EXPECT_EQ(read.objects[3].text, "[People]Name+[People]Age") << "the next object's own text still reaches it";
}

TEST_F(LabelSettingsFileTest, TwoUndosInARowGiveBackTheLabelBeforeTheFirst) {
  NewLabelRecord();
  *ProgramLabel() = SampleLabel();
  const LabelRecord original = *ProgramLabel();
  std::vector<uint8_t> snapshot;
  // The snapshot has to be taken before the edits, as it is what the first swap puts back.
  TakeLabelSnapshot(&snapshot);
  DeleteLabelObject(1);
  ProgramLabel()->labelsDown = 2;
  const LabelRecord edited = *ProgramLabel();
  // Each swap exchanges the program's label with the snapshot, so one call serves as undo and
  // redo: labelsDown goes from 2 back to 10, then to 2, then to 10 again.
  SwapLabelSnapshot(&snapshot);
  ExpectSameLabel(*ProgramLabel(), original, "after the undo");
  SwapLabelSnapshot(&snapshot);
  ExpectSameLabel(*ProgramLabel(), edited, "after the redo");
  SwapLabelSnapshot(&snapshot);
  ExpectSameLabel(*ProgramLabel(), original, "after undoing again");
}

TEST_F(LabelSettingsFileTest, AFreshLabelHasTheDefaultSheetAndOnlyItsTemplate) {
  ASSERT_TRUE(NewLabelRecord());
  const LabelRecord& l = *ProgramLabel();
  EXPECT_EQ(l.labelWidth, 255);
  EXPECT_EQ(l.labelHeight, 113);
  EXPECT_EQ(l.labelsAcross, 2);
  EXPECT_EQ(l.labelsDown, 7);
  EXPECT_EQ(l.ObjectCount(), 0);
  EXPECT_EQ(l.objects.size(), 1u);
  EXPECT_GT(l.paperRect.right, 0) << "the paper of the print session";
  // The margins come from the print session's two rectangles: a page starting 18 points below the
  // paper's top would give a top margin of 18.
  EXPECT_EQ(l.topMargin, l.pageRect.top - l.paperRect.top);
  EXPECT_EQ(l.rightMargin, l.paperRect.right - l.pageRect.right);
  ProgramLabel()->objects.push_back(Object(kLabelOval, TbRect{0, 0, 10, 10}));
  DeleteLabelObject(1);
  EXPECT_EQ(ProgramLabel()->objects.size(), 1u) << "deleting the last object leaves the template";
}

TEST_F(LabelSettingsFileTest, ASavedFileLoadsAndAMissingOneIsNotTaken) {
  NewLabelRecord();
  *ProgramLabel() = SampleLabel();
  const std::string path = fFolder / "Labels.q9lb";
  ASSERT_EQ(SaveLabelSettingsFile(path), 0);
  EXPECT_EQ(ProgramLabel()->fileName, "Labels.q9lb");
  // Copied after the save, because saving also sets the label's fileName to the last part of the
  // path.
  const LabelRecord saved = *ProgramLabel();
  // Clears the saved label from the program, so what is compared next can only come from the file.
  ResetFormsPrintingState();
  ASSERT_EQ(LoadLabelSettingsFile(path), 0);
  ExpectSameLabel(*ProgramLabel(), saved, "the label loaded");
  EXPECT_EQ(LoadLabelSettingsFile(fFolder / "none.q9lb"), kLabelFileCannotOpen);
  ExpectSameLabel(*ProgramLabel(), saved, "after a file that was not taken");
}

// Reading a file tells a settings file from an older fixed record by its size alone, and hands back
// the bytes untouched; a missing file gives none.
TEST_F(LabelSettingsFileTest, ReadingAFileTellsASettingsFileFromAnOlderRecordBySize) {
  NewLabelRecord();
  *ProgramLabel() = SampleLabel();
  const std::string saved = fFolder / "Saved.q9lb";
  ASSERT_EQ(SaveLabelSettingsFile(saved), 0);
  std::ifstream in(saved, std::ios::binary);
  const std::vector<uint8_t> savedBytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  struct Case {
    const char* name;
    int64_t size;  // -1: the saved file, -2: no file
    int32_t result;
  };
  // Only the two exact sizes count as an older record: one byte more than the short one answers 0,
  // and so does an empty file. An answer of 0 therefore says nothing about whether the bytes form
  // a label.
  static const Case kCases[] = {{"Saved.q9lb", -1, 0},
                                {"Full.q9lb", kLegacyLabelSize, kLabelFileLegacy},
                                {"Short.q9lb", kShortLegacyLabelSize, kLabelFileLegacy},
                                {"Between.q9lb", kShortLegacyLabelSize + 1, 0},
                                {"Empty.q9lb", 0, 0},
                                {"None.q9lb", -2, kLabelFileCannotOpen}};
  for (const Case& c : kCases) {
    const std::string path = fFolder / c.name;
    std::vector<uint8_t> expected = savedBytes;
    if (c.size >= 0) {
      expected.assign(size_t(c.size), 0);
      // A pattern starting 0, 7, 14 that wraps at 256, so bytes lost, moved or altered on the way
      // would show in the comparison.
      for (size_t i = 0; i < expected.size(); ++i) expected[i] = uint8_t(i * 7);
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(expected.data()), std::streamsize(expected.size()));
    }
    if (c.size == -2) expected.clear();
    // Starts with leftover bytes to show that reading replaces the content rather than adding to
    // it, and empties it when there is no file.
    std::vector<uint8_t> bytes{1, 2, 3};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ReadLabelSettingsFile(path, &bytes), c.result) << c.name;
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(bytes, expected) << c.name;
    // A file that cannot be opened is told with the error message and its code.
    EXPECT_EQ(told.find("The label settings file could not be read.") != std::string::npos,
              c.result == kLabelFileCannotOpen)
        << c.name << ": " << told;
  }
}

// A child saves two labels in turn, telling each save done; it is killed right after some of them,
// and mid-write others. The file under the name then always reads as one of the two labels.
TEST_F(LabelSettingsFileTest, AWriterKilledAtAnyMomentLeavesAFileThatReads) {
  LabelRecord a = SampleLabel(), b = SampleLabel();
  // The long texts add over 80,000 bytes to the second label, so its saves take longer and a kill
  // is likelier to land within one. With 403 objects it stays below the 500 that the reader
  // refuses.
  for (int i = 0; i < 400; ++i) {
    LabelObject o = Object(kLabelStaticText, TbRect{0, 0, 10, 10});
    o.text = std::string(200, char('a' + i % 26));
    b.objects.push_back(o);
  }
  const std::string path = fFolder / "Killed.q9lb";
  NewLabelRecord();
  *ProgramLabel() = a;
  ASSERT_EQ(SaveLabelSettingsFile(path), 0);
  // Saving names the program's label after the file, so both labels carry that name beforehand and
  // stay comparable with what the child writes.
  a.fileName = b.fileName = "Killed.q9lb";
  for (int round = 0; round < 12; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      // The child never leaves this loop except by _exit or the kill, so it cannot run on into the
      // parent's part of the test or the test framework's shutdown.
      for (int n = 0;; ++n) {
        *ProgramLabel() = n % 2 ? b : a;
        if (SaveLabelSettingsFile(path) != 0) _exit(1);
        const char done = 1;
        if (write(ready[1], &done, 1) != 1) _exit(1);
      }
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read below
    // return 0 and fail the test instead of blocking forever.
    close(ready[1]);
    char done = 0;
    // Round 0 waits for one finished save and round 11 for twelve, so the kills follow saves of
    // both labels in turn.
    for (int n = 0; n <= round; ++n) ASSERT_EQ(read(ready[0], &done, 1), 1);
    kill(child, SIGKILL);
    // Waits until the child is really gone, so that nothing is still writing when the file is
    // read.
    waitpid(child, nullptr, 0);
    close(ready[0]);
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LabelRecord read;
    read.objects.resize(1);
    ASSERT_EQ(ReadLabelForm(bytes.data(), bytes.size(), &read), 0) << "round " << round;
    // Either label is right: in round 0 the first label's save is done, but the second label's may
    // or may not have replaced it before the kill.
    EXPECT_TRUE(FormOf(read) == FormOf(a) || FormOf(read) == FormOf(b)) << "round " << round;
  }
}

}  // namespace
