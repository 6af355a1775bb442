#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbText.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/system/AccessorShims.h"
#include "toolbox/system/FileSpecShims.h"
#include "toolbox/system/PortShims.h"
#include "toolbox/system/PrintRecordShims.h"
#include "toolbox/system/ScrapShims.h"

namespace {

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

void SetText(unsigned char* p, const std::string& s) {
  p[0] = uint8_t(s.size());
  std::memcpy(p + 1, s.data(), s.size());
}

TEST(AccessorShims, TheStandardPatternsComeInTheirOrder) {
  EXPECT_EQ(GetBlackPattern()->pat[0], 0xFF);
  EXPECT_EQ(GetWhitePattern()->pat[7], 0x00);
  EXPECT_EQ(GetGrayPattern()->pat[0] ^ GetGrayPattern()->pat[1], 0xFF) << "alternating rows";
  EXPECT_EQ(GetLightGrayPattern() + 1, GetGrayPattern());
  EXPECT_EQ(GetDarkGrayPattern() + 4, GetWhitePattern()) << "kept together";
}

TEST(AccessorShims, TheScrapTellsItsTypesAndWhetherItChanged) {
  ClearScrap();
  RememberScrapCount();
  EXPECT_FALSE(HasScrapChanged());
  EXPECT_FALSE(HasScrapType(TbFourCC("TEXT")));
  EXPECT_LT(GetScrapSize(TbFourCC("TEXT")), 0);
  EXPECT_EQ(PutScrapData(4, TbFourCC("TEXT"), "copy"), 0);
  EXPECT_TRUE(HasScrapType(TbFourCC("TEXT")));
  EXPECT_EQ(GetScrapSize(TbFourCC("TEXT")), 4);
  TbHandle data = TbNewHandle(0);
  EXPECT_EQ(GetScrapData(data, TbFourCC("TEXT")), 4);
  EXPECT_EQ(std::string(*data, 4), "copy");
  TbDisposeHandle(data);
  EXPECT_FALSE(HasScrapChanged()) << "what this program added";
  ClearScrap();
  EXPECT_TRUE(HasScrapChanged());
}

TEST(AccessorShims, APrintRecordAnswersItsFieldsAndANullOneReadsEmpty) {
  TbHandle record = NewPrintRecordHandle();
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(TbGetHandleSize(record), kPrintRecordSize);
  const int16_t fields[] = {72, 300};
  std::memcpy(*record + kPrintVerticalResAt, &fields[0], 2);
  std::memcpy(*record + kPrintHorizontalResAt, &fields[1], 2);
  const TbRect page{-10, -20, 780, 590}, paper{-30, -40, 800, 610};
  std::memcpy(*record + kPrintPageRectAt, &page, 8);
  std::memcpy(*record + kPrintPaperRectAt, &paper, 8);
  const int16_t height = 792, width = 612;
  std::memcpy(*record + kPrintPageHeightAt, &height, 2);
  std::memcpy(*record + kPrintPageWidthAt, &width, 2);
  EXPECT_EQ(GetPrintVerticalRes(record), 72);
  EXPECT_EQ(GetPrintHorizontalRes(record), 300);
  TbRect r;
  GetPrintPageRect(record, &r);
  EXPECT_EQ(std::memcmp(&r, &page, 8), 0);
  GetPrintPaperRect(record, &r);
  EXPECT_EQ(std::memcmp(&r, &paper, 8), 0);
  GetPrintPageSize(record, &r);
  EXPECT_TRUE(r.top == 0 && r.left == 0 && r.bottom == 792 && r.right == 612);

  TbHandle copies[] = {DuplicatePrintRecord(record), DuplicatePrintRecord(&record)};
  for (TbHandle copy : copies) {
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, record);
    EXPECT_EQ(std::memcmp(*copy, *record, kPrintRecordSize), 0);
    TbDisposeHandle(copy);
  }
  uint8_t buffer[kPrintRecordSize] = {};
  CopyPrintRecord(record, buffer);
  TbHandle fromBuffer = NewPrintRecordHandleFrom(buffer);
  EXPECT_EQ(std::memcmp(*fromBuffer, *record, kPrintRecordSize), 0);
  TbDisposeHandle(fromBuffer);
  TbDisposeHandle(record);

  EXPECT_EQ(DuplicatePrintRecord(TbHandle(nullptr)), nullptr);
  EXPECT_EQ(GetPrintVerticalRes(nullptr), 0);
  GetPrintPaperRect(nullptr, &r);
  EXPECT_TRUE(r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0);
}

int gIdleCalls = 0;
void FirstIdle() { gIdleCalls += 1; }
void SecondIdle() { gIdleCalls += 10; }

TEST(AccessorShims, RestoringThePrintIdleProcedurePutsBackTheOneBefore) {
  TbHandle record = NewPrintRecordHandle();
  EXPECT_EQ(PrintIdleProcOf(record), nullptr);
  SetPrintIdleProc(record, FirstIdle);
  SetPrintIdleProc(record, SecondIdle);
  EXPECT_EQ(PrintIdleProcOf(record), SecondIdle);
  RestorePrintIdleProc(record);
  EXPECT_EQ(PrintIdleProcOf(record), FirstIdle);
  RestorePrintIdleProc(record);
  EXPECT_EQ(PrintIdleProcOf(record), SecondIdle) << "the two remembered procedures change places";
  PrintIdleProcOf(record)();
  EXPECT_EQ(gIdleCalls, 10);
  TbDisposeHandle(record);
}

