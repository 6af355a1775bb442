// The printed structure, written to a PDF file and read back as text: the window's drawing on the first
// pages, then each table's band with its name, one line per field with its type (an alphanumeric field's
// length after it) and its attributes, the tables in their order, a long table running on to the next
// page under the page's header.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "design/structure/StructurePrinting.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/StructureWindow.h"
#include "design/structure/tests/StructureFixture.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbWindows.h"
#include "tests/TempFolder.h"
#include "toolbox/graphics/VPrintSession.h"
#include "toolbox/values/VString.h"

namespace {

class StructurePrinting : public StructureFixture {
 protected:
  // The window closes first, while the tables it shows still have their descriptors; the base then
  // forgets those.
  void TearDown() override {
    CloseStructureWindow();
    StructureFixture::TearDown();
  }
  // Prints the tables and fields the test has added so far, so these must come before the call.
  // The window is opened here because its drawing makes the first pages. pdftotext ends each page
  // with a form feed, by which the tests tell the pages apart.
  std::string Printed() {
    EXPECT_TRUE(OpenStructureWindow(TbRect{60, 20, 560, 820}, P(Pascal("Structure"))));
    VPrintSession session;
    VStr<255> file;
    file.FromCString((out / "structure.pdf").c_str(), kCharSetAnsi);
    session.SetOutput(kPrintToFile, file);
    EXPECT_TRUE(PrintStructure(session, false));
    // The -layout option keeps the columns of a line side by side, so a type and its length read
    // as one piece, such as Alpha 40. A failed conversion is reported here, and the text comes
    // back empty if no text file was written.
    EXPECT_EQ(std::system(("pdftotext -layout '" + (out / "structure.pdf") + "' '" + (out / "structure.txt") + "'").c_str()), 0);
    std::ifstream in(out / "structure.txt");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  TempFolder out;
};

TEST_F(StructurePrinting, EachTableListsItsFieldsWithTheirTypesAndAttributes) {
  const int16_t customers = Table("Customers");
  Field(customers, "Name", kFieldAlpha, 40);
  Field(customers, "Balance", kFieldReal);
  TbHandle d = GetTableDescriptor(customers);
  // Two flags are added to those the field already has; the Enterable and Modifiable expected
  // below come from the flags of a new field.
  SetFieldFlags(d, 1, uint16_t(FieldFlagsOf(d, 1) | kFlagIndexed | kFlagMandatory));
  const int16_t orders = Table("Orders", 300, 10);
  Field(orders, "Placed", kFieldDate);
  const std::string text = Printed();
  const size_t first = text.find("Table: Customers"), second = text.find("Table: Orders");
  // Both positions must be real before they are compared: npos is the largest size_t, so a missing
  // Orders would pass as coming second.
  ASSERT_NE(first, std::string::npos) << text;
  ASSERT_NE(second, std::string::npos) << text;
  EXPECT_LT(first, second) << "the tables in their order";
  EXPECT_NE(text.find("Alpha 40"), std::string::npos) << "an alphanumeric field's length";
  EXPECT_NE(text.find("Indexed, Mandatory, Enterable, Modifiable"), std::string::npos) << text;
  EXPECT_NE(text.find("Real"), std::string::npos);
  EXPECT_NE(text.find("Placed"), std::string::npos);
  EXPECT_NE(text.find("Structure"), std::string::npos) << "the header's title";
}

TEST_F(StructurePrinting, ALongTableRunsOnToTheNextPage) {
  const int16_t log = Table("Log");
  for (int i = 1; i <= 99; ++i) Field(log, "Entry" + std::to_string(i), kFieldLong);
  const std::string text = Printed();
  size_t pages = 0;
  // A comparison adds 0 or 1, so this counts the form feeds and with them all the pages, the
  // drawing's included.
  for (char c : text) pages += c == '\f';
  EXPECT_GE(pages, 2u) << "more than one page";
  // The blank after the 1 keeps Entry10 to Entry19 from matching.
  EXPECT_NE(text.find("Entry1 "), std::string::npos);
  EXPECT_NE(text.find("Entry99"), std::string::npos) << "the last field on a later page";
}

TEST_F(StructurePrinting, ASmallStructurePrintsOnePageOfItsDrawingThenTheListing) {
  const int16_t customers = Table("Customers");
  Field(customers, "Name", kFieldAlpha, 40);
  const std::string text = Printed();
  const size_t firstPageEnd = text.find('\f');
  ASSERT_NE(firstPageEnd, std::string::npos) << "more than one page";
  EXPECT_EQ(text.substr(0, firstPageEnd).find("Table: Customers"), std::string::npos) << "the drawing comes first";
  EXPECT_NE(text.substr(0, firstPageEnd).find("Structure"), std::string::npos) << "under the page's header";
  EXPECT_NE(text.find("Table: Customers", firstPageEnd), std::string::npos) << "the listing on the second page";
  // With the variable set to a path the PDF is copied there; the outcome of the test does not
  // depend on it.
  if (const char* keep = std::getenv("Q9_KEEP_PRINT")) std::system(("cp '" + (out / "structure.pdf") + "' " + keep).c_str());
  // The drawing is an image on the first page.
  ASSERT_EQ(std::system(("pdfimages -list -f 1 -l 1 '" + (out / "structure.pdf") + "' > '" + (out / "images.txt") + "'").c_str()), 0);
  std::ifstream in(out / "images.txt");
  const std::string images((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The heading of the pdfimages list does not have this word; it stands in the type column of an
  // image's row.
  EXPECT_NE(images.find("image"), std::string::npos) << images;
}

}  // namespace
