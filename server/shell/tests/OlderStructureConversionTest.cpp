// A structure of the older form, written by our own new-database writer and then given the older
// version byte and interface record: found when it opens, converted and stamped when the
// administrator answered yes, refused and left as it was otherwise, refused with the damaged
// resource named, and a conversion killed at 20 random moments leaves a structure that opens.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/network/PasswordScrambler.h"
#include "app/shell/UsersAndGroups.h"
#include "design/structure/ConversionLog.h"
#include "design/structure/StructureState.h"
#include "language/core/StructureTables.h"
#include "server/shell/NewDatabase.h"
#include "server/shell/OlderStructureConversion.h"
#include "server/shell/ServerShellCodes.h"
#include "server/shell/ServerShellState.h"
#include "server/shell/StructureOpening.h"
#include "server/shell/tests/ServerShellFixture.h"
#include "platform/porting/TbAfpInfo.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/EngineCodes.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/ByteBuffer.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

// Byte offsets in the base parameters resource: the structure's version, and the version it had
// before a conversion.
constexpr int32_t kVersionAt = 4, kPreviousVersionAt = 5;

// Each test starts from a current database that is closed or changed on disk as needed:
// WithStructure edits the file directly, WriteOlderForm turns it into an older one, and Read,
// LogLines and Leftovers look at what an opening left behind.
class OlderStructureConversionTest : public ServerShellFixture {
 protected:
  void SetUp() override {
    ServerShellFixture::SetUp();
    SetAlertsAllowed(false);
    MakeDatabase();
    fPath = folder.Path() + "/Base.Q9B";
  }
  void TearDown() override {
    // The answer lives in the server's shared state and would otherwise decide the conversions of
    // later tests.
    TheServerShellState().conversionAnswer = ConversionAnswer::kAsk;
    ServerShellFixture::TearDown();
  }

  // Runs the body on the structure as the current pseudo-resource file; false when it cannot open.
  bool WithStructure(bool write, const std::function<void()>& body) {
    const TbFileSpec spec = SpecOf("Base.Q9B");
    // The current pseudo-resource file is shared state, so it is remembered here and put back
    // after the body. When the open fails nothing has been changed yet and the early return needs
    // no restoring.
    const int16_t saved = CurPseudoResFile();
    const int16_t ref = OpenPseudoResFile(&spec, !write);
    if (ref <= 0) return false;
    UsePseudoResFile(ref);
    // A failed ASSERT inside the body leaves only the body: the file is still closed, the former
    // one is current again and the result is true. The failure itself stays recorded in the test.
    body();
    ClosePseudoResFile(ref, write);
    UsePseudoResFile(saved);
    return true;
  }

  // The older form: version bytes 14 and an interface record of kind 5.
  void WriteOlderForm() {
    ASSERT_TRUE(WithStructure(true, [] {
      TbHandle base = GetPseudoResource(kTypeBaseParameters, 0, false);
      ASSERT_NE(base, nullptr);
      (*base)[kVersionAt] = (*base)[kPreviousVersionAt] = char(kOlderStructureVersion);
      // Marks the edited resource as changed, so that closing the file writes it.
      ChangedPseudoResource(base);
      // The current record has number 0 too, so it goes before the older one is written under that
      // number. The new record is two bytes long and holds its kind alone.
      RemovePseudoResourceByID(kTypeInterface, 0, true);
      ASSERT_TRUE(WriteNewPseudoResource(&kOlderInterfaceKind, 2, kTypeInterface, 0, 0));
    }));
  }

  // The starting values match no real version or kind: a file that cannot be opened, or a resource
  // that is absent or too short, reads as -1 and fails the comparison.
  struct Stamp {
    int version = -1, previous = -1, interfaceKind = -1;
    bool report = false;
  };
  Stamp Read() {
    Stamp s;
    WithStructure(false, [&s] {
      TbHandle base = GetPseudoResource(kTypeBaseParameters, 0, false);
      // The size must exceed 5, as the byte at offset 5 is read as well.
      if (base && TbGetHandleSize(base) > kPreviousVersionAt) {
        // Taken as unsigned, so that a byte above 127 does not turn negative in the int.
        s.version = uint8_t((*base)[kVersionAt]);
        s.previous = uint8_t((*base)[kPreviousVersionAt]);
      }
      TbHandle record = GetPseudoResource(kTypeInterface, 0, false);
      int16_t kind = -1;
      if (record && TbGetHandleSize(record) >= 2) std::memcpy(&kind, *record, 2);
      s.interfaceKind = kind;
      s.report = GetPseudoResource(kTypeConversionReport, 0, false) != nullptr;
    });
    return s;
  }

