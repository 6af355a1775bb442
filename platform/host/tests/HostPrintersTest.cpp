/*
 * Checks paper sizes, printer records, printer contexts, the default printer and the files a PDF
 * job leaves behind. The job tests follow one course: create a context, start the document, draw a
 * page, end or abort, delete the context, then look at the folder. Several tests redirect
 * process-wide settings (the Windows folder, TMPDIR, the documents folder) to a temporary folder
 * and must undo that before they finish, or later tests would inherit it.
 */
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/host/HostGdi.h"
#include "platform/host/HostFolders.h"
#include "platform/host/HostIniFile.h"
#include "platform/host/HostPaperSizes.h"
#include "platform/host/HostPrinterDC.h"
#include "platform/host/HostPrinterInternal.h"
#include "platform/host/HostPrinters.h"
#include "tests/TempFolder.h"

namespace {

TEST(HostPaperSizes, StandardNumbersGiveTheirSizes) {
  struct Case { int32_t code, width, height; };
  // Sizes are in hundredths of a millimetre, so code 9 is 210 by 297 mm. Codes without a size must
  // give 0 by 0.
  const Case kCases[] = {{9, 21000, 29700}, {1, 21590, 27940}, {24, 0, 0}, {49, 0, 0}, {68, 32200, 44500},
                         {0, 0, 0},         {69, 0, 0},         {35, 17600, 12500}};
  for (const Case& c : kCases) {
    // Starting at -1 shows that the zeros are written by the call and not merely left there.
    int32_t w = -1, h = -1;
    HostPaperSizeFromCode(c.code, &w, &h);
    EXPECT_EQ(w, c.width) << c.code;
    EXPECT_EQ(h, c.height) << c.code;
  }
  EXPECT_EQ(HostPaperCodeFromSize(21000, 29700), 9);
  // The sides are swapped and one is 50 units, half a millimetre, too long, yet the code is still
  // 9.
  EXPECT_EQ(HostPaperCodeFromSize(29700, 21050), 8 + 1) << "either way round, within a millimetre";
  EXPECT_EQ(HostPaperCodeFromSize(12345, 23456), 0);
}

TEST(HostPrinters, ThePdfPrintersRecordMergesWhatItTakes) {
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterA(kPdfPrinterName, &printer, nullptr));
  // Without an output buffer the call answers how many bytes a record needs. That equals dmSize
  // below, so no driver data follows the record and a plain DEVMODEA can hold it.
  EXPECT_EQ(DocumentPropertiesA(nullptr, printer, kPdfPrinterName, nullptr, nullptr, 0), 156);
  DEVMODEA defaults;
  ASSERT_EQ(DocumentPropertiesA(nullptr, printer, kPdfPrinterName, &defaults, nullptr, DM_OUT_BUFFER), IDOK);
  EXPECT_STREQ(defaults.dmDeviceName, kPdfPrinterName);
  EXPECT_EQ(defaults.dmSize, 156);
  EXPECT_EQ(defaults.dmOrientation, DMORIENT_PORTRAIT);
  EXPECT_NE(defaults.dmPaperSize, 0) << "a standard paper of the locale";
  EXPECT_TRUE(defaults.dmFields & DM_PAPERSIZE);
  // Starting from the defaults keeps their dmFields, whose bits say which members of the input
  // count.
  DEVMODEA asked = defaults;
  asked.dmOrientation = DMORIENT_LANDSCAPE;
  asked.dmPaperSize = 1;
  asked.dmCopies = 3;
  asked.dmDuplex = 7;  // no such duplex mode: not taken
  DEVMODEA merged;
  ASSERT_EQ(DocumentPropertiesA(nullptr, printer, kPdfPrinterName, &merged, &asked, DM_IN_BUFFER | DM_OUT_BUFFER),
            IDOK);
  EXPECT_EQ(merged.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(merged.dmPaperSize, 1);
  // In tenths of a millimetre: 215.9 mm, the width of paper 1. It follows from the paper code,
  // since the request never set a width, and turning the page does not swap it.
  EXPECT_EQ(merged.dmPaperWidth, 2159);
  EXPECT_EQ(merged.dmCopies, 3);
  // A value that is not taken does not fail the call; the merged record falls back to simplex.
  EXPECT_EQ(merged.dmDuplex, DMDUP_SIMPLEX);
  EXPECT_TRUE(ClosePrinter(printer));
  // The variable still holds the handle just closed, so finding it null shows that a failed open
  // clears it.
  EXPECT_FALSE(OpenPrinterA("No such printer here", &printer, nullptr));
  EXPECT_EQ(printer, nullptr);
}

TEST(HostPrinters, ThePrintersContextHasThePaperOfItsRecord) {
  DEVMODEA mode{};
  // Only the members flagged here are meant to count; the rest of the record is zero.
  mode.dmFields = DM_PAPERSIZE | DM_ORIENTATION | DM_YRESOLUTION;
  mode.dmPaperSize = DMPAPER_A4;
  mode.dmOrientation = DMORIENT_LANDSCAPE;
  mode.dmYResolution = 600;
  HDC ic = CreateICA(kPdfPrinterDriver, kPdfPrinterName, nullptr, &mode);
  ASSERT_NE(ic, nullptr);
  EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSY), 600);
  // 2540 hundredths of a millimetre make an inch: 29700 * 600 / 2540 is 7015 dots after cutting
  // the fraction. The tolerance of 1 accepts rounding up as well.
  EXPECT_NEAR(GetDeviceCaps(ic, PHYSICALWIDTH), 29700 * 600 / 2540, 1) << "A4 turned";
  EXPECT_NEAR(GetDeviceCaps(ic, PHYSICALHEIGHT), 21000 * 600 / 2540, 1);
  EXPECT_EQ(GetDeviceCaps(ic, PHYSICALOFFSETX), 0);
  DeleteDC(ic);
  EXPECT_EQ(CreateDCA(kPdfPrinterDriver, "No such printer here", nullptr, &mode), nullptr);
}

