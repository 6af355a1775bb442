// The DOM commands in methods of a language process: documents parsed from files, BLOBs and texts,
// walked and read; references checked; and a table of hostile documents (entity bombs, outside
// entities and DTDs, deep nesting) that the parser refuses without reading outside the document or
// running out of memory.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "language/commands/tests/CommandNames.h"
#include "language/commands/tests/DocumentFiles.h"
#include "language/core/tests/LanguageFixture.h"
#include "services/xml/XmlDocuments.h"
#include "services/xml/XmlDomSupport.h"
#include "services/xml/XmlState.h"
#include "services/xml/tests/CannedPeer.h"
#include "services/xml/tests/HostileDocuments.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/FileDialogs.h"

namespace {

using document_files::Quoted;
using document_files::Write;

// Tests the XML commands in two ways: most tests run a short method and compare the variables it
// leaves, while others call ParseXmlBytes directly to see the tree or the recorded problem. Lines
// translates the command names between percent signs, installs the result as method 1 and runs it;
// File writes an input into the test's folder and gives its path as a quoted literal to splice
// into a command. Documents stay registered with the manager until closed or removed by identity,
// so several tests end by expecting a count of zero.
class XmlDomCommands : public LanguageFixture {
 protected:
  void SetUp() override {
    LanguageFixture::SetUp();
    SetAlertsAllowed(false);
    // Emptied and flagged as read before each test, so that proxy settings left by one test do not
    // carry over into the next.
    CurrentXmlState().proxy = HttpProxySettings{};
    CurrentXmlState().proxyRead = true;
  }
  // May be called several times in a test, each time with new lines for the same method number; a
  // test that needs an error method adds it as number 2. Only the variables named in the second
  // argument are looked up in the outcome.
  Outcome Lines(const std::vector<std::string>& lines, const std::vector<std::string>& variables) {
    std::vector<std::string> assembled;
    for (const std::string& l : lines) assembled.push_back(command_names::Commands(l));
    AddMethod(1, "xml", assembled);
    return Run("xml", variables);
  }
  std::string File(const std::string& name, const std::string& bytes) {
    Write(fFolder / name, bytes);
    return Quoted(fFolder / name);
  }
};

// The byte E9 is e-acute in the declared ISO-8859-1 and must come back as 8E, its Mac Roman code.
// The empty note stands between the two orders, so that a sibling step and a search by name give
// different answers.
const char kOrders[] =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!-- the orders -->\n"
    "<orders shop=\"Lyon\" day=\"3\"><order id=\"1\">caf\xE9 &amp; tea<![CDATA[<raw>]]></order>"
    "<note/><order id=\"2\">milk</order></orders>";

TEST_F(XmlDomCommands, ParsesAFileAndWalksItsElements) {
  // Walks forward from the first child and back from the last, and both steps must land on note.
  // Attribute 2 is shop although it is written first, since the attributes are counted in name
  // order: day, then shop. The text of the first order leaves out the CDATA section, which arrives
  // in a variable of its own.
  const Outcome o = Lines({"root:=%PARSE XML FILE%(" + File("orders.xml", kOrders) + ")", "parsed:=OK",
                           "%GET XML ELEMENT NAME%(root;rootName)", "attributes:=%COUNT XML ATTRIBUTES%(root)",
                           "%GET XML ATTRIBUTE BY NAME%(root;\"shop\";shop)", "%GET XML ATTRIBUTE BY INDEX%(root;2;secondName;secondValue)",
                           "orders:=%COUNT CHILD ELEMENTS BY NAME%(root;\"order\")",
                           "first:=%FIRST CHILD ELEMENT%(root;firstName;firstText)",
                           "%GET XML ELEMENT VALUE%(first;value;cdata)", "next:=%NEXT SIBLING ELEMENT%(first;nextName)",
                           "last:=%LAST CHILD ELEMENT%(root;lastName;lastText)",
                           "back:=%PREVIOUS SIBLING ELEMENT%(last;backName)",
                           "second:=%CHILD ELEMENT BY NAME AND INDEX%(root;\"order\";2;secondText)",
                           "up:=%PARENT XML ELEMENT%(first;upName)", "encoding:=%GET XML DOCUMENT INFORMATION%(root;4)",
                           "version:=%GET XML DOCUMENT INFORMATION%(root;5)", "none:=%GET XML DOCUMENT INFORMATION%(root;7)",
                           "%CLOSE XML DOCUMENT%(root)", "closed:=OK"},
                          {"parsed", "rootName", "attributes", "shop", "secondName", "secondValue", "orders", "firstName",
                           "firstText", "value", "cdata", "nextName", "lastName", "lastText", "backName", "secondText",
                           "upName", "encoding", "version", "none", "closed", "root"});
  ASSERT_EQ(o.error, 0);
  const std::pair<const char*, std::string> kExpected[] = {
      {"parsed", "1"},         {"rootName", "orders"},  {"attributes", "2"},          {"shop", "Lyon"},
      {"secondName", "shop"},      {"secondValue", "Lyon"}, {"orders", "2"},              {"firstName", "order"},
      {"firstText", "caf\x8E & tea"}, {"value", "caf\x8E & tea"}, {"cdata", "<raw>"},  {"nextName", "note"},
      {"lastName", "order"},   {"lastText", "milk"},    {"backName", "note"},         {"secondText", "milk"},
      {"upName", "orders"},    {"encoding", "ISO-8859-1"}, {"version", "1.0"},        {"none", ""},
      {"closed", "1"}};
  for (const auto& [name, value] : kExpected) EXPECT_EQ(o.values.at(name), value) << name;
  // A reference is two halves of eight hexadecimal digits, one for the document and one for the
  // node.
  EXPECT_EQ(o.values.at("root").size(), 16u) << o.values.at("root");
  EXPECT_EQ(CurrentXMLMgr().DocumentCount(), 0u) << "the closed document is gone";
}

TEST_F(XmlDomCommands, ParsesTheBytesOfABlobAndTheCharactersOfAText) {
  const std::string path = File("small.xml", "<a><b>x</b></a>");
  // The text declares no encoding, and a lone 8E is not valid UTF-8, so the attribute survives
  // only if the characters are taken in the language's own set. The BLOB goes in as the bytes read
  // from the file.
  const Outcome o = Lines({"%DECLARE BLOB%(blob)", "%DOCUMENT TO BLOB%(" + path + ";blob)", "r1:=%PARSE XML VARIABLE%(blob)",
                           "b:=%FIRST CHILD ELEMENT%(r1;fromBlob)", "text:=\"<p q='caf\x8E'>t</p>\"",
                           "r2:=%PARSE XML VARIABLE%(text)", "%GET XML ATTRIBUTE BY NAME%(r2;\"q\";fromText)",
                           "%CLOSE XML DOCUMENT%(r1)", "%CLOSE XML DOCUMENT%(r2)"},
                          {"fromBlob", "fromText"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values.at("fromBlob"), "b");
  EXPECT_EQ(o.values.at("fromText"), "caf\x8E") << "a text's characters are parsed as the language holds them";
}

// Each bad reference raises its code, which ends the method; OK is 0.
TEST_F(XmlDomCommands, RefusesReferencesToNoElementOrNoDocument) {
  const std::string path = File("small.xml", "<a><b>x</b></a>");
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    int16_t code;
  };
  // In the failed search the inner call answers b, which holds only text, so the outer call finds
  // no element. In the lower-case reference the letters are skipped when it is decoded, so its
  // first half 0000ffff gives document 0 rather than FFFF.
  const Case kCases[] = {
      {"sixteen zeros", {"r:=\"0000000000000000\""}, kXmlErrorNoElement},
      {"a failed search", {"d:=%PARSE XML FILE%(" + path + ")", "r:=%FIRST CHILD ELEMENT%(%FIRST CHILD ELEMENT%(d))"},
       kXmlErrorNoElement},
      {"a closed document", {"r:=%PARSE XML FILE%(" + path + ")", "%CLOSE XML DOCUMENT%(r)"}, kXmlErrorUnknownDocument},
      {"a document nobody made", {"r:=\"0000FFFF00000001\""}, kXmlErrorUnknownDocument},
      {"a reference in lower case", {"r:=\"0000ffff00000001\""}, kXmlErrorUnknownDocument},
  };
  for (const Case& c : kCases) {
    std::vector<std::string> lines = c.lines;
    // Set to 1 just before the last command, so the 0 read afterwards can only come from that
    // command.
    lines.push_back("OK:=1");
    lines.push_back("%GET XML ELEMENT NAME%(r;name)");
    const Outcome o = Lines(lines, {"OK"});
    EXPECT_EQ(o.error, c.code) << c.what;
    EXPECT_EQ(o.values.at("OK"), "0") << c.what;
  }
}

TEST_F(XmlDomCommands, AMalformedDocumentAnswersZerosAndTellsWhy) {
  const Outcome o = Lines({"r:=%PARSE XML FILE%(" + File("bad.xml", "<a>\n<b></a>") + ")", "ok:=OK"}, {"r", "ok"});
  EXPECT_EQ(o.error, kXmlErrorParse);
  EXPECT_EQ(o.values.at("ok"), "0");
  XmlParseProblem& problem = XmlLastParseProblem();
  // The first line holds only the opening a; the closing tag that does not match b stands on the
  // second.
  EXPECT_EQ(problem.line, 2) << problem.message;
  EXPECT_FALSE(problem.message.empty());
}

// The place of a parser problem as the alert tells it, a line past 32767 written in full.
TEST_F(XmlDomCommands, TellsAParseProblemWithItsPlace) {
  // The message arrives in UTF-8 and is given back in the language's characters, so the two bytes
  // C3 A9 become the single byte 8E.
  EXPECT_EQ(XMLParseErrorText(40000, 7, "caf\xC3\xA9 expected"), "caf\x8E expected : line 40000,column 7.");
  std::string document = "<a>";
  for (int i = 0; i < 40000; ++i) document += "\n";
  const Outcome o = Lines({"r:=%PARSE XML FILE%(" + File("late.xml", document + "<b></a>") + ")"}, {});
  EXPECT_EQ(o.error, kXmlErrorParse);
  EXPECT_EQ(XmlLastParseProblem().line, 40001);
}

// Hostile documents, each refused: the outside files they name hold a secret that must not reach
// the document or a message, and the port they name is never reached (nothing listens there).
TEST_F(XmlDomCommands, RefusesEntityBombsOutsideEntitiesAndDeepNesting) {
  Write(fFolder / "secret.txt", "SECRET-42");
  // A second step to the secret: a parser that read this DTD would learn of an entity that names
  // the other file.
  Write(fFolder / "outside.dtd", "<!ENTITY leak SYSTEM \"secret.txt\">");
  const std::string secret = (fFolder / "secret.txt");
  const std::string dtd = (fFolder / "outside.dtd");
  const std::string laughs = hostile_documents::EntitiesOfEntities();
  const std::string big(200000, 'x');
  // A document of about 227,000 bytes that would expand to 9000 times 200,000, or 1.8 billion
  // characters, without any entity naming another. A limit on nested entities alone would not stop
  // it.
  std::string quadratic = "<!DOCTYPE q [<!ENTITY b \"" + big + "\">]><q>";
  for (int i = 0; i < 9000; ++i) quadratic += "&b;";
  quadratic += "</q>";
  // One chain of 100,000 open elements. Code that calls itself once per level would need as many
  // stack frames.
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<d>";
  for (int i = 0; i < 100000; ++i) deep += "</d>";
  // The true depth is two, r and e. Counting the tags inside the comments and CDATA sections would
  // add two levels a round, 10,000 in all, and taking the quoted /> for the end of a tag would
  // upset the count the other way.
  std::string deepInComments = "<r>";
  for (int i = 0; i < 5000; ++i) deepInComments += "<!-- <d> --><![CDATA[<d>]]><e a='/>'></e>";
  deepInComments += "</r>";
  struct Case {
    const char* what;
    std::string document;
    bool refused;  // else parsed with the outside entity left unread
  };
  const Case kCases[] = {
      {"entities of entities", laughs, true},
      {"one large entity used thousands of times", quadratic, true},
      {"an outside entity naming a file", "<!DOCTYPE x [<!ENTITY e SYSTEM \"file://" + secret + "\">]><x>&e;</x>", true},
      {"an outside entity naming a network place",
       "<!DOCTYPE x [<!ENTITY e SYSTEM \"http://127.0.0.1:1/e\">]><x>&e;</x>", true},
      {"an outside parameter entity", "<!DOCTYPE x [<!ENTITY % p SYSTEM \"file://" + dtd + "\"> %p;]><x>&leak;</x>", true},
      {"an outside DTD that declares the entity", "<!DOCTYPE x SYSTEM \"file://" + dtd + "\"><x>&leak;</x>", false},
      {"nesting deeper than the bound", deep, true},
  };
  for (const Case& c : kCases) {
    XmlParseProblem problem;
    // The time limit catches a parser that refuses a document only after expanding most of it.
    const auto start = std::chrono::steady_clock::now();
    XMLQ9Doc* doc = ParseXmlBytes(c.document, "Blob", XmlParseOptions{}, &problem);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.what;
    // Checked before the two outcomes part, so it covers the document that parses as well as those
    // refused.
    EXPECT_EQ(problem.message.find("SECRET"), std::string::npos) << c.what << ": " << problem.message;
    if (!c.refused) {
      ASSERT_NE(doc, nullptr) << c.what << ": " << problem.message;
      // The DTD is left unread, so the entity has no declaration and its reference adds no text.
      // The leaked secret would show up here.
      EXPECT_EQ(XmlToUtf8(doc->Document()->getDocumentElement()->getTextContent()), "") << c.what;
      CurrentXMLMgr().RemoveDocument(doc->Identity());
      continue;
    }
    EXPECT_EQ(doc, nullptr) << c.what;
    EXPECT_TRUE(problem.recorded) << c.what;
    EXPECT_EQ(problem.message.find("SECRET"), std::string::npos) << c.what << ": " << problem.message;
  }
  // A refused parse must leave nothing registered with the manager, and the one document that
  // parsed was removed in the loop.
  EXPECT_EQ(CurrentXMLMgr().DocumentCount(), 0u);
  XmlParseProblem problem;
  XMLQ9Doc* doc = ParseXmlBytes(deepInComments, "Blob", XmlParseOptions{}, &problem);
  EXPECT_NE(doc, nullptr) << "tags in comments, CDATA and attributes nest nothing: " << problem.message;
}

// Trees built in the memory of closed documents, and texts whose buffers grow past the tree's large
// blocks, keep what each document holds; closing and parsing again does not add to the program's
// mapped memory each time.
TEST_F(XmlDomCommands, DocumentsParsedAfterClosedOnesKeepTheirOwnContents) {
  const auto orders = [](const std::string& shop, int count) {
    std::string xml = "<orders>";
    for (int i = 0; i < count; ++i)
      xml += "<order id=\"" + std::to_string(i) + "\" shop=\"" + shop + "\"><item>caf\xC3\xA9</item></order>\n";
    return xml + "</orders>";
  };
  // Each order is followed by a line end, so the root's last child is a text node and the last
  // element is the one before it. The static_cast relies on that: without the line end it would
  // land on the wrong sibling.
  const auto lastShop = [](XMLQ9Doc* doc) {
    const xercesc::DOMElement* root = doc->Document()->getDocumentElement();
    const auto* last = static_cast<const xercesc::DOMElement*>(root->getLastChild()->getPreviousSibling());
    return XmlToUtf8(last->getAttribute(Utf8ToXml("shop").c_str())) + "/" +
           XmlToUtf8(last->getAttribute(Utf8ToXml("id").c_str()));
  };
  // Reads the process's virtual size from Linux's status file. The label VmSize: is seven
  // characters long, and stol skips the blanks after it and stops at the unit, which is kilobytes.
  // The answer is 0 if the line is not found.
  const auto mappedKilobytes = [] {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("VmSize:", 0) == 0) return std::stol(line.substr(7));
    return 0L;
  };
  XmlParseProblem problem;
  XMLQ9Doc* lyon = ParseXmlBytes(orders("Lyon", 60000), "Blob", XmlParseOptions{}, &problem);
  ASSERT_NE(lyon, nullptr) << problem.message;
  XMLQ9Doc* nantes = ParseXmlBytes(orders("Nantes", 40000), "Blob", XmlParseOptions{}, &problem);
  ASSERT_NE(nantes, nullptr) << problem.message;
  // The order matters: one document is closed while another is still open, and the next is built
  // after that. Checking both survivors shows whether the new tree was laid over memory still in
  // use.
  CurrentXMLMgr().RemoveDocument(lyon->Identity());
  XMLQ9Doc* brest = ParseXmlBytes(orders("Brest", 50000), "Blob", XmlParseOptions{}, &problem);
  ASSERT_NE(brest, nullptr) << problem.message;
  EXPECT_EQ(lastShop(nantes), "Nantes/39999");
  EXPECT_EQ(lastShop(brest), "Brest/49999");
  std::string texts = "<texts>";
  // Six texts of 150,000 to 500,000 characters, growing by 70,000 each, and each made of its own
  // letter from a to f, so that a buffer written over by its neighbour shows up in the comparison.
  for (int i = 0; i < 6; ++i) texts += "<t>" + std::string(size_t(150000 + 70000 * i), char('a' + i)) + "</t>";
  texts += "</texts>";
  XMLQ9Doc* textDoc = ParseXmlBytes(texts, "Blob", XmlParseOptions{}, &problem);
  ASSERT_NE(textDoc, nullptr) << problem.message;
  int i = 0;
  for (const xercesc::DOMNode* t = textDoc->Document()->getDocumentElement()->getFirstChild(); t; t = t->getNextSibling(), ++i)
    EXPECT_EQ(XmlToUtf8(t->getTextContent()), std::string(size_t(150000 + 70000 * i), char('a' + i))) << i;
  EXPECT_EQ(i, 6);
  // Asked again after the long texts were built, to show that their buffers did not touch a tree
  // that was already there.
  EXPECT_EQ(lastShop(brest), "Brest/49999");
  for (XMLQ9Doc* doc : {nantes, brest, textDoc}) CurrentXMLMgr().RemoveDocument(doc->Identity());
  // Measured once the documents above are closed, so memory they have already mapped is part of
  // the starting figure. Six more rounds may then add less than 64 times 1024 kilobytes, or 64 MB,
  // in total.
  const long before = mappedKilobytes();
  for (int round = 0; round < 6; ++round) {
    XMLQ9Doc* again = ParseXmlBytes(orders("Round", 60000), "Blob", XmlParseOptions{}, &problem);
    ASSERT_NE(again, nullptr) << problem.message;
    EXPECT_EQ(lastShop(again), "Round/59999");
    CurrentXMLMgr().RemoveDocument(again->Identity());
  }
  EXPECT_LT(mappedKilobytes() - before, 64L << 10) << "closed documents' memory serves the next ones";
  EXPECT_EQ(CurrentXMLMgr().DocumentCount(), 0u);
}