TEST(AccessorShims, APortRecordIsOpenedWithItsRegionsAndDisposedOf) {
  TbPort* port = nullptr;
  NewPortRecord(&port);
  ASSERT_NE(port, nullptr);
  TbRect visible{1, 1, 1, 1}, clip{1, 1, 1, 1};
  GetPortVisibleBounds(port, &visible);
  GetPortClipBounds(port, &clip);
  EXPECT_GT(visible.right - visible.left, 0) << "the whole screen";
  EXPECT_GT(clip.bottom - clip.top, 0);
  GetPortVisibleBounds(nullptr, &visible);
  GetPortClipBounds(port, nullptr);
  DisposePortRecord(&port);
  EXPECT_EQ(port, nullptr);
  DisposePortRecord(&port);
  EXPECT_EQ(GetWindowPort(nullptr), nullptr);
}

TEST(AccessorShims, ExtensionsAreStrippedOnlyWithinTheLastFourCharacters) {
  struct Case {
    const char* name;
    const char* stripped;
    const char* replaced;  // with "RSR"
  };
  const Case kCases[] = {
      {"BASE.RSR", "BASE", "BASE.RSR"},
      {"PICTURE.JPEG", "PICTURE.JPEG", "PICTURE.JPEG.RSR"},
      {".", "", ".RSR"},
      {"a.b", "a", "a.RSR"},
      {"Notes", "Notes", "Notes.RSR"},
  };
  for (const Case& c : kCases) {
    unsigned char name[256];
    SetText(name, c.name);
    StripPStringExtension(name);
    EXPECT_EQ(Text(name), c.stripped) << c.name;
    SetText(name, c.name);
    ReplacePStringExtension("RSR", name);
    EXPECT_EQ(Text(name), c.replaced) << c.name;
  }
  unsigned char longName[256];
  SetText(longName, std::string(252, 'x'));
  ReplacePStringExtension("RSR", longName);
  EXPECT_EQ(longName[0], 252) << "no room for the extension";
}

class ResourceFileShimsTest : public ResourceFilesFixture {};

TEST_F(ResourceFileShimsTest, AResourceFileMissingUnderItsNameOpensUnderTheExtensionRSR) {
  const int16_t made = CreateOpenResFile(fFolder / "Base.RSR");
  ASSERT_NE(made, -1);
  TbCloseResFile(made);
  TbFileSpec spec{};
  TbPathToFileSpec((fFolder / "Base.4DR").c_str(), &spec);
  const int16_t opened = OpenResFileSpec(&spec, kTbFsRdPerm);
  EXPECT_NE(opened, -1);
  if (opened != -1) TbCloseResFile(opened);
  TbPathToFileSpec((fFolder / "Other.4DR").c_str(), &spec);
  EXPECT_EQ(OpenResFileSpec(&spec, kTbFsRdPerm), -1);
}

TEST(AccessorShims, AChainOfHandlesIsCountedAndWalkedFromOne) {
  TbHandle elements[3];
  for (TbHandle& e : elements) e = TbNewHandleClear(int32_t(sizeof(TbHandle) + 4));
  std::memcpy(*elements[0], &elements[1], sizeof(TbHandle));
  std::memcpy(*elements[1], &elements[2], sizeof(TbHandle));
  int16_t count = -1;
  CountHandleChain(elements[0], &count);
  EXPECT_EQ(count, 3);
  CountHandleChain(nullptr, &count);
  EXPECT_EQ(count, 0);
  for (int16_t index = 1; index <= 3; ++index) {
    TbHandle found = nullptr;
    EXPECT_EQ(GetHandleChainItem(elements[0], index, &found), 0);
    EXPECT_EQ(found, elements[index - 1]) << index;
  }
  TbHandle found = nullptr;
  EXPECT_EQ(GetHandleChainItem(elements[0], 4, &found), -50) << "one beyond the chain";
  EXPECT_EQ(GetHandleChainItem(elements[0], 0, &found), -50);
  EXPECT_EQ(GetHandleChainItem(nullptr, 1, &found), -50);
  for (TbHandle& e : elements) {
    DisposeHandleRef(&e);
    EXPECT_EQ(e, nullptr);
  }
}

TEST(AccessorShims, TextsCompareAndTransliterateInTheSystemScriptOnly) {
  EXPECT_EQ(IdenticalTextShim(0, "abc", "abc", 3, 3), 0);
  EXPECT_EQ(IdenticalTextShim(0, "abc", "ABC", 3, 3), 1);
  EXPECT_EQ(CompareTextShim("abc", "abd", 3, 3), -1);
  TbHandle source = TbNewHandle(3);
  std::memcpy(*source, "abc", 3);
  TbHandle destination = TbNewHandle(0);
  EXPECT_EQ(TransliterateScriptText(source, destination, kTbTransUpper, -1, kSystemScript), 0);
  EXPECT_EQ(std::string(*destination, 3), "ABC");
  EXPECT_EQ(TransliterateScriptText(source, destination, 0, -1, 0), kScriptNotSupported);
  TbDisposeHandle(source);
  TbDisposeHandle(destination);
}

TEST(AccessorShims, ASubmenuIsAttachedByTheItemsCommandAndMark) {
  unsigned char title[8];
  SetText(title, "File");
  TbMenuHandle menu = TbNewMenu(300, title);
  SetText(title, "Recent");
  TbAppendMenuItem(menu, title);
  EXPECT_EQ(AttachSubmenu(menu, 1, 210), 0);
  EXPECT_EQ(TbGetMenuItemMark(menu, 1), 210);
  TbDisposeMenu(menu);
}

}  // namespace