  // The first table's description cut short.
  void DamageFirstTable() {
    ASSERT_TRUE(WithStructure(true, [] {
      TbHandle base = GetPseudoResource(kTypeBaseParameters, 0, false);
      int16_t id = 0;
      // The id of the first table's definition is read from byte 64 + 14 = 78 of the base
      // parameters.
      std::memcpy(&id, *base + 64 + 14, 2);
      TbHandle definition = GetPseudoResource(kTableDefinitionType, id, false);
      ASSERT_NE(definition, nullptr);
      // The definition stays in the file under its own id with only 8 bytes, so the check has to
      // notice its contents, not its absence.
      TbSetHandleSize(definition, 8);
      ChangedPseudoResource(definition);
    }));
  }
  // The conversion log beside the structure, its CR LF lines.
  std::vector<std::string> LogLines() const {
    unsigned char name[256];
    GetIndexedString(name, kConversionLogTexts, kConversionLogNameItem);
    // Binary mode keeps the CR LF pairs as they were written. With no log there the stream yields
    // nothing and the result is empty.
    std::ifstream in(folder.Path() + "/" + std::string(reinterpret_cast<const char*>(name + 1), name[0]), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    // Empty lines are kept, so line numbers in the tests count them: "a", CR LF, CR LF, "b", CR LF
    // gives "a", "" and "b". Text after the last CR LF is not returned.
    for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
      lines.push_back(text.substr(at, end - at));
    return lines;
  }
  // Fetches a message from the program's own string lists, so the tests compare with the text the
  // server uses and not with a copy of it.
  static std::string Indexed(int16_t list, int16_t item) {
    unsigned char text[256];
    GetIndexedString(text, list, item);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
  }

  // The two names a conversion uses beside the structure: the copy it is writing and the original
  // it has put aside. Either one left after an opening counts as a failure.
  bool Leftovers() const {
    return std::filesystem::exists(fPath + ".converting") || std::filesystem::exists(fPath + ".older");
  }

  std::string fPath;
};

TEST_F(OlderStructureConversionTest, TheAdministratorsAnswerConvertsOrKeepsTheStructure) {
  const struct {
    ConversionAnswer answer;
    int16_t opened;
    int version;
    const char* why;
  } cases[] = {
      {ConversionAnswer::kYes, 0, 15, "converted, stamped and opened"},
      {ConversionAnswer::kNo, kOpenMessageShown, 14, "refused on the command line"},
      {ConversionAnswer::kAsk, kOpenMessageShown, 14, "no answer and no desktop to ask on: refused"},
  };
  for (const auto& c : cases) {
    // Made older again in each round, because the round answered yes leaves a converted structure
    // behind.
    WriteOlderForm();
    // Taken after the older form is written, so a refusal is measured against exactly the file
    // that was offered for opening.
    const std::vector<uint8_t> before = Bytes("Base.Q9B");
    TheServerShellState().conversionAnswer = c.answer;
    EXPECT_EQ(OpenDatabase(SpecOf("Base.Q9B")), c.opened) << c.why;
    Close();
    const Stamp s = Read();
    EXPECT_EQ(s.version, c.version) << c.why;
    EXPECT_FALSE(Leftovers()) << c.why << ": neither the copy nor the kept original is left";
    if (c.opened == 0) {
      EXPECT_EQ(s.previous, kOlderStructureVersion) << "the version before the conversion is kept";
      EXPECT_EQ(s.interfaceKind, kCurrentInterfaceKind);
      // The yes case has to stay first: WriteOlderForm does not remove a report, so after an
      // earlier conversion this check could be met by the old one.
      EXPECT_TRUE(s.report) << "the check's report is kept in the structure";
      EXPECT_EQ(OpenDatabase(SpecOf("Base.Q9B")), 0) << "a converted structure opens as a current one";
      Close();
    } else {
      EXPECT_EQ(Bytes("Base.Q9B"), before) << c.why << ": the original is untouched";
    }
  }
}

TEST_F(OlderStructureConversionTest, ADamagedTableDescriptionIsNamedAndRefused) {
  WriteOlderForm();
  // An ASSERT in the helper ends only the helper; this wrapper ends the test too when the damage
  // could not be made.
  ASSERT_NO_FATAL_FAILURE(DamageFirstTable());
  std::string report;
  // The check is run directly on a structure opened without writing, before the opening below
  // reaches the same finding by itself.
  ASSERT_TRUE(WithStructure(false, [&report] { report = CheckStructureForConversion(); }));
  EXPECT_NE(report.find("'FIQ9'"), std::string::npos) << report;
  const std::vector<uint8_t> before = Bytes("Base.Q9B");
  // Even a yes does not carry a damaged structure into conversion: the opening is refused and the
  // bytes stay the same.
  TheServerShellState().conversionAnswer = ConversionAnswer::kYes;
  EXPECT_EQ(OpenDatabase(SpecOf("Base.Q9B")), kOpenMessageShown);
  Close();
  EXPECT_EQ(Bytes("Base.Q9B"), before) << "a damaged structure is not converted";
  std::ifstream written(folder.Path() + "/Base.txt");
  const std::string beside((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  EXPECT_NE(beside.find("'FIQ9'"), std::string::npos) << "the report is written beside the structure: " << beside;
  // The name with ".writing" must be gone once the report stands under its final name.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/Base.txt.writing"));
}

// Each conversion appends its report to the log beside the structure: a heading naming the structure,
// then what it found and how it ended; the earlier report stays above.
TEST_F(OlderStructureConversionTest, EachConversionAppendsItsReportToTheLogBesideTheStructure) {
  WriteOlderForm();
  TheServerShellState().conversionAnswer = ConversionAnswer::kNo;
  EXPECT_EQ(OpenDatabase(SpecOf("Base.Q9B")), kOpenMessageShown);
  Close();
  // The older form need not be written again: the refusal left the file as it was, so the second
  // opening still finds something to convert.
  TheServerShellState().conversionAnswer = ConversionAnswer::kYes;
  EXPECT_EQ(OpenDatabase(SpecOf("Base.Q9B")), 0);
  Close();
  const std::vector<std::string> lines = LogLines();
  const std::string heading = Indexed(kConversionLogTexts, kConversionLogHeadingItem) + "Base.Q9B - ";
  // Two reports of five lines each. The headings are at 2 and 2 + 5 = 7, the endings at 4 and 4 +
  // 5 = 9; the count is asserted first because these lines are then indexed.
  ASSERT_EQ(lines.size(), 10u);
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the line. What follows the dash is not compared.
  EXPECT_EQ(lines[2].rfind(heading, 0), 0u) << lines[2];
  EXPECT_EQ(lines[4], "The conversion of the older structure was refused.");
  EXPECT_EQ(lines[7].rfind(heading, 0), 0u) << lines[7];
  EXPECT_EQ(lines[9], Indexed(kConversionLogTexts, kConversionDoneItem));
}

TEST_F(OlderStructureConversionTest, ADamagedStructuresReportNamesTheResourceInTheLog) {
  WriteOlderForm();
  ASSERT_NO_FATAL_FAILURE(DamageFirstTable());
  TheServerShellState().conversionAnswer = ConversionAnswer::kYes;
  EXPECT_EQ(OpenDatabase(SpecOf("Base.Q9B")), kOpenMessageShown);
  Close();
  const std::vector<std::string> lines = LogLines();
  // Only a lower bound, since the number of findings is not fixed: the check's title is at 4, the
  // first finding at 5, and the ending is looked for at the very end.
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[4], "Check of the structure before its conversion to the current version:");
  EXPECT_NE(lines[5].find("'FIQ9'"), std::string::npos) << lines[5];
  EXPECT_EQ(lines.back(), "The check of the older structure found damaged resources: it is not converted.");
}

// The panel on the headless screen: the statuses given, the buffer's text up to its limit.
TEST_F(OlderStructureConversionTest, TheProgressPanelShowsTheStatusesAndTheReportUpToItsLimit) {
  // A list, because its elements stay where they are as it grows. In a vector a later text could
  // move the earlier ones and leave the pointers handed out dangling.
  std::list<std::string> kept;  // the texts given, alive to the end
  // Puts the length in front of the text, as the panel's functions expect: "Checking" becomes a
  // byte of 8 and the eight characters. The length has one byte, so the texts must be short.
  auto P = [&kept](const char* text) {
    kept.push_back(std::string(1, char(std::strlen(text))) + text);
    return reinterpret_cast<const unsigned char*>(kept.back().c_str());
  };
  // The handle received belongs to the caller, which copies the text out and disposes of it. No
  // handle reads as an empty text.
  auto Errors = [](DialogContext* panel) {
    TbHandle text = GetDialogVariableLongText(panel, "vErrors");
    if (!text) return std::string();
    std::string out(*text, size_t(TbGetHandleSize(text)));
    TbDisposeHandle(text);
    return out;
  };
  EXPECT_FALSE(HasConversionPanel());
  // With no panel open an update must simply do nothing, and in particular not open one.
  UpdateConversionPanel(P("ignored"), nullptr, nullptr);
  ASSERT_TRUE(OpenConversionPanel());
  ASSERT_TRUE(HasConversionPanel());
  // Fetched after the panel is open, and used only until CloseConversionPanel.
  DialogContext* panel = CurrentStructureState().conversionLog.panel;
  ByteBuffer lines{};
  InitWriteBuffer(&lines, false, false);
  // Names the buffer that the following WriteConversionLine calls append to, as they are given
  // none themselves. It is therefore disposed of only after the last line is written.
  BeginConversionReport(TbFileSpec{}, &lines, 0);
  for (const char* line : {"line 1", "line 2"}) WriteConversionLine(P(line));
  UpdateConversionPanel(P("Checking"), P("Customers"), &lines);
  EXPECT_EQ(DialogVariableString(panel, "vStatus1"), "Checking");
  EXPECT_EQ(DialogVariableString(panel, "vStatus2"), "Customers");
  // In the panel each line ends with a single CR, unlike the CR LF of the log file.
  EXPECT_EQ(Errors(panel), "line 1\rline 2\r");
  // Each null argument leaves its part of the panel alone: here the first status and the report
  // stay, and only the second status changes.
  UpdateConversionPanel(nullptr, P("Orders"), nullptr);
  EXPECT_EQ(DialogVariableString(panel, "vStatus1"), "Checking") << "a status not given stays";
  EXPECT_EQ(DialogVariableString(panel, "vStatus2"), "Orders");
  ByteBuffer large{};
  InitWriteBuffer(&large, false, false);
  // One byte over the limit, the smallest text that must be turned away. It is refused whole and
  // not cut to fit.
  const std::string big(kConversionPanelTextBytes + 1, 'y');
  WriteBufferBytes(&large, big.data(), int32_t(big.size()));
  UpdateConversionPanel(nullptr, nullptr, &large);
  EXPECT_EQ(Errors(panel), "line 1\rline 2\r") << "too large: the panel keeps its text";
  DisposeWriteBuffer(&large);
  DisposeWriteBuffer(&lines);
  CloseConversionPanel();
  EXPECT_FALSE(HasConversionPanel());
}

// The result tells whether the structure's version is acceptable, not whether anything was
// written: 14 without write answers true and stays 14. Only the newer version 16 answers false.
// With write, 14 and 14 become 15 and 14.
TEST_F(OlderStructureConversionTest, TheVersionIsStampedOnlyFromAnOlderOne) {
  const struct {
    uint8_t version, previous;
    bool write;
    bool answer;
    uint8_t versionAfter, previousAfter;
    const char* why;
  } cases[] = {
      {14, 14, true, true, 15, 14, "an older structure takes the current version, its own kept"},
      {14, 14, false, true, 14, 14, "without write nothing changes"},
      {14, 15, true, true, 15, 15, "a previous version already current is not overwritten"},
      {15, 14, true, true, 15, 14, "a current structure is left as it is"},
      {16, 16, true, false, 16, 16, "a newer structure is refused"},
  };
  for (const auto& c : cases) {
    // Works on a bare handle with no file behind it; 8 zeroed bytes are enough to hold offsets 4
    // and 5.
    TbHandle base = TbNewHandleClear(8);
    (*base)[kVersionAt] = char(c.version);
    (*base)[kPreviousVersionAt] = char(c.previous);
    EXPECT_EQ(UpdateStructureVersion(base, c.write), c.answer) << c.why;
    EXPECT_EQ(uint8_t((*base)[kVersionAt]), c.versionAfter) << c.why;
    EXPECT_EQ(uint8_t((*base)[kPreviousVersionAt]), c.previousAfter) << c.why;
    TbDisposeHandle(base);
  }
  // No base parameters at all counts as a refusal, not as a crash.
  EXPECT_FALSE(UpdateStructureVersion(nullptr, true));
}

// Only a dot in the last path component counts, and not one that begins it. So the dot of
// "/data.old" is passed over, ".hidden" is a whole name that gets ".txt" added, and
// "Base.copy.Q9B" loses its last part alone.
TEST_F(OlderStructureConversionTest, CompanionFilesReplaceTheLastExtension) {
  const struct {
    const char* path;
    const char* companion;
  } cases[] = {
      {"/data/Base.Q9B", "/data/Base.txt"},
      {"/data/Base", "/data/Base.txt"},
      {"/data.old/Base", "/data.old/Base.txt"},
      {"/data/Base.copy.Q9B", "/data/Base.copy.txt"},
      {"/data/.hidden", "/data/.hidden.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(MakeCompanionFile(c.path, "txt"), c.companion) << c.path;
}

// Both values of the argument must lead to the same answer. With kAsk there is nobody to ask here,
// and that counts as a no.
TEST_F(OlderStructureConversionTest, TheDataFileQuestionTakesTheAdministratorsAnswer) {
  const struct {
    ConversionAnswer answer;
    bool converts;
  } cases[] = {{ConversionAnswer::kYes, true}, {ConversionAnswer::kNo, false}, {ConversionAnswer::kAsk, false}};
  for (const auto& c : cases) {
    TheServerShellState().conversionAnswer = c.answer;
    EXPECT_EQ(AskConvertDatabase(true), c.converts) << int(c.answer);
    EXPECT_EQ(AskConvertDatabase(false), c.converts) << int(c.answer);
  }
}

TEST_F(OlderStructureConversionTest, AConversionKilledMidwayLeavesAStructureThatOpens) {
  // The fixed seed repeats the same numbers of conversions in each run. The instant of the kill
  // still varies with the scheduling of the two processes.
  std::mt19937 random(64);
  TheServerShellState().conversionAnswer = ConversionAnswer::kYes;
  for (int round = 0; round < 20; ++round) {
    WriteOlderForm();
    // The child sends one byte through this pipe for each finished conversion, which lets the
    // parent aim its kill at a process known to be at work.
    int told[2];
    ASSERT_EQ(pipe(told), 0);
    const pid_t converter = fork();
    ASSERT_GE(converter, 0);
    if (converter == 0) {
      // Converts, writes the older form again and converts again, telling each conversion.
      close(told[0]);
      // The loop has no end of its own. The child leaves it by being killed, or through _exit with
      // 2 or 3 on a failure, which skips the exit handlers copied from the test process.
      for (;;) {
        if (ConvertOlderDatabase(SpecOf("Base.Q9B")) != 0) _exit(2);
        const char done = 1;
        if (write(told[1], &done, 1) != 1) _exit(3);
        // Written after the byte is sent, so the kill can fall in this rewriting as well as in the
        // next conversion.
        WriteOlderForm();
      }
    }
    // The parent must give up its own writing end; otherwise read would wait for ever if the child
    // ended early, instead of returning 0.
    close(told[1]);
    // From 1 to 3: a remainder of 0 waits for one conversion, a remainder of 2 for three.
    const int conversions = int(random() % 3) + 1;
    char done = 0;
    // The work is all in the condition: it reads one byte per conversion and also stops when the
    // child has ended and the pipe is closed.
    for (int heard = 0; heard < conversions && read(told[0], &done, 1) == 1; ++heard) {
    }
    // SIGKILL cannot be caught, so the child gets no chance to tidy up its files.
    kill(converter, SIGKILL);
    close(told[0]);
    int status = 0;
    // Waits until the child is really gone, so that nothing else touches the structure when it is
    // read below. It also keeps ended children from piling up over the 20 rounds.
    waitpid(converter, &status, 0);
    // Tells the kill from a child that gave up by itself: an _exit with 2 or 3 is not a signal and
    // fails here.
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the converter was killed at work";
    // Read before the database is opened, because the opening may itself repair or convert what
    // the kill left.
    const Stamp s = Read();
    EXPECT_TRUE(s.version == kOlderStructureVersion || s.version == kCurrentStructureVersion)
        << "round " << round << ": the structure reads as the original or as the converted copy";
    EXPECT_EQ(OpenDatabase(SpecOf("Base.Q9B")), 0) << "round " << round;
    Close();
    // With the answer yes, an original that survived is converted by this opening and a finished
    // copy just opens, so the version is the current one either way.
    EXPECT_EQ(Read().version, kCurrentStructureVersion) << "round " << round;
    EXPECT_FALSE(Leftovers()) << "round " << round << ": the opening removed what the kill left";
  }
}

// A current structure whose interface record 0 is of the older kind beside a current record 1 keeps
// the current one alone, as number 0, and opens; one without the pair is left as it is.
TEST_F(OlderStructureConversionTest, AnOlderInterfaceRecordBesideACurrentOneGivesWayToIt) {
  const struct {
    int16_t first, second;
    int kind;
    bool secondLeft;
  } cases[] = {{kOlderInterfaceKind, kCurrentInterfaceKind, kCurrentInterfaceKind, false},
               {kOlderInterfaceKind, kOlderInterfaceKind, kOlderInterfaceKind, true},
               {kCurrentInterfaceKind, kCurrentInterfaceKind, kCurrentInterfaceKind, true}};
  for (const auto& c : cases) {
    ASSERT_TRUE(WithStructure(true, [&c] {
      RemovePseudoResourceByID(kTypeInterface, 0, true);
      RemovePseudoResourceByID(kTypeInterface, 1, true);
      // Six bytes against the two of number 0, so that the size shows later whether the whole
      // record was moved or only its kind was changed.
      const int16_t second[3] = {c.second, 7, 8};
      ASSERT_TRUE(WriteNewPseudoResource(&c.first, 2, kTypeInterface, 0, 0));
      ASSERT_TRUE(WriteNewPseudoResource(second, sizeof second, kTypeInterface, 1, 0));
    }));
    // The answer is still kAsk, which would refuse a conversion here. Opening with 0 shows that
    // the pair of records is settled without one.
    EXPECT_EQ(OpenDatabase(SpecOf("Base.Q9B")), 0) << c.first << " " << c.second;
    Close();
    const Stamp s = Read();
    EXPECT_EQ(s.version, kCurrentStructureVersion);
    EXPECT_EQ(s.interfaceKind, c.kind) << c.first << " " << c.second;
    // Looked up by number in the reopened file, because Read reports only on record 0.
    bool secondLeft = false;
    int32_t size = 0;
    WithStructure(false, [&] {
      secondLeft = GetPseudoResource(kTypeInterface, 1, false) != nullptr;
      if (TbHandle zero = GetPseudoResource(kTypeInterface, 0, false)) size = TbGetHandleSize(zero);
    });
    EXPECT_EQ(secondLeft, c.secondLeft) << c.first << " " << c.second;
    if (!c.secondLeft) EXPECT_EQ(size, 6) << "number 1's record whole, as number 0";
    EXPECT_FALSE(Leftovers());
  }
}

// Markers of particular older forms: compiled code of another machine refuses the conversion and
// leaves the file as it was; older variables and the older string list go with the conversion.
TEST_F(OlderStructureConversionTest, TheOlderFormsMarkersDecideWhatTheConversionDoes) {
  // Each case plants one resource in an older structure. A successful conversion does not mean the
  // marker is gone: 'VART' 1 is still there afterwards, while 'STR ' 13000 is removed.
  const struct {
    TbTypeCode marker;
    int16_t id;
    int16_t opened;
    bool markerLeft;
  } cases[] = {{TbFourCC("MX86"), 1, kOpenMessageShown, true},
               {TbFourCC("VART"), 1, 0, true},
               {TbFourCC("STR "), 13000, 0, false}};
  TheServerShellState().conversionAnswer = ConversionAnswer::kYes;
  for (const auto& c : cases) {
    WriteOlderForm();
    // The four bytes are filler; the type and number of the resource are what the case is about.
    ASSERT_TRUE(WithStructure(true, [&c] { ASSERT_TRUE(WriteNewPseudoResource("mark", 4, c.marker, c.id, 0)); }));
    const std::vector<uint8_t> before = Bytes("Base.Q9B");
    EXPECT_EQ(OpenDatabase(SpecOf("Base.Q9B")), c.opened) << c.id;
    Close();
    bool left = false;
    WithStructure(false, [&] { left = GetPseudoResource(c.marker, c.id, false) != nullptr; });
    EXPECT_EQ(left, c.markerLeft) << c.id;
    if (c.opened != 0) {
      EXPECT_EQ(Bytes("Base.Q9B"), before) << "refused: the original is untouched";
    } else {
      EXPECT_EQ(Read().version, kCurrentStructureVersion) << c.id;
    }
    EXPECT_FALSE(Leftovers());
    // Taken out again before the next round. The first marker survives its refusal and would
    // otherwise make the two following cases refuse as well.
    WithStructure(true, [&c] { RemovePseudoResourceByID(c.marker, c.id, true); });
  }
}

}  // namespace

// The oldest file types: a structure of type 'BAS3' is converted whatever its version byte and its
// copy takes the current type with the original's creator; a data file of type 'FIL3' is confirmed
// with the data file's question and takes the current type. Refused, both keep their types.
TEST_F(OlderStructureConversionTest, TheOldestFileTypesAreConvertedAfterTheAnswerAndTakeTheCurrentTypes) {
  const std::string data = folder.Path() + "/Base.Q9D";
  // Written to both files and expected unchanged in each case: a conversion replaces the type and
  // keeps the creator.
  constexpr TbTypeCode kCreator = TbFourCC("Q9Q9");
  const auto typeOf = [](const std::string& path) {
    // Both start at 0, so types that cannot be read do not pass for the expected pair.
    TbTypeCode type = 0, creator = 0;
    TbReadTypeAndCreator(path, &type, &creator);
    return std::make_pair(type, creator);
  };
  const struct {
    const char* why;
    TbTypeCode structure, dataFile;
    ConversionAnswer answer;
    int16_t opened;
    TbTypeCode structureAfter, dataAfter;
  } cases[] = {
      {"the oldest structure, refused", kOldestStructureFileType, kDataFileType, ConversionAnswer::kNo,
       kOpenMessageShown, kOldestStructureFileType, kDataFileType},
      {"the oldest data file, refused", kStructureFileType, kOldestDataFileType, ConversionAnswer::kNo,
       kOpenMessageShown, kStructureFileType, kOldestDataFileType},
      {"both, converted", kOldestStructureFileType, kOldestDataFileType, ConversionAnswer::kYes, 0,
       kStructureFileType, kDataFileType},
      {"the oldest data file, converted", kStructureFileType, kOldestDataFileType, ConversionAnswer::kYes, 0,
       kStructureFileType, kDataFileType},
  };
  for (const auto& c : cases) {
    // Both types are set afresh, undoing what the round before converted. The version byte is left
    // at the current one, since WriteOlderForm is not called: the file types alone make these
    // files old.
    ASSERT_EQ(TbWriteTypeAndCreator(fPath, c.structure, kCreator), 0);
    ASSERT_EQ(TbWriteTypeAndCreator(data, c.dataFile, kCreator), 0);
    TheServerShellState().conversionAnswer = c.answer;
    EXPECT_EQ(OpenDatabase(SpecOf("Base.Q9B")), c.opened) << c.why;
    Close();
    EXPECT_EQ(typeOf(fPath), std::make_pair(c.structureAfter, kCreator)) << c.why;
    // The data file is checked in the refused cases too, where it must keep the type it was given.
    EXPECT_EQ(typeOf(data), std::make_pair(c.dataAfter, kCreator)) << c.why;
    EXPECT_FALSE(Leftovers()) << c.why;
    if (c.opened == 0) {
      EXPECT_EQ(Read().interfaceKind, kCurrentInterfaceKind) << c.why;
      // Back to no answer: a question would now end in a refusal, so a result of 0 shows that none
      // came up.
      TheServerShellState().conversionAnswer = ConversionAnswer::kAsk;
      EXPECT_EQ(OpenDatabase(SpecOf("Base.Q9B")), 0) << c.why << ": opens as a current database, nothing asked";
      Close();
    }
  }
}

// A structure holding its users converts as its Designer: with the Designer there it converts and
// opens with its users as they were; with the Designer deleted no user can be made current, the
// conversion is refused with that message and the structure left as it was.
TEST_F(OlderStructureConversionTest, AStructureHoldingUsersConvertsOnlyAsItsDesigner) {
  // Builds a user with a length-prefixed name. A deleted user is only marked: the record keeps its
  // place in the list, so the others do not move up.
  const auto user = [](const char* name, bool deleted) {
    UserRecord r;
    r.name[0] = uint8_t(std::strlen(name));
    std::memcpy(r.name + 1, name, r.name[0]);
    if (deleted) r.deletionMark = kDeletedUserMark;
    return r;
  };
  const struct {
    const char* why;
    bool designerDeleted;
    int16_t opened;
  } cases[] = {
      {"the Designer converts", false, 0},
      {"no Designer to run as", true, kOpenMessageShown},
  };
  for (const auto& c : cases) {
    // Empties the folder, the log included, so that a reason found in the log later can only come
    // from this round. The database is then made anew, without the users of the round before.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) std::filesystem::remove_all(entry);
    MakeDatabase();
    WriteOlderForm();
    ASSERT_TRUE(WithStructure(true, [&] {
      UserList designer;
      // The first place is the Designer's, and the cases differ only in whether that user is
      // marked as deleted. The other two stay valid, which shows that another user does not take
      // over the conversion.
      designer.users = {user("Chief", c.designerDeleted), user("Administrator", false), user("Ann", false)};
      std::vector<uint8_t> stream;
      WriteUsersAndGroupsStream(designer, false, false, stream);
      // Changes the finished stream in place, so it comes after the writing of the stream and
      // before the bytes are stored in the resource.
      CombineWithUsersKey(stream.data(), stream.size());
      RemovePseudoResourceByID(TbFourCC("PAQ9"), 0, true);
      ASSERT_TRUE(WriteNewPseudoResource(stream.data(), int32_t(stream.size()), TbFourCC("PAQ9"), 0, 0));
    }));
    const std::vector<uint8_t> before = Bytes("Base.Q9B");
    TheServerShellState().conversionAnswer = ConversionAnswer::kYes;
    EXPECT_EQ(OpenDatabase(SpecOf("Base.Q9B")), c.opened) << c.why;
    if (c.opened == 0) {
      // Asserted before the third user is indexed, and looked at before Close, while the database
      // holding these users is still open.
      ASSERT_GE(CurrentUsersAndGroups().designer.users.size(), 3u) << c.why;
      EXPECT_EQ(CurrentUsersAndGroups().designer.users[2].Name(), "Ann") << c.why;
    }
    Close();
    EXPECT_EQ(Read().version, c.opened == 0 ? 15 : kOlderStructureVersion) << c.why;
    if (c.opened != 0) {
      EXPECT_EQ(Bytes("Base.Q9B"), before) << c.why << ": the original is untouched";
      const std::vector<std::string> lines = LogLines();
      // The whole log is searched, since the place of the reason within the report is not fixed by
      // this test.
      EXPECT_TRUE(std::find(lines.begin(), lines.end(), Indexed(kDesignerList, kMessageNoUser)) != lines.end())
          << c.why << ": the reason is in the log";
    }
  }
}