// The same documents and a large one parsed by a method: a refused one answers the sixteen zeros
// with OK 0 and the parse error to the error method, and nothing is asked of the network; the large
// one is walked to its last element.
TEST_F(XmlDomCommands, AMethodParsesHostileDamagedAndLargeDocuments) {
  Write(fFolder / "secret.txt", "SECRET-42");
  // Stands at the address that two of the documents name, so a fetch made for either of them would
  // be recorded in its requests.
  hostile_documents::SecretPeer secretPeer;
  const std::string& there = secretPeer.address;
  const std::string laughs = hostile_documents::EntitiesOfEntities();
  std::string large = "<orders>";
  for (int i = 0; i < 200000; ++i)
    large += "<order id=\"" + std::to_string(i) + "\" shop=\"Lyon\"><item>caf\xC3\xA9 &amp; tea</item></order>\n";
  large += "</orders>";
  // An empty count marks a document that must be refused, and the checks on OK and the root follow
  // from it. The codes are those the error method collected, each with a comma after it, so
  // "9935," means exactly one error and an empty text none.
  struct Case {
    const char* what;
    std::string document;
    const char* codes;  // what the error method was given
    const char* count;  // the root's "order" children, or "" when refused
  };
  const Case kCases[] = {
      {"a large document", large, "", "200000"},
      {"a wrong closing tag", "<orders><order></orders>", "9935,", ""},
      {"a document cut short", "<orders><order/><ord", "9935,", ""},
      {"entities of entities", laughs, "9935,", ""},
      {"an outside entity naming a file",
       "<!DOCTYPE x [<!ENTITY e SYSTEM \"file://" + (fFolder / "secret.txt") + "\">]><x>&e;</x>", "9935,", ""},
      {"an outside entity naming a network place", "<!DOCTYPE x [<!ENTITY e SYSTEM \"" + there + "\">]><x>&e;</x>",
       "9935,", ""},
      {"an outside DTD", "<!DOCTYPE orders SYSTEM \"" + there + "\"><orders><order/></orders>", "", "1"},
  };
  // Appends instead of assigning, so a second error raised by the same run would show as well.
  AddMethod(2, "caught", {command_names::Commands("codes:=codes+%TO TEXT%(Error)+\",\"")});
  for (const Case& c : kCases) {
    const auto begun = std::chrono::steady_clock::now();
    // The error method returns to the line after the failing one, so the rest runs after a refused
    // parse too. That is why the count, the walk and the close stand inside the test on the root:
    // with the sixteen zeros they would raise errors of their own and spoil the codes.
    const Outcome o =
        Lines({"codes:=\"\"", "count:=\"\"", "root:=\"0000000000000000\"", "%SET ERROR METHOD%(\"caught\")",
               "root:=%PARSE XML FILE%(" + File("parsed.xml", c.document) + ")", "ok:=OK",
               "If (root#\"0000000000000000\")",
               "count:=%TO TEXT%(%COUNT CHILD ELEMENTS BY NAME%(root;\"order\"))",
               "last:=%LAST CHILD ELEMENT%(root;lastName)", "%CLOSE XML DOCUMENT%(root)", "End if"},
              {"codes", "ok", "root", "count"});
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(30)) << c.what;
    EXPECT_EQ(o.error, 0) << c.what;
    EXPECT_EQ(o.values.at("codes"), c.codes) << c.what;
    EXPECT_EQ(o.values.at("count"), c.count) << c.what;
    // A count that is not empty means the document parsed, so OK must have been 1 right after the
    // parse command.
    EXPECT_EQ(o.values.at("ok"), *c.count ? "1" : "0") << c.what;
    if (!*c.count) EXPECT_EQ(o.values.at("root"), "0000000000000000") << c.what;
    EXPECT_EQ(XmlLastParseProblem().message.find("SECRET"), std::string::npos) << c.what;
  }
  EXPECT_TRUE(secretPeer.peer.Requests().empty()) << "nothing is fetched for a document";
  EXPECT_EQ(CurrentXMLMgr().DocumentCount(), 0u);
}

