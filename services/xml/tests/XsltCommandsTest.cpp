// XSLT in methods: the same stylesheets run by xsltproc (libxslt, another implementation) and by the
// command, from BLOBs and from files; a stylesheet parameter; a broken stylesheet's error; and a
// document whose outside entity the transformation must not read.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "language/commands/tests/CommandNames.h"
#include "language/commands/tests/DocumentFiles.h"
#include "language/core/tests/LanguageFixture.h"
#include "services/xml/XmlDocuments.h"
#include "services/xml/tests/CannedPeer.h"
#include "toolbox/dialogs/Alerts.h"

namespace {

using document_files::Contents;
using document_files::Quoted;
using document_files::Write;

// Runs a method's lines as the command sees them and, for comparison, the same inputs through
// xsltproc in a shell.
class XsltCommands : public LanguageFixture {
 protected:
  void SetUp() override {
    LanguageFixture::SetUp();
    SetAlertsAllowed(false);
  }
  Outcome Lines(const std::vector<std::string>& lines, const std::vector<std::string>& variables) {
    std::vector<std::string> assembled;
    for (const std::string& l : lines) assembled.push_back(command_names::Commands(l));
    AddMethod(1, "xslt", assembled);
    return Run("xslt", variables);
  }
  // What xsltproc writes for the stylesheet over the document; false when it is not installed.
  bool Reference(const std::filesystem::path& xml, const std::filesystem::path& xsl, const std::string& parameters,
                 std::string* out) {
    // The parameters stand outside the quotes so that the shell splits "--param after 2000" into
    // three words. Error output is dropped, so that out receives just the result.
    const std::string command = "xsltproc --nonet --novalid " + parameters + " '" + xsl.string() + "' '" +
                                xml.string() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    char buffer[4096];
    // The output is appended, not assigned, so the caller has to pass an empty string.
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out->append(buffer, n);
    // popen succeeds even when the shell finds no such program; that shows first in the exit
    // status. Any other failure of xsltproc gives false as well, and its caller then skips the
    // test.
    const int status = pclose(pipe);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
};

// The titles are not in alphabetical order, so sorting by title has to move the books: Zeta,
// Alpha, Mid become Alpha, Mid, Zeta.
const char kBooks[] =
    "<?xml version=\"1.0\"?><books><book year=\"1999\"><title>Zeta &amp; Co</title><price>12.5</price></book>"
    "<book year=\"2004\"><title>Alpha</title><price>7</price></book><book year=\"2010\"><title>Mid</title>"
    "<price>30</price></book></books>";

// With after at 0 the first line is "1. Alpha (2004): 7.00", followed by Mid and Zeta & Co, then
// "total 49.5". With 2000 the book of 1999 drops out, but the total stays 49.5, since the sum
// takes in all the books.
const char kSortedText[] =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    "<xsl:output method=\"text\"/><xsl:param name=\"after\" select=\"0\"/>"
    "<xsl:template match=\"/\"><xsl:for-each select=\"books/book[@year &gt; $after]\">"
    "<xsl:sort select=\"title\"/><xsl:value-of select=\"concat(position(), '. ', title, ' (', @year, '): ', "
    "format-number(price, '0.00'))\"/><xsl:text>&#10;</xsl:text></xsl:for-each>"
    "<xsl:value-of select=\"concat('total ', sum(books/book/price), '&#10;')\"/></xsl:template></xsl:stylesheet>";

// Gives a list element with count 3 and one item for each title, in document order. The braces in
// the count attribute are evaluated as XPath.
const char kAsXml[] =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    "<xsl:output method=\"xml\" omit-xml-declaration=\"yes\"/>"
    "<xsl:template match=\"/books\"><list count=\"{count(book)}\"><xsl:apply-templates select=\"book\"/></list>"
    "</xsl:template><xsl:template match=\"book\"><item><xsl:value-of select=\"title\"/></item></xsl:template>"
    "</xsl:stylesheet>";

TEST_F(XsltCommands, TransformsAsXsltprocDoes) {
  Write(fFolder / "books.xml", kBooks);
  struct Case {
    const char* what;
    const char* stylesheet;
    std::string parameterLine, xsltprocParameters;
  };
  const Case kCases[] = {{"sorted text with numbers", kSortedText, "", ""},
                         {"a parameter", kSortedText, "%SET XSLT PARAMETER%(\"after\";\"2000\")",
                          "--param after 2000"},
                         {"elements and attribute templates", kAsXml, "", ""}};
  for (const Case& c : kCases) {
    Write(fFolder / "sheet.xsl", c.stylesheet);
    std::string expected;
    // The skip ends the whole test, not just this case.
    if (!Reference(fFolder / "books.xml", fFolder / "sheet.xsl", c.xsltprocParameters, &expected))
      GTEST_SKIP() << "no xsltproc here";
    std::vector<std::string> lines = {"%DECLARE BLOB%(xml;xsl;out)",
                                      "%DOCUMENT TO BLOB%(" + Quoted(fFolder / "books.xml") + ";xml)",
                                      "%DOCUMENT TO BLOB%(" + Quoted(fFolder / "sheet.xsl") + ";xsl)"};
    // Set once, the parameter has to hold for both transformations below, as the result from files
    // is compared with the same filtered text as the one from BLOBs.
    if (!c.parameterLine.empty()) lines.push_back(c.parameterLine);
    lines.push_back("%XSLT TRANSFORM%(xml;xsl;out)");
    // OK is copied at once, before the next command can change it.
    lines.push_back("blobOk:=OK");
    lines.push_back("%BLOB TO DOCUMENT%(" + Quoted(fFolder / "from blobs.txt") + ";out)");
    // These variables are texts, so the same command takes them as paths of files; the three BLOBs
    // above were taken as the contents themselves.
    lines.push_back("in:=" + Quoted(fFolder / "books.xml"));
    lines.push_back("sheet:=" + Quoted(fFolder / "sheet.xsl"));
    lines.push_back("result:=" + Quoted(fFolder / "from files.txt"));
    lines.push_back("%XSLT TRANSFORM%(in;sheet;result)");
    lines.push_back("fileOk:=OK");
    const Outcome o = Lines(lines, {"blobOk", "fileOk"});
    EXPECT_EQ(o.error, 0) << c.what;
    EXPECT_EQ(o.values.at("blobOk"), "1") << c.what;
    EXPECT_EQ(o.values.at("fileOk"), "1") << c.what;
    // xsltproc ends a document of the xml method with a line feed.
    std::string trimmed = expected;
    // Comparing the pointers is enough, because the table stores the address of kAsXml itself. The
    // text results keep their last line feed, which the stylesheet writes.
    if (c.stylesheet == kAsXml && !trimmed.empty() && trimmed.back() == '\n') trimmed.pop_back();
    EXPECT_EQ(Contents(fFolder / "from blobs.txt"), trimmed) << c.what;
    EXPECT_EQ(Contents(fFolder / "from files.txt"), trimmed) << c.what;
  }
}

TEST_F(XsltCommands, ABrokenStylesheetOrAHostileDocumentIsRefusedWithItsError) {
  Write(fFolder / "secret.txt", "SECRET-42");
  struct Case {
    const char* what;
    std::string xml, xsl;
  };
  const Case kCases[] = {
      {"a stylesheet that is no XML", kBooks, "<xsl:stylesheet"},
      {"an outside entity in the document",
       "<!DOCTYPE books [<!ENTITY e SYSTEM \"file://" + (fFolder / "secret.txt") + "\">]><books>&e;</books>",
       kAsXml},
  };
  for (const Case& c : kCases) {
    Write(fFolder / "in.xml", c.xml);
    Write(fFolder / "sheet.xsl", c.xsl);
    // The lines after the transformation have to run in spite of its error, since they fetch OK
    // and the message.
    const Outcome o = Lines({"in:=" + Quoted(fFolder / "in.xml"), "sheet:=" + Quoted(fFolder / "sheet.xsl"),
                             "result:=" + Quoted(fFolder / "out.txt"), "%XSLT TRANSFORM%(in;sheet;result)",
                             "ok:=OK", "%GET LAST XSLT ERROR%(message;line;column)"},
                            {"ok", "message"});
    EXPECT_EQ(o.error, 9980) << c.what;
    EXPECT_EQ(o.values.at("ok"), "0") << c.what;
    EXPECT_NE(o.values.at("message"), "") << c.what;
    EXPECT_EQ(Contents(fFolder / "out.txt").find("SECRET"), std::string::npos) << c.what;
  }
}

// What a stylesheet names outside the transformation's two inputs is not read: an include is refused
// with its error (it once brought the program down), a document() reads as empty.
TEST_F(XsltCommands, FetchesNothingANetworkPlaceNames) {
  // The answer carries the word "net", which none of the inputs holds, so a fetched document would
  // show in the result. The port has to be the one in place below.
  CannedPeer peer({"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n<x>net</x>"}, 25904);
  const std::string place = "http://127.0.0.1:25904/";
  struct Case {
    const char* what;
    std::string xsl;
    int16_t error;  // the processor reads a document() it cannot have as empty
  };
  // The two kinds of reference end differently: a document() that is not read leaves an empty
  // value and error 0, while an include that is not read makes the stylesheet itself unusable, so
  // the command gives 9980.
  const Case kCases[] = {
      {"a document of the stylesheet's",
       "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:output method=\"text\"/>"
       "<xsl:template match=\"/\"><xsl:value-of select=\"document('" + place + "doc.xml')\"/></xsl:template>"
       "</xsl:stylesheet>",
       0},
      {"an included stylesheet",
       "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
       "<xsl:include href=\"" + place + "inc.xsl\"/><xsl:template match=\"/\">t</xsl:template></xsl:stylesheet>",
       9980},
      {"an included file",
       "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
       "<xsl:include href=\"file://" + (fFolder / "in.xml") + "\"/><xsl:template match=\"/\">t</xsl:template>"
       "</xsl:stylesheet>",
       9980},
  };
  for (const Case& c : kCases) {
    Write(fFolder / "in.xml", kBooks);
    Write(fFolder / "sheet.xsl", c.xsl);
    const Outcome o = Lines({"in:=" + Quoted(fFolder / "in.xml"), "sheet:=" + Quoted(fFolder / "sheet.xsl"),
                             "result:=" + Quoted(fFolder / "out.txt"), "%XSLT TRANSFORM%(in;sheet;result)"},
                            {});
    EXPECT_EQ(o.error, c.error) << c.what;
    EXPECT_EQ(Contents(fFolder / "out.txt").find("net"), std::string::npos) << c.what;
  }
  // The request is read for the message just when the check fails, so the index is not used on an
  // empty list.
  EXPECT_TRUE(peer.Requests().empty()) << peer.Requests()[0];
}

TEST_F(XsltCommands, TellsTheFirstErrorOfARunAndLeavesAnOldResultWhole) {
  Write(fFolder / "books.xml", kBooks);
  Write(fFolder / "sheet.xsl", kAsXml);
  // The line feeds put the faulty expression on the stylesheet's third line, so that the error has
  // a place to tell.
  Write(fFolder / "bad xpath.xsl",
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
        "<xsl:template match=\"/\">\n<xsl:value-of select=\"books/book[\"/></xsl:template></xsl:stylesheet>");
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    const char* message;  // empty: any message
    bool located;         // the error has its line
  };
  // The first two cases fail before any stylesheet is parsed, so no line belongs to their errors.
  // In the first, two BLOBs are followed by result, which is a text.
  const Case kCases[] = {
      {"parameters of different kinds",
       {"%DECLARE BLOB%(xml;xsl)", "%XSLT TRANSFORM%(xml;xsl;result)"},
       "The command was expecting blob or str variables",
       false},
      {"a stylesheet file that is not there",
       {"in:=" + Quoted(fFolder / "books.xml"), "sheet:=" + Quoted(fFolder / "none.xsl"),
        "%XSLT TRANSFORM%(in;sheet;result)"},
       "Could not find input file",
       false},
      {"an expression that is no XPath",
       {"in:=" + Quoted(fFolder / "books.xml"), "sheet:=" + Quoted(fFolder / "bad xpath.xsl"),
        "%XSLT TRANSFORM%(in;sheet;result)"},
       "",
       true},
  };
  // The error method reads the error as the run left it.
  AddMethod(2, "told", {command_names::Commands("%GET LAST XSLT ERROR%(message;line;column)"), "ok:=OK"});
  for (const Case& c : kCases) {
    // The old result is written anew for each case, so that a change made by one cannot hide in
    // the next.
    Write(fFolder / "out.txt", "the last good result");
    std::vector<std::string> lines = {"message:=\"\"", "line:=0", "column:=0", "result:=" + Quoted(fFolder / "out.txt"),
                                      "%SET ERROR METHOD%(\"told\")"};
    // The case's lines come last, because the error method and the path in result have to be set
    // before the transformation.
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    const Outcome o = Lines(lines, {"ok", "message", "line"});
    EXPECT_EQ(o.values.at("ok"), "0") << c.what;
    if (*c.message) EXPECT_EQ(o.values.at("message"), c.message) << c.what;
    else EXPECT_NE(o.values.at("message"), "") << c.what;
    // A line still at "0" counts as no place given; the check does not fix which line is told.
    EXPECT_EQ(o.values.at("line") != "0", c.located) << c.what << ": line " << o.values.at("line");
    EXPECT_EQ(Contents(fFolder / "out.txt"), "the last good result") << c.what;
    // Nor may a failed run leave a file of this name beside the result.
    EXPECT_FALSE(std::filesystem::exists(fFolder / "out.txt.q9tmp")) << c.what;
  }
  // A good run after them has no error and replaces the result.
  const Outcome good = Lines({"message:=\"\"", "line:=0", "column:=0", "in:=" + Quoted(fFolder / "books.xml"),
                              "sheet:=" + Quoted(fFolder / "sheet.xsl"), "result:=" + Quoted(fFolder / "out.txt"),
                              "%XSLT TRANSFORM%(in;sheet;result)", "ok:=OK", "%GET LAST XSLT ERROR%(message;line;column)"},
                             {"ok", "message"});
  EXPECT_EQ(good.error, 0);
  EXPECT_EQ(good.values.at("ok"), "1");
  // The message of an earlier failure must not outlast a good run.
  EXPECT_EQ(good.values.at("message"), "");
  // The first 17 characters run up to the bracket that opens the first item, which is enough to
  // show that the old text is gone.
  EXPECT_EQ(Contents(fFolder / "out.txt").substr(0, 17), "<list count=\"3\"><");
}

}  // namespace
