// XML written in sequence into a document the method created, and read back event by event from a
// document it opened: the declaration, comments, instructions, nested elements with attributes (also
// from arrays), texts and CDATA; the close command ends the open elements; errors of an end without
// a start and of a reference that is no open file; and Base64 in place.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "language/commands/tests/CommandNames.h"
#include "language/commands/tests/DocumentFiles.h"
#include "language/core/tests/LanguageFixture.h"
#include "services/xml/tests/CannedPeer.h"
#include "services/xml/tests/HostileDocuments.h"
#include "toolbox/dialogs/Alerts.h"

namespace {

using document_files::Contents;
using document_files::Quoted;
using document_files::Write;

// Each test here builds a short method, runs it, and compares the error, the variables and the
// exact bytes of the files left in fFolder.
class XmlSequential : public LanguageFixture {
 protected:
  void SetUp() override {
    LanguageFixture::SetUp();
    // Nobody can answer a dialog during a test, so alerts are off and errors are read from the
    // Outcome.
    SetAlertsAllowed(false);
  }
  // Passes each line through Commands, which replaces the names between percent signs, and stores
  // the result as method 1. Number and name are the same at every call, so a second call in one
  // test runs its own lines in place of the first ones.
  Outcome Lines(const std::vector<std::string>& lines, const std::vector<std::string>& variables) {
    std::vector<std::string> assembled;
    for (const std::string& l : lines) assembled.push_back(command_names::Commands(l));
    AddMethod(1, "sequence", assembled);
    return Run("sequence", variables);
  }
};

TEST_F(XmlSequential, WritesADocumentAndClosesWhatIsLeftOpen) {
  const std::string path = Quoted(fFolder / "written.xml");
  // The third argument, 1=1, is True and becomes standalone="yes". No END XML ELEMENT is given for
  // "shop" and "open", so closing the document has to end both, the inner one first.
  const Outcome o = Lines({"ref:=%CREATE DOCUMENT%(" + path + ")", "%OPEN XML WRITER%(ref;\"ISO-8859-1\";1=1)",
                           "%WRITE XML COMMENT%(ref;\"made here \")", "%START XML ELEMENT%(ref;\"shop\";\"city\";\"Lyon\")",
                           "%START XML ELEMENT%(ref;\"empty\")", "%END XML ELEMENT%(ref)",
                           "%START XML ELEMENT%(ref;\"item\";\"n\";\"1\")", "%WRITE XML CHARACTERS%(ref;\"caf\x8E\")",
                           "%WRITE XML CDATA%(ref;\"<raw>\")", "%END XML ELEMENT%(ref)",
                           "%START XML ELEMENT%(ref;\"open\")", "%CLOSE DOCUMENT%(ref)"},
                          {});
  ASSERT_EQ(o.error, 0);
  // The byte 8E is the Mac Roman e with acute accent and must arrive as E9, its ISO-8859-1 byte.
  // The writer adds the space that begins the comment; the one that ends it is in the text given.
  // Children are indented by three spaces, but nothing is put around the text and CDATA of "item",
  // where white space would become content.
  EXPECT_EQ(Contents(fFolder / "written.xml"),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\r\n<!-- made here -->\r\n"
            "<shop city=\"Lyon\">\r\n   <empty/>\r\n   <item n=\"1\">caf\xE9<![CDATA[<raw>]]></item>\r\n"
            "   <open/>\r\n</shop>\r\n");
}

TEST_F(XmlSequential, StartsAnElementWithTheAttributesOfArraysOrTexts) {
  const std::string path = Quoted(fFolder / "arrays.xml");
  // Attributes come in pairs of names and values, and one call may mix both kinds: the arrays a, b
  // with 1, 2, then the texts c with 3. With the third argument of the opening command False no
  // standalone is written; with the fourth False there are no line ends or indents.
  const Outcome o = Lines({"%DECLARE TEXT ARRAY%(names;2)", "%DECLARE TEXT ARRAY%(values;2)", "names{1}:=\"a\"",
                           "names{2}:=\"b\"", "values{1}:=\"1\"", "values{2}:=\"2\"", "n:=\"c\"", "v:=\"3\"",
                           "ref:=%CREATE DOCUMENT%(" + path + ")", "%OPEN XML WRITER%(ref;\"UTF-8\";1=0;1=0)",
                           "%START XML ELEMENT WITH ARRAYS%(ref;\"e\";names;values;n;v)", "%CLOSE DOCUMENT%(ref)"},
                          {});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(Contents(fFolder / "arrays.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><e a=\"1\" b=\"2\" c=\"3\"/>");
  // An array of names needs an array of values after it; x holds a number, so the pair is refused.
  const Outcome unpaired = Lines({"%DECLARE TEXT ARRAY%(names;1)", "x:=1", "ref:=%CREATE DOCUMENT%(" + path + ")",
                                  "%START XML ELEMENT WITH ARRAYS%(ref;\"e\";names;x)"},
                                 {});
  EXPECT_EQ(unpaired.error, 9917);
}

// A text encoded becomes a BLOB of its Base64, which decodes back to the text's characters.
TEST_F(XmlSequential, EncodesAndDecodesBase64InPlace) {
  // Each result is written out before the next command runs, because encoding and decoding both
  // overwrite t.
  const Outcome o = Lines({"t:=\"caf\x8E & tea\"", "%ENCODE BASE64%(t)",
                           "%BLOB TO DOCUMENT%(" + Quoted(fFolder / "encoded") + ";t)", "%DECODE BASE64%(t)",
                           "%BLOB TO DOCUMENT%(" + Quoted(fFolder / "decoded") + ";t)"},
                          {});
  ASSERT_EQ(o.error, 0);
  // Ten bytes make three groups of three and one byte over, hence sixteen characters ending in two
  // equal signs. The group "jiAm" stands for 8E 20 26: the Mac byte is encoded as it is, not
  // turned into UTF-8 first.
  EXPECT_EQ(Contents(fFolder / "encoded"), "Y2FmjiAmIHRlYQ==");
  EXPECT_EQ(Contents(fFolder / "decoded"), "caf\x8E & tea");
  // A long text's Base64 is cut in lines of 60 characters, with no line feed after the last; a text
  // that is no Base64 decodes to nothing.
  const std::string digits = "0123456789";
  std::string longText;
  // Sixty characters give 60 / 3 * 4 = 80 characters of Base64: one full line of 60 and a rest of
  // 20.
  for (int i = 0; i < 6; ++i) longText += digits;
  const Outcome lines = Lines({"t:=\"" + longText + "\"", "%ENCODE BASE64%(t)",
                               "%BLOB TO DOCUMENT%(" + Quoted(fFolder / "long") + ";t)", "%DECODE BASE64%(t)",
                               "%BLOB TO DOCUMENT%(" + Quoted(fFolder / "back") + ";t)", "n:=\"not Base64!\"",
                               "%DECODE BASE64%(n)", "size:=%BLOB SIZE%(n)"},
                              {"size"});
  ASSERT_EQ(lines.error, 0);
  EXPECT_EQ(Contents(fFolder / "long"),
            "MDEyMzQ1Njc4OTAxMjM0NTY3ODkwMTIzNDU2Nzg5MDEyMzQ1Njc4OTAxMjM0\nNTY3ODkwMTIzNDU2Nzg5");
  // Decoding has to skip the line feed that encoding put between the two lines.
  EXPECT_EQ(Contents(fFolder / "back"), longText);
  EXPECT_EQ(lines.values.at("size"), "0");
}

TEST_F(XmlSequential, ReadsADocumentEventByEvent) {
  Write(fFolder / "read.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><!--c--><?go now?>"
        "<shop city=\"Lyon\" day=\"3\"><item>caf\xC3\xA9 &amp; tea</item><![CDATA[<raw>]]><e/></shop>");
  // Each event is followed by the reading command for its kind, since those commands tell of the
  // event just answered. Kind 9, the end of the document, leaves the loop.
  const Outcome o = Lines(
      {"ref:=%OPEN DOCUMENT%(" + Quoted(fFolder / "read.xml") + ")", "kinds:=\"\"", "elements:=\"\"", "$kind:=0",
       "%DECLARE TEXT ARRAY%(names;0)", "%DECLARE TEXT ARRAY%(values;0)", "While ($kind<9)",
       "$kind:=%NEXT SAX EVENT%(ref)", "kinds:=kinds+%TO TEXT%($kind)",
       "If ($kind=1)", "%READ SAX XML DECLARATION%(ref;encoding;version;standalone)", "End if",
       "If ($kind=2)", "%READ SAX COMMENT%(ref;comment)", "End if",
       "If ($kind=3)", "%READ SAX PROCESSING INSTRUCTION%(ref;target;data)", "End if",
       "If ($kind=4)", "%READ SAX ELEMENT%(ref;name;prefix;names;values)", "elements:=elements+name+\",\"", "End if",
       "If ($kind=6)", "%READ SAX CHARACTERS%(ref;text)", "End if",
       "If ($kind=7)", "%READ SAX CDATA%(ref;cdata)", "End if",
       "End while", "count:=%ARRAY SIZE%(names)", "%CLOSE DOCUMENT%(ref)"},
      {"kinds", "encoding", "version", "standalone", "comment", "target", "data", "text", "cdata", "elements",
       "count"});
  ASSERT_EQ(o.error, 0);
  // The kinds are 1 declaration, 2 comment, 3 instruction, 4 and 4 the starts of shop and item, 6
  // text, 5 end of item, 7 CDATA, 4 and 5 for the empty e, 5 end of shop, 9 the end. The count is
  // still 2, from city and day, because reading item and e, which have no attributes, leaves the
  // arrays as they were.
  const std::pair<const char*, const char*> kExpected[] = {
      {"kinds", "123446574559"}, {"encoding", "UTF-8"}, {"version", "1.0"}, {"standalone", "true"}, {"comment", "c"},
      {"target", "go"}, {"data", "now"}, {"text", "caf\x8E & tea"}, {"cdata", "<raw>"},
      {"elements", "shop,item,e,"}, {"count", "2"}};
  for (const auto& [name, value] : kExpected) EXPECT_EQ(o.values.at(name), value) << name;
}

TEST_F(XmlSequential, RefusesAnEndWithoutAStartAndAReferenceThatIsNoFile) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    int16_t code;
  };
  // Writing and reading commands answer a reference of no open file with different codes, 9921 and
  // 9915. The name "1a" fails because an XML name cannot begin with a digit.
  const Case kCases[] = {
      {"an end without a start",
       {"ref:=%CREATE DOCUMENT%(" + Quoted(fFolder / "e.xml") + ")", "%END XML ELEMENT%(ref)"}, 9916},
      {"a writer on no open file", {"%START XML ELEMENT%(999;\"a\")"}, 9921},
      {"a reader on no open file", {"k:=%NEXT SAX EVENT%(999)"}, 9915},
      {"an element name that is none", {"ref:=%CREATE DOCUMENT%(" + Quoted(fFolder / "n.xml") + ")",
                                        "%START XML ELEMENT%(ref;\"1a\")"}, 9918},
      {"attribute names read without their values",
       {"ref:=%OPEN DOCUMENT%(" + Quoted(fFolder / "one.xml") + ")", "%DECLARE TEXT ARRAY%(names;0)",
        "k:=%NEXT SAX EVENT%(ref)", "%READ SAX ELEMENT%(ref;name;prefix;names)"}, 9922},
  };
  // The table holds just the path of this file, so writing it before the loop is early enough.
  Write(fFolder / "one.xml", "<a n=\"1\"/>");
  for (const Case& c : kCases) {
    const Outcome o = Lines(c.lines, {});
    EXPECT_EQ(o.error, c.code) << c.what;
  }
}