// The document whose DTD is missing still parses without validation; with it, the DTD is read.
TEST_F(XmlDomCommands, ReadsADtdOnlyWhenValidationIsAsked) {
  Write(fFolder / "note.dtd", "<!ELEMENT note (to)><!ELEMENT to (#PCDATA)>");
  const std::string valid = "<!DOCTYPE note SYSTEM \"file://" + (fFolder / "note.dtd") + "\"><note><to>a</to></note>";
  const std::string invalid = "<!DOCTYPE note SYSTEM \"file://" + (fFolder / "note.dtd") + "\"><note><x/></note>";
  const std::string missing = "<!DOCTYPE note SYSTEM \"file:///no/such.dtd\"><note><x/></note>";
  struct Case {
    const char* what;
    std::string document;
    bool validate;
    bool parses;
  };
  // The same broken document appears with and without validation, so only the option can account
  // for the two results.
  const Case kCases[] = {{"a missing DTD, not validating", missing, false, true},
                         {"a document breaking its DTD, not validating", invalid, false, true},
                         {"a valid document, validating", valid, true, true},
                         {"a document breaking its DTD, validating", invalid, true, false}};
  for (const Case& c : kCases) {
    XmlParseProblem problem;
    XmlParseOptions options;
    options.validate = c.validate;
    XMLQ9Doc* doc = ParseXmlBytes(c.document, "Blob", options, &problem);
    EXPECT_EQ(doc != nullptr, c.parses) << c.what << ": " << problem.message;
    if (doc) CurrentXMLMgr().RemoveDocument(doc->Identity());
  }
  XmlParseOptions substitute;
  substitute.validate = true;
  // Allows exactly the note with an empty x that the document holds, whereas the DTD written to
  // the folder asks for a child named to. The document can be valid only against this text, as the
  // file it names does not exist.
  substitute.dtd = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!ELEMENT note (x)><!ELEMENT x EMPTY>";
  XmlParseProblem problem;
  EXPECT_NE(ParseXmlBytes(missing, "Blob", substitute, &problem), nullptr)
      << "the substitute DTD stands for the one named: " << problem.message;
}