TEST(HostPrinters, TheDefaultPrinterIsTheProfilesElseTheSpoolers) {
  // An empty folder has no profile yet, so the first answer must come from the spooler.
  TempFolder windows;
  HostSetWindowsFolder(windows.Path());
  char entry[256];
  GetProfileStringA("windows", "device", "", entry, sizeof entry);
  EXPECT_EQ(std::string(entry), HostDefaultPrinterEntry());
  cups_dest_t* dests = nullptr;
  int count = cupsGetDests(&dests);
  // The spooler is the real one of the machine running the test. The fixed PDF entry can be
  // expected only where it names no default.
  if (!cupsGetDest(nullptr, nullptr, count, dests)) {
    EXPECT_STREQ(entry, "PDF file,PDF,FILE:");
  }
  cupsFreeDests(count, dests);
  // The unnamed stream is closed at the end of this statement, so the file is complete before the
  // next query. Section and key are written in another case than they are asked for.
  std::ofstream(windows / kUserProfile) << "[Windows]\nDevice=Office,winspool,Ne00:\n";
  GetProfileStringA("windows", "device", "", entry, sizeof entry);
  EXPECT_STREQ(entry, "Office,winspool,Ne00:");
  // The setting outlives the test, so it is reset before the temporary folder goes out of scope.
  HostSetWindowsFolder("");
}