// The reader holds every open element: nesting past the bound ends the reading with its error,
// nesting within it is read to the end.
TEST_F(XmlSequential, StopsReadingADocumentNestedPastTheBound) {
  struct Case {
    const char* what;
    int depth;
    int16_t code;
  };
  const Case kCases[] = {{"within the bound", 2000, 0}, {"past the bound", 200000, 9924}};
  for (const Case& c : kCases) {
    std::string deep;
    // The tags balance at either depth, so nesting is the one thing that can cause an error.
    for (int i = 0; i < c.depth; ++i) deep += "<d>";
    for (int i = 0; i < c.depth; ++i) deep += "</d>";
    Write(fFolder / "deep.xml", deep);
    const Outcome o = Lines({"ref:=%OPEN DOCUMENT%(" + Quoted(fFolder / "deep.xml") + ")", "$kind:=0", "starts:=0",
                             "While ($kind<9)", "$kind:=%NEXT SAX EVENT%(ref)", "If ($kind=4)", "starts:=starts+1",
                             "End if", "End while", "%CLOSE DOCUMENT%(ref)"},
                            {"starts"});
    EXPECT_EQ(o.error, c.code) << c.what;
    if (c.code == 0) {
      EXPECT_EQ(o.values.at("starts"), std::to_string(c.depth)) << c.what;
    }
  }
}