TEST(XmlReferences, EncodeAndDecodeTheirTwoHalves) {
  // Each half is padded with zeros to eight digits and written with capital letters, the only ones
  // the decoder takes.
  EXPECT_EQ(MakeXMLReference(0x1A2B, 0xFF), "00001A2B000000FF");
  struct Case {
    const char* text;
    uint32_t document, node;
  };
  // In the second case the first half is still the first eight characters, 00001a2b; dropping a
  // and b leaves 000012, so the document is 12 in hexadecimal. In the third the eight characters
  // fill the first half and the second has none left, which gives node 0.
  const Case kCases[] = {{"00001A2B000000FF", 0x1A2B, 0xFF},
                         {"00001a2b000000FF", 0x12, 0xFF},  // lower-case letters are skipped
                         {"0000000A", 0xA, 0},              // characters past the end are absent
                         {"", 0, 0}};
  for (const Case& c : kCases) {
    // Both start at 1, so a decoder that left an output untouched would fail the cases that expect
    // 0.
    uint32_t document = 1, node = 1;
    DecodeXMLReference(c.text, &document, &node);
    EXPECT_EQ(document, c.document) << c.text;
    EXPECT_EQ(node, c.node) << c.text;
  }
}

}  // namespace

namespace {

// A document made by a method: attributes, elements by path (a second "b" under the same "a"), a
// value set and cleared, a rename and a removal, written to a text, a BLOB and a file and parsed
// back by another reader (xmllint's libxml2 is not asked: the parse command reads it back).
TEST_F(XmlDomCommands, CreatesChangesAndWritesADocument) {
  const std::string file = Quoted(fFolder / "made.xml");
  // The second creation by path reuses the existing a and adds another b to it. Setting the value
  // of that b and then emptying it must leave no text node behind, hence the short tag in the
  // result. The search runs twice into the same arrays, and b[2] has one attribute, so they end
  // with two entries. There is no b[3], so that search sets OK to 0 without ending the method.
  const Outcome o = Lines(
      {"root:=%CREATE XML DOCUMENT%(\"shop\";\"\";\"city\";\"Lyon\";\"open\";8)",
       "b1:=%CREATE XML ELEMENT BY PATH%(root;\"a/b\";\"n\";\"1\")",
       "b2:=%CREATE XML ELEMENT BY PATH%(root;\"a/b\";\"n\";\"2\")", "%SET XML ELEMENT VALUE%(b1;\"caf\x8E & <tea>\")",
       "%SET XML ELEMENT VALUE%(b2;\"gone\")", "%SET XML ELEMENT VALUE%(b2;\"\")",
       "c:=%CREATE XML ELEMENT BY PATH%(root;\"c\")", "%RENAME XML ELEMENT%(c;\"d\")",
       "e:=%CREATE XML ELEMENT BY PATH%(root;\"e\")", "%REMOVE XML ELEMENT%(e)",
       "%DECLARE TEXT ARRAY%(names;0)", "%DECLARE TEXT ARRAY%(values;0)",
       "found:=%FIND XML ELEMENT BY PATH%(root;\"a/b[2]\";foundText;names;values)",
       "%FIND XML ELEMENT BY PATH%(root;\"a/b[2]\";foundText;names;values)", "count:=%ARRAY SIZE%(names)",
       "missing:=%FIND XML ELEMENT BY PATH%(root;\"a/b[3]\")", "missingOk:=OK",
       "%SET XML DOCUMENT OPTIONS%(root;\"ISO-8859-1\";1=1;1=0)",
       "%EXPORT XML DOCUMENT TO VARIABLE%(root;text)", "%EXPORT XML DOCUMENT TO FILE%(root;" + file + ")",
       "%DECLARE BLOB%(blob)", "%EXPORT XML DOCUMENT TO VARIABLE%(root;blob)",
       "back:=%PARSE XML VARIABLE%(blob)", "first:=%FIRST CHILD ELEMENT%(%FIRST CHILD ELEMENT%(back))",
       "%GET XML ELEMENT VALUE%(first;backValue)", "%GET XML ATTRIBUTE BY NAME%(back;\"open\";open)",
       "inner:=%FIND XML ELEMENT BY PATH%(root;\"a\")", "%EXPORT XML DOCUMENT TO VARIABLE%(inner;innerText)"},
      {"text", "foundText", "count", "missingOk", "backValue", "open", "innerText"});
  ASSERT_EQ(o.error, 0);
  // In a text the accented letter stays in the language's own code, 8E, although the declaration
  // names ISO-8859-1; only the bytes written to the file are in that encoding, where the letter is
  // E9.
  EXPECT_EQ(o.values.at("text"),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\" ?><shop city=\"Lyon\" open=\"8\"><a>"
            "<b n=\"1\">caf\x8E &amp; &lt;tea&gt;</b><b n=\"2\"/></a><d/></shop>");
  EXPECT_EQ(o.values.at("foundText"), "");
  EXPECT_EQ(o.values.at("count"), "2") << "the attribute arrays are appended to";
  EXPECT_EQ(o.values.at("missingOk"), "0");
  // The first child of the root read back is a, and its first child is the first b, so this is the
  // value after a full trip through the BLOB.
  EXPECT_EQ(o.values.at("backValue"), "caf\x8E & <tea>");
  EXPECT_EQ(o.values.at("open"), "8");
  EXPECT_EQ(o.values.at("innerText"), "<a><b n=\"1\">caf\x8E &amp; &lt;tea&gt;</b><b n=\"2\"/></a>")
      << "an inner element is written alone, without a declaration";
  const std::string written = document_files::Contents(fFolder / "made.xml");
  EXPECT_NE(written.find("encoding=\"ISO-8859-1\""), std::string::npos) << written;
  EXPECT_NE(written.find("caf\xE9"), std::string::npos) << "the file is in its encoding: " << written;
}

// The root goes like any element, parsed or created: every reference into it stops naming a node,
// the document is written without it, and a new root made under the document's reference is kept.
TEST_F(XmlDomCommands, RemovesTheRootAndEveryReferenceIntoIt) {
  struct Case {
    const char* what;
    std::string open;
    std::string outside;  // what the document holds beside its root
  };
  // The comment before the root belongs to the document and not to the root, so it must still be
  // written after the root is removed.
  const Case kCases[] = {
      {"a parsed document", "root:=%PARSE XML FILE%(" + File("orders.xml", kOrders) + ")", "<!-- the orders -->"},
      {"a created document", "root:=%CREATE XML DOCUMENT%(\"orders\";\"\";\"shop\";\"Lyon\")", ""}};
  // The error method keeps each code; the method goes on after it.
  AddMethod(2, "caught", {command_names::Commands("codes:=codes+%TO TEXT%(Error)+\",\"")});
  for (const Case& c : kCases) {
    // The parent of the root is the document node, and its reference is taken before the removal
    // because it is the only one that stays usable. Reading the names of the root and of the
    // element inside it then raises 9925 twice. Looking for a first child in the empty document,
    // and trying to remove the document node itself, set OK to 0 without calling the error method,
    // so the codes stay at two.
    const Outcome o = Lines(
        {"codes:=\"\"", c.open, "inner:=%CREATE XML ELEMENT BY PATH%(root;\"order\")",
         "top:=%PARENT XML ELEMENT%(root;topName)", "%SET ERROR METHOD%(\"caught\")", "%REMOVE XML ELEMENT%(root)",
         "removed:=OK", "%GET XML ELEMENT NAME%(root;n)", "%GET XML ELEMENT NAME%(inner;n)",
         "%SET XML DOCUMENT OPTIONS%(top;\"UTF-8\";1=0;1=0)", "%EXPORT XML DOCUMENT TO VARIABLE%(top;empty)",
         "first:=%FIRST CHILD ELEMENT%(top)", "noChild:=OK", "%REMOVE XML ELEMENT%(top)", "documentOk:=OK",
         "fresh:=%CREATE XML ELEMENT BY PATH%(top;\"again\";\"n\";\"1\")",
         "%EXPORT XML DOCUMENT TO VARIABLE%(top;again)", "%CLOSE XML DOCUMENT%(top)", "closed:=OK"},
        {"topName", "removed", "codes", "empty", "noChild", "documentOk", "again", "closed"});
    EXPECT_EQ(o.error, 0) << c.what;
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>";
    const std::pair<const char*, std::string> kExpected[] = {
        {"topName", "#document"}, {"removed", "1"}, {"codes", "9925,9925,"},
        {"empty", declaration + c.outside}, {"noChild", "0"}, {"documentOk", "0"},
        {"again", declaration + c.outside + "<again n=\"1\"/>"}, {"closed", "1"}};
    for (const auto& [name, value] : kExpected) EXPECT_EQ(o.values.at(name), value) << c.what << ": " << name;
  }
}

// The user's part of the file dialogs: the prompt each was shown with kept, the path given answered
// (an empty one cancels).
struct DialogUser {
  static inline std::string answer, openPrompt, savePrompt;
  static TbOSErr Answer(const FileDialogRequest&, FileDialogAnswer* a) {
    a->path = answer;
    return answer.empty() ? kFileDialogCancelled : 0;
  }
  static TbOSErr Open(const FileDialogRequest& r, FileDialogAnswer* a) {
    openPrompt = r.prompt;
    return Answer(r, a);
  }
  static TbOSErr Save(const FileDialogRequest& r, FileDialogAnswer* a) {
    savePrompt = r.prompt;
    return Answer(r, a);
  }
};

TEST_F(XmlDomCommands, WithoutAPathTheUserChoosesTheFile) {
  // The folder dialog gets the plain answer function, so its prompt is not kept.
  InstallHook<FileDialogServices>(
      {.runSaveDialog = DialogUser::Save, .runOpenDialog = DialogUser::Open, .runFolderDialog = DialogUser::Answer});
  const std::string chosen = fFolder / "chosen.xml";
  Write(chosen, "<chosen/>");
  DialogUser::answer = chosen;
  // An empty path makes the parse command show the open dialog and the export command the save
  // dialog. Both are given the same file, so the export writes over the document that was parsed.
  Outcome o = Lines({"r:=%PARSE XML FILE%(\"\")", "done:=OK", "%GET XML ELEMENT NAME%(r;name)",
                     "%EXPORT XML DOCUMENT TO FILE%(r;\"\")", "saved:=OK", "%CLOSE XML DOCUMENT%(r)"},
                    {"done", "name", "saved"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values.at("done"), "1");
  EXPECT_EQ(o.values.at("name"), "chosen");
  EXPECT_EQ(o.values.at("saved"), "1");
  EXPECT_EQ(DialogUser::openPrompt, "Import data XML");
  EXPECT_EQ(DialogUser::savePrompt, "WriteXML");
  // The file was first written without an XML declaration, so finding one shows that the export
  // replaced it.
  EXPECT_NE(document_files::Contents(chosen).find("<?xml"), std::string::npos) << "written where the user said";
  // From here on both dialogs answer as if the user had cancelled.
  DialogUser::answer.clear();
  o = Lines({"r:=%PARSE XML FILE%(\"\")", "done:=OK", "%CLOSE XML DOCUMENT%(%CREATE XML DOCUMENT%(\"a\"))",
             "d:=%CREATE XML DOCUMENT%(\"a\")", "%EXPORT XML DOCUMENT TO FILE%(d)", "saved:=OK",
             "%CLOSE XML DOCUMENT%(d)"},
            {"r", "done", "saved"});
  EXPECT_EQ(o.error, 0) << "a cancelled dialog is no error";
  EXPECT_EQ(o.values.at("r"), "0000000000000000");
  EXPECT_EQ(o.values.at("done"), "0");
  // The two commands differ on a cancelled dialog: the parse leaves OK at 0 and answers the
  // sixteen zeros, while the export leaves OK at 1.
  EXPECT_EQ(o.values.at("saved"), "1") << "nothing written, nothing failed";
  // Puts back empty services, so that dialogs shown in later tests do not reach this test's
  // answers.
  InstallHook<FileDialogServices>(FileDialogServices{});
}

// An export replaces the file whole; one that cannot be made is error 45 and leaves no file behind.
TEST_F(XmlDomCommands, AnExportReplacesTheFileWholeOrReportsWhyNot) {
  const std::string file = fFolder / "out.xml";
  // Much longer than the new document, so writing over it without shortening the file would leave
  // a tail of this letter. Two of them in a row do not occur in the exported document.
  Write(file, std::string(100000, 'o'));
  Outcome o = Lines({"d:=%CREATE XML DOCUMENT%(\"new\")", "%EXPORT XML DOCUMENT TO FILE%(d;" + Quoted(file) + ")",
                     "done:=OK", "%CLOSE XML DOCUMENT%(d)"},
                    {"done"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values.at("done"), "1");
  const std::string written = document_files::Contents(file);
  EXPECT_NE(written.find("<new/>"), std::string::npos) << written;
  EXPECT_EQ(written.find("oo"), std::string::npos) << "nothing of the old file is left";
  // The folder does not exist, so the file cannot be created there.
  const std::string nowhere = fFolder / "no-such-folder/out.xml";
  o = Lines({"d:=%CREATE XML DOCUMENT%(\"new\")", "%EXPORT XML DOCUMENT TO FILE%(d;" + Quoted(nowhere) + ")",
             "done:=OK", "%CLOSE XML DOCUMENT%(d)"},
            {"done"});
  EXPECT_EQ(o.error, 45) << "the error ends the method";
  // Looks for the name followed by a further dot, such as a temporary file beside the target would
  // have. The finished out.xml does not match, as nothing follows its extension.
  for (const auto& entry : std::filesystem::directory_iterator(fFolder.Path()))
    EXPECT_EQ(entry.path().filename().string().find("out.xml."), std::string::npos) << entry.path();
}

// A network place is read only when the command names it, through the HTTP client; one that a
// document names (its DTD, an entity) is never asked for, validating or not.
TEST_F(XmlDomCommands, ReadsANetworkPlaceOnlyWhenTheCommandNamesIt) {
  const std::string dtd = "<!ELEMENT note (to)><!ELEMENT to (#PCDATA)>";
  const auto ok = [](const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  };
  // The answers are given in the order listed, one to a request, so they must match the order of
  // the first three cases: the document, the DTD, then the 404.
  CannedPeer named({ok("<note><to>Ann</to></note>"), ok(dtd), "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"});
  // Has a valid DTD ready, so a fetch made for a document would succeed and be seen, instead of
  // failing for some other reason.
  CannedPeer referred({ok(dtd)});
  // Begins with a quotation mark that is not closed here; each case adds the file name and the
  // closing mark.
  const std::string here = "\"http://127.0.0.1:" + std::to_string(named.Port()) + "/";
  const std::string there = "http://127.0.0.1:" + std::to_string(referred.Port()) + "/note.dtd";
  struct Case {
    const char* what;
    std::string line;
    std::string ok;
    std::string request;  // what the named peer was asked, empty for nothing
  };
  const Case kCases[] = {
      {"a document at a named place", "r:=%PARSE XML FILE%(" + here + "note.xml\")", "1", "GET /note.xml HTTP/1.1"},
      {"a DTD at a named place, validating", "r:=%PARSE XML FILE%(" + Quoted(fFolder / "plain.xml") + ";1=1;" + here +
                                                 "note.dtd\")",
       "1", "GET /note.dtd HTTP/1.1"},
      {"a place that answers 404", "r:=%PARSE XML FILE%(" + here + "gone.xml\")", "0", "GET /gone.xml HTTP/1.1"},
      {"an entity the document names on the network",
       "r:=%PARSE XML FILE%(" + Quoted(fFolder / "entity.xml") + ";1=1)", "0", ""},
      {"the same, not validating", "r:=%PARSE XML FILE%(" + Quoted(fFolder / "entity.xml") + ")", "0", ""},
      {"a DTD the document names on the network, validating",
       "r:=%PARSE XML FILE%(" + Quoted(fFolder / "referring.xml") + ";1=1)", "0", ""},
  };
  // Names a DTD that this test does not write to the folder. The document can be validated because
  // the command names another one, at the peer.
  Write(fFolder / "plain.xml", "<!DOCTYPE note SYSTEM \"note.dtd\"><note><to>Bo</to></note>");
  Write(fFolder / "referring.xml", "<!DOCTYPE note SYSTEM \"" + there + "\"><note><to>Cy</to></note>");
  Write(fFolder / "entity.xml",
        "<!DOCTYPE note [<!ELEMENT note (to)><!ELEMENT to (#PCDATA)><!ENTITY e SYSTEM \"" + there +
            "\">]><note><to>&e;</to></note>");
  for (const Case& c : kCases) {
    const size_t before = named.Requests().size();
    // Cleared before each case, so that a message found afterwards belongs to this parse and not
    // to the one before it.
    XmlLastParseProblem() = XmlParseProblem{};
    // When the parse fails the error ends the method, so the closing line runs only for a document
    // that was opened.
    const Outcome o = Lines({c.line, "done:=OK", "%CLOSE XML DOCUMENT%(r)"}, {"done"});
    if (c.ok == "1") {
      EXPECT_EQ(o.error, 0) << c.what << ": " << XmlLastParseProblem().message;
      EXPECT_EQ(o.values.at("done"), "1") << c.what;
    } else {
      EXPECT_EQ(o.error, kXmlErrorParse) << c.what;
      EXPECT_NE(XmlLastParseProblem().message, "") << c.what;
    }
    const std::vector<std::string> asked = named.Requests();
    if (c.request.empty()) {
      // The peer's list of requests grows over the whole test, so each case is judged by the
      // change: none here, exactly one below.
      EXPECT_EQ(asked.size(), before) << c.what;
    } else {
      ASSERT_EQ(asked.size(), before + 1) << c.what;
      // Only the request line is compared, as the headers follow it in the same text.
      EXPECT_EQ(asked.back().substr(0, c.request.size()), c.request) << c.what;
    }
  }
  EXPECT_TRUE(referred.Requests().empty()) << "no document made the program fetch anything";
  // The last case is the DTD on the network, so this is its message: the refusal must say why, and
  // not look like a failed connection.
  EXPECT_NE(XmlLastParseProblem().message.find("not read from the network"), std::string::npos)
      << XmlLastParseProblem().message;
}

}  // namespace