TEST(HostPrinters, APdfJobWithoutAFileGoesToTheDocumentsFolderWithoutReplacingOne) {
  TempFolder documents;
  setenv("XDG_DOCUMENTS_DIR", documents.Path().c_str(), 1);
  std::ofstream(documents / "Invoice.pdf") << "kept";
  HDC printer = CreateDCA(kPdfPrinterDriver, kPdfPrinterName, nullptr, nullptr);
  ASSERT_NE(printer, nullptr);
  // The null after the name is the output file; without one the document's name becomes the file's
  // name.
  DOCINFOA doc{sizeof(DOCINFOA), "Invoice", nullptr, nullptr, 0};
  ASSERT_GT(StartDocA(printer, &doc), 0);
  StartPage(printer);
  Rectangle(printer, 10, 10, 100, 100);
  EndPage(printer);
  EXPECT_EQ(EndDoc(printer), 1);
  DeleteDC(printer);
  unsetenv("XDG_DOCUMENTS_DIR");
  std::ifstream kept(documents / "Invoice.pdf");
  std::string text;
  kept >> text;
  EXPECT_EQ(text, "kept");
  // The name was taken, so the new document got a number and the older file kept its text.
  EXPECT_TRUE(std::filesystem::exists(documents / "Invoice 2.pdf"));
}

// A CUPS destination that is no longer there (none of this name is known to the spooler) fails the
// page it is given, and the job's temporary PDF is gone once the job is abandoned.
TEST(HostPrinters, APrinterThatVanishedFailsThePageAndLeavesNoPdf) {
  TempFolder temporary;
  const char* saved = std::getenv("TMPDIR");
  // Copied because setenv may invalidate the pointer getenv returned; afterwards that pointer is
  // only tested for null.
  const std::string previous = saved ? saved : "";
  setenv("TMPDIR", temporary.Path().c_str(), 1);
  // No path is given, so the job's PDF is a temporary one, made under the TMPDIR set above.
  HDC printer = HostCreatePrinterDC(nullptr, 612, 792, 18, 300);
  ASSERT_NE(printer, nullptr);
  HostSetPrintDestination(printer, "q9-vanished-printer", {});
  DOCINFOA doc{sizeof(DOCINFOA), "Vanishing", nullptr, nullptr, 0};
  ASSERT_GT(StartDocA(printer, &doc), 0);
  ASSERT_GT(StartPage(printer), 0);
  Rectangle(printer, 10, 10, 100, 100);
  // Starting the document and the page both succeed; the lost destination shows only once the page
  // is finished.
  EXPECT_EQ(EndPage(printer), 0) << "the page of a printer that went away fails";
  EXPECT_EQ(AbortDoc(printer), 1);
  DeleteDC(printer);
  if (saved) setenv("TMPDIR", previous.c_str(), 1);
  else unsetenv("TMPDIR");
  EXPECT_TRUE(std::filesystem::is_empty(temporary.Path())) << "the partial PDF is removed";
}

// A document's file keeps a hidden partial name beside it until it is complete.
TEST(HostPrinters, ADocumentTakesItsNameOnlyWhenItEnds) {
  TempFolder folder;
  const std::string pdf = folder / "report.pdf";
  HDC printer = HostCreatePrinterDC(pdf.c_str(), 612, 792, 18, 300);
  ASSERT_NE(printer, nullptr);
  DOCINFOA doc{sizeof(DOCINFOA), "Report", nullptr, nullptr, 0};
  ASSERT_GT(StartDocA(printer, &doc), 0);
  StartPage(printer);
  Rectangle(printer, 10, 10, 100, 100);
  EndPage(printer);
  // Even a finished page does not give the file its name; EndDoc does.
  EXPECT_FALSE(std::filesystem::exists(pdf)) << "not under its name while it is written";
  int partial = 0;
  // rfind with position 0 matches only at the start of the name, so this counts names beginning
  // with the prefix, whatever follows it.
  for (const auto& f : std::filesystem::directory_iterator(folder.Path()))
    partial += f.path().filename().string().rfind(".report.pdf.partial-", 0) == 0;
  EXPECT_EQ(partial, 1);
  EXPECT_EQ(EndDoc(printer), 1);
  DeleteDC(printer);
  EXPECT_TRUE(std::filesystem::exists(pdf));
  // The iterator lists dot files too, so a leftover partial file would raise the count.
  int files = 0;
  for (const auto& f : std::filesystem::directory_iterator(folder.Path())) files += f.is_regular_file();
  EXPECT_EQ(files, 1) << "only the document";
}

}  // namespace
