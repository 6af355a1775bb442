/*
 * Drives a print session against a PDF printer that the fixture's profile supplies, and checks its
 * settings, its stored records and its jobs. The settings live in two places that have to agree:
 * the session's own page set-up and the device record, a DEVMODEA in a handle. Record and Read
 * carry the set-up through a handle stream, so tests can compare bytes, alter them or feed in a
 * record built by hand. The job tests write real PDF files and count their pages once EndJob has
 * run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/host/HostPrinters.h"
#include "platform/porting/TbMemory.h"
#include "tests/TempFolder.h"
#include "toolbox/graphics/VPrintSession.h"
#include "toolbox/graphics/VPrinterPainter.h"
#include "toolbox/graphics/tests/PdfPrinterProfile.h"
#include "toolbox/values/StreamCodes.h"
#include "toolbox/streams/VHandleStream.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VString.h"

namespace {

class PrintSession : public ::testing::Test {
 protected:
  // The settings written as a record into a handle of the stream's order.
  static std::vector<uint8_t> Record(const VPrintSession& session, int16_t order = kSetBigEndian) {
    // The stream gets the address of h, so the handle itself can be set while writing. The bytes
    // are read only after the inner scope has destroyed the stream.
    TbHandle h = nullptr;
    {
      VHandleStream out(&h);
      out.OpenWriting();
      out.SetByteOrder(order, kSetLittleEndian);
      EXPECT_EQ(session.WriteToStream(out, 0), 0);
      out.CloseWriting(true);
    }
    std::vector<uint8_t> bytes(*h, *h + TbGetHandleSize(h));
    TbDisposeHandle(h);
    return bytes;
  }
  // Hands back the code from ReadSettings instead of checking it, since several tests expect an
  // answer other than 0. The order is only what the stream is told at the start; the record may
  // have been written in the other one.
  static int32_t Read(VPrintSession& session, const std::vector<uint8_t>& bytes, int16_t order = kSetBigEndian) {
    TbHandle h = TbNewHandle(int32_t(bytes.size()));
    std::memcpy(*h, bytes.data(), bytes.size());
    VHandleStream in(&h);
    in.OpenReading();
    in.SetByteOrder(order, kSetLittleEndian);
    int32_t result = session.ReadSettings(in, 0);
    in.CloseReading();
    TbDisposeHandle(h);
    return result;
  }

  // Built before the test body, so a session constructed there finds the PDF printer. A test that
  // needs another printer entry rewrites the profile before it constructs its session.
  PdfPrinterProfile fProfile;
};

TEST_F(PrintSession, TheDefaultPrintersRecordGivesTheSettings) {
  VPrintSession session;
  EXPECT_STREQ(session.GetDeviceName(), "PDF file");
  EXPECT_STREQ(session.GetDriverName(), "PDF");
  ASSERT_NE(session.GetDeviceRecord(), nullptr);
  EXPECT_TRUE(session.IsFromDevice());
  int32_t w = 0, h = 0;
  session.GetPaperSize(&w, &h);
  int32_t tw = 0, th = 0;
  PaperSizeFromCode(session.GetPaperCode(), &tw, &th);
  EXPECT_EQ(w, tw);
  EXPECT_EQ(h, th);
  int32_t l, t, r, b, ml, mt, mr, mb;
  session.GetMargins(&l, &t, &r, &b);
  session.GetMinMargins(&ml, &mt, &mr, &mb);
  // Lengths are in hundredths of a millimetre, so 500 is 5 mm. The result lies strictly above the
  // edge: 423 gives 923 / 500 * 500 = 500, while exactly 500 gives 1000.
  EXPECT_EQ(l, (ml + 500) / 500 * 500) << "the smallest multiple of 5 mm above the printer's edge";
  EXPECT_EQ(t, (mt + 500) / 500 * 500);
  EXPECT_EQ(session.GetPaperSource(), 7);
  EXPECT_EQ(session.GetColorMode(), DMCOLOR_COLOR);
  EXPECT_EQ(session.GetDuplex(), DMDUP_SIMPLEX);
}

TEST_F(PrintSession, PaperSizesAndLandscape) {
  int32_t w = 0, h = 0;
  PaperSizeFromCode(9, &w, &h);
  EXPECT_EQ(w, 21000);
  EXPECT_EQ(h, 29700);
  // Not every code has a size: this one answers a width of 0, which callers have to expect.
  PaperSizeFromCode(24, &w, &h);
  EXPECT_EQ(w, 0);
  VPrintSession session;
  PrintPageSetup setup;
  session.GetPageSetup(&setup);
  // The paper is fixed at code 9, whatever the printer's default is, so that the swapped sides
  // below are known numbers.
  setup.paperCode = 9;
  session.SetPageSetup(setup);
  session.SetLandscape(true);
  session.GetPaperSize(&w, &h);
  EXPECT_EQ(w, 29700);
  EXPECT_EQ(h, 21000);
  EXPECT_TRUE(session.IsLandscape());
}

TEST_F(PrintSession, ACustomPaperCrossesIntoTheRecordAndBackAtAnyScale) {
  for (int16_t scale : {100, 50, 200}) {
    VPrintSession session;
    session.SetScale(scale);
    session.SetPaperSizeFromPixels(567, 756);  // about 150 x 200 mm on the screen, written into the record
    int32_t w = 0, h = 0;
    session.GetPaperSize(&w, &h);
    EXPECT_EQ(session.GetPaperCode(), 0);
    {
      HandleStateSaver locked(session.GetDeviceRecord());
      const auto* mode = reinterpret_cast<const DEVMODEA*>(*session.GetDeviceRecord());
      EXPECT_EQ(mode->dmPaperSize, 0) << scale;
      // Dividing by 100 undoes the percentage and by 10 turns hundredths into tenths. A width of
      // 15000 is stored as 1500 at 100 %, but as 750 at 50 %.
      EXPECT_EQ(mode->dmPaperWidth, w * scale / 1000) << "tenths of a millimetre of paper at " << scale << " %";
      EXPECT_EQ(mode->dmPaperLength, h * scale / 1000) << scale;
    }
    session.TakeDeviceSettings();  // and read back from it
    int32_t w2 = 0, h2 = 0;
    session.GetPaperSize(&w2, &h2);
    // The record keeps whole tenths, so up to 10 hundredths of paper can be lost. Seen through the
    // scale that is 1000 / scale: 10 at 100 %, 20 at 50 %, 5 at 200 %.
    EXPECT_NEAR(w2, w, 1000 / scale) << scale;
    EXPECT_NEAR(h2, h, 1000 / scale) << scale;
  }
}

TEST_F(PrintSession, TheScaleDividesEveryLength) {
  VPrintSession session;
  int32_t w = 0, h = 0, l, t, r, b;
  session.GetPaperSize(&w, &h);
  session.GetMargins(&l, &t, &r, &b);
  // At 50 % a sheet holds twice the length in each direction, so a width of 21000 is reported as
  // 42000.
  session.SetScale(50);
  int32_t w2, h2, l2, t2, r2, b2;
  session.GetPaperSize(&w2, &h2);
  session.GetMargins(&l2, &t2, &r2, &b2);
  EXPECT_EQ(w2, 2 * w);
  EXPECT_EQ(h2, 2 * h);
  EXPECT_EQ(l2, 2 * l);
  int32_t sw, sh;
  session.GetPaperSizeScaled(&sw, &sh);
  EXPECT_EQ(sw, w) << "scaled back to the paper";
  // Going back to 100 % has to give the first numbers exactly; a rounding error left behind by the
  // change of scale would show here.
  session.SetScale(100);
  session.GetPaperSize(&w2, &h2);
  EXPECT_EQ(w2, w);
  EXPECT_EQ(h2, h);
  session.SetMarginsScaled(1000, 1000, 1000, 1000);
  session.GetMargins(&l2, &t2, &r2, &b2);
  EXPECT_EQ(l2, 1000) << "at 100 % unchanged";
}

TEST_F(PrintSession, StoredSettingsReadBackFromTheirRecordInEitherOrder) {
  VPrintSession written;
  written.SetLandscape(true);
  // Four different values, so that margins stored or read in the wrong order can't pass unnoticed.
  written.SetMargins(700, 800, 900, 1000);
  written.SetDuplex(DMDUP_VERTICAL);
  for (int16_t order : {kSetBigEndian, kSetLittleEndian}) {
    std::vector<uint8_t> bytes = Record(written, order);
    // The tag is written as one 32-bit value, so the little-endian record starts with its letters
    // reversed.
    const char* tag = order == kSetBigEndian ? "XPRI" : "IRPX";
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), tag);
    VPrintSession read;
    // Both records are read with the stream told big-endian. For the second one that is wrong, so
    // ReadSettings has to find the true order from the data.
    EXPECT_EQ(Read(read, bytes, kSetBigEndian), 0) << tag << ": read from the end of the data";
    EXPECT_TRUE(read.IsLandscape()) << tag;
    int32_t l, t, r, b;
    read.GetMargins(&l, &t, &r, &b);
    EXPECT_EQ(l, 700) << tag;
    EXPECT_EQ(b, 1000) << tag;
    EXPECT_EQ(read.GetDuplex(), DMDUP_VERTICAL) << tag << ": from the device record";
  }
}

// A record written on another platform: its set-up and a block of that platform's own.
std::vector<uint8_t> ForeignRecord(int16_t paperCode) {
  std::vector<uint8_t> b;
  // High byte first, whatever the host's order, which matches the default order of Record and
  // Read.
  auto word = [&](uint16_t v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
  };
  auto lng = [&](uint32_t v) {
    word(uint16_t(v >> 16));
    word(uint16_t(v));
  };
  // The set-up block starts at offset 8 and its paper code at 12. It takes 4 + 2 + 2 + 24 + 6 = 38
  // bytes, so the foreign block starts at 46. Tests below rely on these offsets.
  lng(kPrintRecordTag);
  lng(3);
  lng(kPrintBlockSetup);
  word(uint16_t(paperCode));
  word(0);
  lng(21590);
  lng(27940);
  for (int i = 0; i < 4; ++i) lng(1000);
  word(100);
  word(72);
  word(72);
  lng(kPrintBlockMac);
  // The length counts only the bytes after it and must match the six pushed next.
  lng(6);
  for (uint8_t c : {1, 2, 3, 4, 5, 6}) b.push_back(c);
  return b;
}

TEST_F(PrintSession, ForeignBlocksAreKeptAndWrittenBackAsTheyCame) {
  VPrintSession session;
  PrintPageSetup setup;
  session.GetPageSetup(&setup);
  std::vector<uint8_t> record = ForeignRecord(setup.paperCode);
  int32_t result = Read(session, record);
  // The record's sizes and margins are fixed numbers that may or may not suit the profile's
  // printer, so either answer will do here. The next test tells the two apart.
  EXPECT_TRUE(result == kPrintNoDeviceSettings || result == kPrintSetupChanged) << result;
  EXPECT_TRUE(session.HasForeignBlock(kPrintBlockMac));
  std::vector<uint8_t> again = Record(session);
  // The tag, the big-endian length and the data must stand together unchanged. The search covers
  // the whole record, so the block's position doesn't matter.
  const uint8_t kept[] = {'M', 'P', 'R', 'I', 0, 0, 0, 6, 1, 2, 3, 4, 5, 6};
  EXPECT_NE(std::search(again.begin(), again.end(), std::begin(kept), std::end(kept)), again.end());
}

TEST_F(PrintSession, OnlyASetupAndAForeignBlockGiveNoDeviceSettings) {
  // The set-up of the printer itself, so that the device changes nothing of it.
  VPrintSession probe;
  std::vector<uint8_t> own = Record(probe);
  VPrintSession session;
  // The paper code 0 never reaches the session: the copy below replaces bytes 8 to 45, the whole
  // set-up block, and leaves the foreign block behind it alone.
  std::vector<uint8_t> record = ForeignRecord(0);
  // The 'UPRI' block of the printer's own record in place of the foreign one.
  std::copy(own.begin() + 8, own.begin() + 8 + 4 + 2 + 2 + 4 * 6 + 6, record.begin() + 8);
  EXPECT_EQ(Read(session, record), kPrintNoDeviceSettings);
  EXPECT_TRUE(session.HasForeignBlock(kPrintBlockMac));
}

TEST_F(PrintSession, ADeviceThatChangesTheStoredSetupAnswers302) {
  VPrintSession written;
  std::vector<uint8_t> bytes = Record(written);
  // The stored 'UPRI' claims another paper than the device record gives.
  bytes[12] = 0;
  // Low byte of the big-endian paper code. Choosing 9 when the paper already is 1 makes sure that
  // the claim differs from the device record.
  bytes[13] = uint8_t(written.GetPaperCode() == 1 ? 9 : 1);
  VPrintSession read;
  EXPECT_EQ(Read(read, bytes), kPrintSetupChanged);
}

TEST_F(PrintSession, WhatIsNoSettingsRecordIsRefused) {
  VPrintSession session;
  EXPECT_EQ(Read(session, {'N', 'O', 'P', 'E', 0, 0, 0, 3}), kPrintNotSettings);
  EXPECT_EQ(session.GetPrinterUseCount(), 0) << "the printer taken for the reading is given back";
}

TEST_F(PrintSession, ThePrinterUseCountNestsAndStaysAtZero) {
  VPrintSession session;
  EXPECT_TRUE(session.BeginPrinterUse(false)) << "without an engine nothing else wants the printer";
  EXPECT_TRUE(session.BeginPrinterUse(true));
  EXPECT_EQ(session.GetPrinterUseCount(), 2);
  session.EndPrinterUse();
  session.EndPrinterUse();
  // One end more than there were beginnings: the count goes 2, 1, 0 and then stays at 0 instead of
  // turning negative.
  session.EndPrinterUse();
  EXPECT_EQ(session.GetPrinterUseCount(), 0);
}

TEST_F(PrintSession, TheProfilesDeviceEntryNamesTheDeviceAndItsDriver) {
  fProfile.Write("[windows]\ndevice=Office,winspool,Ne00:\n");
  VPrintSession session;
  char device[256] = {0}, driver[256] = {0};
  session.GetProfilePrinter(device, driver);
  EXPECT_STREQ(device, "Office");
  EXPECT_STREQ(driver, "winspool");
  EXPECT_EQ(session.GetDeviceRecord(), nullptr) << "no such printer: no device record";
  EXPECT_EQ(session.StartJob(nullptr), nullptr) << "and no job";
  fProfile.Write("[windows]\ndevice=Office\n");
  // The buffers still hold the names from the first call. Without clearing them, a call that sets
  // nothing would leave "Office" behind and the check would fail.
  device[0] = driver[0] = 0;
  session.GetProfilePrinter(device, driver);
  EXPECT_STREQ(device, "") << "without a comma nothing is set";
}

// The pages a PDF file holds, from its page tree.
int PdfPages(const std::string& path) {
  // A file that can't be opened gives an empty string and so -1, the same as one without a page
  // count. The number is taken from the first "/Count " in the file, 7 characters long.
  std::ifstream file(path, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  size_t at = content.find("/Count ");
  return at == std::string::npos ? -1 : std::stoi(content.substr(at + 7));
}

TEST_F(PrintSession, ThePageRangeDecidesWhenNextPageStartsAnother) {
  TempFolder output;
  struct Case { int32_t first, last; int nextPages; bool lastAnswer; int pages; };
  // A last page of -1 sets no upper limit, so three calls after page 1 give 4 pages. With 2 to 3,
  // page 1 is passed over and two calls reach page 3; a third would need page 4 and answers false,
  // still leaving 2 pages.
  const Case kCases[] = {{1, -1, 3, true, 4}, {2, 3, 2, true, 2}, {2, 3, 3, false, 2}};
  for (const Case& c : kCases) {
    VPrintSession session;
    std::string path = output / ("range" + std::to_string(c.first) + "-" + std::to_string(c.nextPages) + ".pdf");
    VStr<255> name;
    name.FromCString(path.c_str(), kCharSetAnsi);
    session.SetOutput(kPrintToFile, name);
    session.SetFirstPage(c.first);
    session.SetLastPage(c.last);
    // Copies go to the printer as a setting and don't multiply the pages in the file: the counts
    // above hold with 2 copies.
    session.SetCopies(2);
    VPainter* painter = session.StartJob(nullptr);
    ASSERT_NE(painter, nullptr);
    EXPECT_EQ(reinterpret_cast<const DEVMODEA*>(*session.GetDeviceRecord())->dmCopies, 2)
        << "the copies reach the printer without a print dialog";
    EXPECT_EQ(session.StartJob(nullptr), nullptr) << "one job at a time";
    EXPECT_FALSE(session.PageSetupDialog()) << "no dialog while a job runs";
    bool answer = false;
    for (int i = 0; i < c.nextPages; ++i) answer = session.NextPage();
    EXPECT_EQ(answer, c.lastAnswer);
    session.EndJob();
    EXPECT_FALSE(session.IsJobRunning());
    EXPECT_EQ(session.GetPrinterUseCount(), 0);
    EXPECT_EQ(PdfPages(path), c.pages) << c.first << " to " << c.last;
  }
}

TEST_F(PrintSession, APrinterJobWithoutAFileBecomesAPdfInTheDocuments) {
  TempFolder documents;
  setenv("XDG_DOCUMENTS_DIR", documents.Path().c_str(), 1);
  VPrintSession session;
  VStr<255> title;
  title.FromCString("Labels", kCharSetAnsi);
  ASSERT_NE(session.StartJob(&title), nullptr);
  session.EndJob();
  unsetenv("XDG_DOCUMENTS_DIR");
  // The file is named after the job's title. It has one page though NextPage was never called,
  // because StartJob already begins the first.
  EXPECT_EQ(PdfPages(documents / "Labels.pdf"), 1);
}

TEST_F(PrintSession, NoDialogIsShownAndTheSettingsStay) {
  VPrintSession session;
  session.SetCopies(2);
  EXPECT_FALSE(session.PrintDialog(nullptr));
  EXPECT_FALSE(session.PageSetupDialog());
  EXPECT_EQ(session.GetCopies(), 2);
  EXPECT_NE(session.GetDeviceRecord(), nullptr);
  EXPECT_EQ(session.GetPrinterUseCount(), 0);
}

}  // namespace