// Hostile and damaged documents read event by event: the reader expands no entity past its bound,
// reads nothing outside the file, tells a problem with its code and then answers the end; a large
// document is read to its end.
TEST_F(XmlSequential, ReadsDamagedAndHostileDocumentsSafely) {
  Write(fFolder / "secret.txt", "SECRET-42");
  const std::string secret = fFolder / "secret.txt";
  hostile_documents::SecretPeer secretPeer;
  const std::string& there = secretPeer.address;
  const std::string laughs = hostile_documents::EntitiesOfEntities();
  std::string large = "<orders>";
  // One root and 20000 orders make the 20001 starts expected below, in a little under five million
  // bytes.
  for (int i = 0; i < 20000; ++i)
    large += "<order id=\"" + std::to_string(i) + "\">caf\xC3\xA9 &amp; " + std::string(200, 't') + "</order>";
  large += "</orders>";
  struct Case {
    const char* what;
    std::string document;
    const char* codes;  // what the error method was given, in turn
    const char* starts;  // the elements started
  };
  // The starts show how far the reader came before the error: in the document cut short a and b
  // count, but the unfinished c does not. An outside DTD is passed over without an error, while a
  // reference to an outside entity is one.
  const Case kCases[] = {
      {"a sound document", "<a><b>x</b><c/></a>", "", "3"},
      {"a wrong closing tag", "<a><b>x</c></a>", "9934,", "2"},
      {"a document cut short", "<a><b>x</b><c", "9934,", "2"},
      {"an undeclared entity", "<a>&nothing;</a>", "9934,", "1"},
      {"text past a variable's worth", "<a>" + std::string(40000, 'x') + "</a>", "", "1"},
      {"entities of entities", laughs, "9934,", "1"},
      {"an outside entity naming a file", "<!DOCTYPE x [<!ENTITY e SYSTEM \"file://" + secret + "\">]><x>&e;</x>",
       "9934,", "1"},
      {"an outside entity naming a network place", "<!DOCTYPE x [<!ENTITY e SYSTEM \"" + there + "\">]><x>&e;</x>",
       "9934,", "1"},
      {"an outside DTD", "<!DOCTYPE x SYSTEM \"" + there + "\"><x>y</x>", "", "1"},
      {"a large document", large, "", "20001"},
  };
  AddMethod(2, "caught", {command_names::Commands("codes:=codes+%TO TEXT%(Error)+\",\"")});
  for (const Case& c : kCases) {
    Write(fFolder / "hostile.xml", c.document);
    const auto begun = std::chrono::steady_clock::now();
    // $kind is set to -1 before each call so that a call that fails without answering cannot leave
    // an old 4 to be counted again. Texts are gathered just while starts is below 5, which keeps
    // the large document from piling up in one variable. The two calls after the loop ask again
    // past the end.
    const Outcome o = Lines(
        {"codes:=\"\"", "%SET ERROR METHOD%(\"caught\")",
         "ref:=%OPEN DOCUMENT%(" + Quoted(fFolder / "hostile.xml") + ")", "$kind:=0", "starts:=0", "longest:=0",
         "texts:=\"\"", "While ($kind<9)", "$kind:=-1", "$kind:=%NEXT SAX EVENT%(ref)",
         "If ($kind=4)", "starts:=starts+1", "End if", "If ($kind=6)", "%READ SAX CHARACTERS%(ref;t)",
         "If (%LENGTH%(t)>longest)", "longest:=%LENGTH%(t)", "End if", "If (starts<5)", "texts:=texts+t", "End if",
         "End if", "End while", "%NEXT SAX EVENT%(ref)", "after:=%NEXT SAX EVENT%(ref)", "%CLOSE DOCUMENT%(ref)"},
        {"codes", "starts", "longest", "texts", "after"});
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(20)) << c.what;
    // The error method "caught" takes the errors, so they appear in codes and the run itself ends
    // with 0.
    EXPECT_EQ(o.error, 0) << c.what;
    EXPECT_EQ(o.values.at("codes"), c.codes) << c.what;
    EXPECT_EQ(o.values.at("starts"), c.starts) << c.what;
    EXPECT_EQ(o.values.at("after"), "9") << c.what << ": the end is answered again";
    EXPECT_EQ(o.values.at("texts").find("SECRET"), std::string::npos) << c.what;
    // The text of 40000 characters may not reach the method in one piece: 32000 is the most a
    // single reading may give.
    EXPECT_LT(std::stoi(o.values.at("longest")), 32001) << c.what;
  }
  EXPECT_TRUE(secretPeer.peer.Requests().empty()) << "nothing is fetched for a document";
}

}  // namespace
