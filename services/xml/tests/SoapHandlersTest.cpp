// The reader of SOAP messages on real envelopes: the versions, the called method and its
// parameters with their types, faults, multi-reference arrays, and the documents it refuses; the
// registry of published methods over a structure of its own.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "language/core/tests/MethodAssembler.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "services/xml/PublishedMethods.h"
#include "services/xml/SoapHandlers.h"
#include "services/xml/SoapValues.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

// Feeds hand-written envelopes, single values and stored bytes to the SOAP code and compares what
// comes out. The reader's cases glue one of two opening envelope tags to a body, hand the text to
// Parse and then question the object it returns. The registry's cases need more: a fixture opens a
// resource file of its own and makes it the current one, because PublishedMethods() takes no
// argument and finds the method list and the descriptions in the resources in use. Those tests
// change the resources between lookups, so the order of writing and looking up matters in them.
const std::string kEnvelope11 =
    "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">";
// Declares no SOAP-ENC prefix, so a case with arrays has to start from the 1.1 tag. The xsd prefix
// is declared in neither tag: it stands only inside attribute values, where an XML parser does not
// check it.
const std::string kEnvelope12 =
    "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";

// The text is mostly a temporary that dies with the statement calling this, while the tests
// question the result afterwards. The returned object must therefore hold its own copies of names
// and values and not point into the text.
std::unique_ptr<SOAP_Handlers> Parse(const std::string& text) {
  return ParseSoapResponse(text.data(), int32_t(text.size()));
}

TEST(SoapHandlers, ReadsTheCalledMethodAndItsTypedParameters) {
  const std::unique_ptr<SOAP_Handlers> h = Parse(
      "<?xml version=\"1.0\"?>" + kEnvelope11 + "<SOAP-ENV:Header><x>ignored</x></SOAP-ENV:Header><SOAP-ENV:Body>"
      "<m:AddUp xmlns:m=\"urn:demo\"><Q9_arg1 xsi:type=\"xsd:int\">40</Q9_arg1>"
      "<Label xsi:type=\"xsd:string\">caf\xC3\xA9 &amp; &lt;tea&gt;</Label><When xsi:type=\"xsd:dateTime\">x</When>"
      "<Blob xsi:type=\"xsd:base64Binary\">AAE=</Blob><Plain>p</Plain></m:AddUp></SOAP-ENV:Body></SOAP-ENV:Envelope>");
  ASSERT_EQ(h->ErrorState(), kSoapParseFine) << h->Messages();
  EXPECT_EQ(h->EnvelopeVersion(), 0);
  EXPECT_TRUE(h->HasElement());
  EXPECT_EQ(h->ElementName(), "addup") << "names are read in lower case";
  EXPECT_EQ(h->ElementNamespace(), "urn:demo");
  // Stops the test here on a wrong count, since the loop below reads the results 0 to 4 without
  // another check.
  ASSERT_EQ(h->ResultCount(), 5);
  struct Case {
    const char* name;
    uint8_t kind;
    std::string value;
  };
  // The two UTF-8 bytes C3 A9 come back as the single byte 8E, and the escaped ampersand and angle
  // brackets as plain characters. The blob stays in its base64 text and is not decoded here, and a
  // parameter without xsi:type gets kind 0.
  const Case cases[] = {{"q9_arg1", kLangLong, "40"},
                        {"label", kLangText, "caf\x8E & <tea>"},  // é in the program's characters
                        {"when", kLangTime, "x"},                   // dateTime contains "time" first
                        {"blob", kLangBlob, "AAE="},
                        {"plain", 0, "p"}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(h->Result(i).name, cases[i].name) << i;
    EXPECT_EQ(h->Result(i).kind, cases[i].kind) << cases[i].name;
    EXPECT_EQ(h->Result(i).value, cases[i].value) << cases[i].name;
  }
}

TEST(SoapHandlers, TellsTheVersionsAndReadsFaults) {
  const std::unique_ptr<SOAP_Handlers> v12 = Parse(kEnvelope12 + "<env:Body><Hello/></env:Body></env:Envelope>");
  EXPECT_EQ(v12->EnvelopeVersion(), 1);
  EXPECT_EQ(v12->ElementName(), "hello");
  // An element without a prefix, under an envelope that declares no default namespace, belongs to
  // none, which reads as an empty text.
  EXPECT_EQ(v12->ElementNamespace(), "");
  struct Case {
    std::string code;
    int32_t kind;
  };
  // SOAP 1.1 puts the code straight into faultcode with the envelope's prefix before it, so the
  // kind has to be found behind that prefix.
  const Case cases[] = {{"SOAP-ENV:Client", kSoapFaultKindClient},
                        {"SOAP-ENV:Server", kSoapFaultKindServer},
                        {"SOAP-ENV:MustUnderstand", kSoapFaultKindMustUnderstand}};
  for (const Case& c : cases) {
    const std::unique_ptr<SOAP_Handlers> h = Parse(kEnvelope11 + "<SOAP-ENV:Body><SOAP-ENV:Fault><faultcode>" + c.code +
                                                   "</faultcode><faultstring>went wrong</faultstring></SOAP-ENV:Fault>"
                                                   "</SOAP-ENV:Body></SOAP-ENV:Envelope>");
    EXPECT_EQ(h->FaultKind(), c.kind) << c.code;
    EXPECT_EQ(h->FaultText(), "went wrong") << c.code;
  }
  // SOAP 1.2 nests the code in Code and Value and says Receiver where 1.1 says Server. Both must
  // end in the same kind, so that callers need not look at the version.
  const std::unique_ptr<SOAP_Handlers> receiver =
      Parse(kEnvelope12 + "<env:Body><env:Fault><env:Code><env:Value>env:Receiver</env:Value></env:Code>"
                          "<env:Reason>r</env:Reason></env:Fault></env:Body></env:Envelope>");
  EXPECT_EQ(receiver->FaultKind(), kSoapFaultKindServer);
}

TEST(SoapHandlers, FillsArraysFromTheirItemsAndMultiReferences) {
  // The first array declares three items and holds four, so the fourth is dropped. The second
  // parameter is only a reference to the element with the id ref-1, which follows after the method
  // has closed; its type and items can be filled in only once that later element has been read.
  const std::unique_ptr<SOAP_Handlers> h = Parse(
      kEnvelope11 + "<SOAP-ENV:Body><m:R xmlns:m=\"urn:x\"><list SOAP-ENC:arrayType=\"xsd:int[3]\">"
      "<item>1</item><item>2</item><item>3</item><item>ignored</item></list><far href=\"#ref-1\"/></m:R>"
      "<SOAP-ENC:Array id=\"ref-1\" SOAP-ENC:arrayType=\"xsd:string[2]\"><item>a</item><item>b</item></SOAP-ENC:Array>"
      "</SOAP-ENV:Body></SOAP-ENV:Envelope>");
  ASSERT_EQ(h->ErrorState(), kSoapParseFine) << h->Messages();
  // The array beside the method is no result of its own: it counts only through the parameter that
  // refers to it.
  ASSERT_EQ(h->ResultCount(), 2);
  EXPECT_TRUE(h->Result(0).isArray);
  EXPECT_EQ(h->Result(0).kind, kLangLongArray);
  EXPECT_EQ(h->Result(0).elements, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_TRUE(h->Result(1).isArray);
  EXPECT_EQ(h->Result(1).kind, kLangTextArray);
  EXPECT_EQ(h->Result(1).elements, (std::vector<std::string>{"a", "b"}));
}

TEST(SoapHandlers, RefusesWhatItCannotOrMustNotRead) {
  struct Case {
    const char* what;
    std::string text;
    int32_t state;
    const char* message;
  };
  // Each case pairs a text with the state and a part of the message it must give. Both document
  // type cases expect the refusal of the declaration itself, not a failure to expand or fetch the
  // entity. The pair of arrays with 90 declared items and none present shows that a declared size
  // far below 999999999 is refused too when the message does not back it; trusting the number
  // would reserve room for items that never come.
  const Case cases[] = {
      {"not well-formed", kEnvelope11 + "<SOAP-ENV:Body><a></b>", kSoapParseError, "error at line 1, column"},
      {"an internal entity", "<!DOCTYPE x [<!ENTITY e \"boom\">]>" + kEnvelope11 + "<SOAP-ENV:Body><a>&e;</a></SOAP-ENV:Body></SOAP-ENV:Envelope>",
       kSoapParseError, "Document type declarations are not accepted."},
      {"an outside entity", "<!DOCTYPE x SYSTEM \"http://127.0.0.1:1/x.dtd\">" + kEnvelope11 + "</SOAP-ENV:Envelope>",
       kSoapParseError, "Document type declarations are not accepted."},
      {"a structure", kEnvelope11 + "<SOAP-ENV:Body><m><p><q>1</q></p></m></SOAP-ENV:Body></SOAP-ENV:Envelope>",
       kSoapParseUnsupported, "Complex types are not parsed in this version."},
      {"an array too large", kEnvelope11 + "<SOAP-ENV:Body><m><p SOAP-ENC:arrayType=\"xsd:int[999999999]\"/></m></SOAP-ENV:Body></SOAP-ENV:Envelope>",
       kSoapParseError, "Array too large."},
      {"arrays that claim more items than the message holds",
       kEnvelope11 + "<SOAP-ENV:Body><m><p SOAP-ENC:arrayType=\"xsd:int[90]\"/><q SOAP-ENC:arrayType=\"xsd:int[90]\"/>"
                     "</m></SOAP-ENV:Body></SOAP-ENV:Envelope>",
       kSoapParseError, "Array too large."},
      {"nothing at all", "", kSoapParseError, "error at line"},
  };
  for (const Case& c : cases) {
    // A refused text still gives an object, and the state and the messages are read from it, so
    // callers must look at ErrorState() before using results.
    const std::unique_ptr<SOAP_Handlers> h = Parse(c.text);
    EXPECT_EQ(h->ErrorState(), c.state) << c.what << ": " << h->Messages();
    EXPECT_NE(h->Messages().find(c.message), std::string::npos) << c.what << ": " << h->Messages();
    // The entity's replacement text must not slip into the messages either; the other cases pass
    // this line trivially.
    EXPECT_EQ(h->Messages().find("boom"), std::string::npos) << c.what;
  }
}

TEST(SoapHandlers, KeepsTheFirstHundredResults) {
  // Makes the parameters p0 to p100, each holding its own number. The value at index 99 is then
  // "99" exactly when the first hundred were kept in order, and p100 is the one that is dropped
  // and raises the overflow mark.
  std::string params;
  for (int i = 0; i < 101; ++i) params += "<p" + std::to_string(i) + ">" + std::to_string(i) + "</p" + std::to_string(i) + ">";
  const std::unique_ptr<SOAP_Handlers> h =
      Parse(kEnvelope11 + "<SOAP-ENV:Body><m>" + params + "</m></SOAP-ENV:Body></SOAP-ENV:Envelope>");
  EXPECT_TRUE(h->Overflow());
  EXPECT_EQ(h->ResultCount(), 100);
  EXPECT_EQ(h->Result(99).value, "99");
}

TEST(SoapValues, WritesAndReadsTheTextsOfValues) {
  LangValue date;
  date.tag = kLangDate;
  // The order is day, month, year, the reverse of the written form; month and day are padded to
  // two digits there.
  date.date = {4, 3, 2004};
  EXPECT_EQ(SoapValueToText(date), "2004-03-04");
  LangValue yes;
  yes.tag = kLangBoolean;
  yes.boolean = 1;
  EXPECT_EQ(SoapValueToText(yes), "1");
  // A fixed string (an alphanumeric field's value) gives its characters, not its capacity word's.
  LangValue fixed;
  fixed.tag = kLangFixedString;
  // The first byte of the string is its length and the characters follow without a terminator. The
  // length 5 decides what is written, not the capacity 20.
  fixed.fixed.capacity = 20;
  fixed.fixed.string[0] = 5;
  std::memcpy(fixed.fixed.string + 1, "Paris", 5);
  EXPECT_EQ(SoapValueToText(fixed), "Paris");
  struct Case {
    const char* text;
    bool value;
  };
  // Zero and the word false, in either case, read as false. Everything else in the table reads as
  // true, even an empty text and "no".
  for (const Case& c : {Case{"0", false}, Case{"false", false}, Case{"FALSE", false}, Case{"", true}, Case{"no", true}}) {
    LangValue b;
    b.tag = kLangBoolean;
    TextToSoapValue(c.text, b);
    EXPECT_EQ(bool(b.boolean), c.value) << '"' << c.text << '"';
  }
  LangValue parsed;
  // The tag is set before the call because the text alone does not say which type is wanted. From
  // the full date and time below just the part before the T ends up in the date.
  parsed.tag = kLangDate;
  TextToSoapValue("2004-03-04T10:00:00", parsed);
  EXPECT_EQ(parsed.date.year, 2004);
  EXPECT_EQ(parsed.date.month, 3);
  EXPECT_EQ(parsed.date.day, 4);
  // The length is given because the first byte is zero and would otherwise end the string. The
  // bits of 00 01 FF fall into the groups 0, 0, 7 and 63, which are A, A, H and the slash; three
  // bytes need no padding.
  EXPECT_EQ(Base64Encode(std::string("\x00\x01\xFF", 3)), "AAH/");
  EXPECT_EQ(XsdTypeName(kLangLong, 0), "int");
  // The second argument changes the answer for the same kind: a picture is a string with 0 and has
  // no type name with 1.
  EXPECT_EQ(XsdTypeName(kLangPicture, 0), "string");
  EXPECT_EQ(XsdTypeName(kLangPicture, 1), "");
  EXPECT_EQ(XsdTypeName(kLangBlob, 2), "string");
  EXPECT_EQ(KindFromXsdType("xsd:unsignedInt", false), kLangLong);
  // An xsd:long has 64 bits and is read as text, while unsignedInt above becomes a long integer.
  EXPECT_EQ(KindFromXsdType("xsd:long", false), kLangText);
}

TEST(PublishedMethods, ReadsAndWritesStoredArgumentDescriptions) {
  // Four zero-ended fields make an argument: IN or OUT, the name, the variable, and the type as a
  // decimal number. In "\0009" the escape takes three digits, so it is a zero byte followed by the
  // character 9. The word junk stands where a direction is expected and is passed over, which
  // leaves three arguments.
  const char stored[] = "IN\0Q9_arg1\0$1\0009\0OUT\0Q9_arg0\0$0\0002\0junk\0IN\0total\0vTotal\0001\0";
  ProcInfoCell cell(12, "AddUp");
  cell.ParseArguments(reinterpret_cast<const uint8_t*>(stored), int32_t(sizeof stored));
  ASSERT_EQ(cell.Count(), 3);
  EXPECT_EQ(cell.Argument(0).number, 1);
  EXPECT_EQ(cell.Argument(0).type, kLangLong);
  EXPECT_TRUE(cell.Argument(0).IsPositionalInput());
  EXPECT_EQ(cell.Argument(1).direction, 1);
  EXPECT_EQ(cell.Argument(1).number, 0);
  EXPECT_EQ(cell.Argument(2).number, -1) << "a named variable is no positional parameter";
  EXPECT_EQ(cell.Argument(2).GetArgumentVariable(), "vTotal");
  // The name is found without regard to case, and the address is compared, so the lookup must give
  // the cell's own argument and not a copy.
  EXPECT_EQ(cell.FindInputByName("TOTAL"), &cell.Argument(2));
  EXPECT_EQ(cell.FindInputByName("Q9_arg0"), nullptr) << "an output is no input";
  // The named variable has the number -1 and $0 is an output, so $1 is the highest.
  EXPECT_EQ(cell.HighestInputNumber(), 1);
  // The written bytes are compared with a second writing and not with the stored text, because the
  // junk field is lost on reading.
  const std::vector<uint8_t> again = cell.SerializeArguments();
  ProcInfoCell copy(12, "AddUp");
  copy.ParseArguments(again.data(), int32_t(again.size()));
  ASSERT_EQ(copy.Count(), 3);
  EXPECT_EQ(copy.SerializeArguments(), again);
  // A description cut anywhere keeps what it read so far.
  for (size_t cut = 0; cut < sizeof stored; ++cut) {
    ProcInfoCell part(1, "x");
    part.ParseArguments(reinterpret_cast<const uint8_t*>(stored), int32_t(cut));
    // Cuts fall between fields and in the middle of them, from no bytes at all up to all but the
    // last. Just the upper bound is checked, as the count depends on the cut.
    EXPECT_LE(part.Count(), 3) << cut;
  }
  // The names carry their length in the first byte. The literals are split after it because A, d
  // and 2 are hexadecimal digits and would be taken into the escape. Refused are a space within
  // the name, a digit at its start and a length of zero.
  EXPECT_TRUE(IsValidXmlTagName(reinterpret_cast<const unsigned char*>("\x05" "AddUp")));
  EXPECT_FALSE(IsValidXmlTagName(reinterpret_cast<const unsigned char*>("\x06" "Add Up")));
  EXPECT_FALSE(IsValidXmlTagName(reinterpret_cast<const unsigned char*>("\x04" "2Add")));
  EXPECT_FALSE(IsValidXmlTagName(reinterpret_cast<const unsigned char*>("\x00")));
}

// Stored comments: the styled record, the older plain form, and what is empty or damaged.
TEST(PublishedMethods, ReadsTheTextOfStoredComments) {
  // Appends the four bytes of each number in the machine's own order, so a record is built the way
  // the reader finds it in memory.
  const auto longs = [](std::initializer_list<int32_t> values) {
    std::string out;
    for (int32_t v : values) out.append(reinterpret_cast<const char*>(&v), 4);
    return out;
  };
  const std::string styles = longs({0}).substr(0, 2);
  struct Case {
    const char* what;
    std::string bytes;
    const char* text;
  };
  // The styled record is a mark, a number, the size of the styles, the styles, the text's length
  // and the text: 2 style bytes, then 5, then "Adds" with its carriage return. The plain one has a
  // number, the length 3 and "Sum". The damaged ones declare 50 characters with 4 present, 4000
  // style bytes with 4 bytes left, or a length of -3; each gives an empty text.
  const Case kCases[] = {
      {"styled", longs({int32_t(TbFourCC("HECO")), 128, 2}) + styles + longs({5}) + "Adds\r" + longs({0, 0, 0, 0}), "Adds\r"},
      {"plain", longs({1, 3}) + "Sum", "Sum"},
      {"empty", longs({0, 0}), ""},
      {"a text past the end", longs({int32_t(TbFourCC("HECO")), 128, 2}) + styles + longs({50}) + "Adds", ""},
      {"styles past the end", longs({int32_t(TbFourCC("HECO")), 128, 4000}) + "Adds", ""},
      {"a negative length", longs({1, -3}) + "Sum", ""},
      {"too short", "HE", ""},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(CommentText(reinterpret_cast<const uint8_t*>(c.bytes.data()), int32_t(c.bytes.size())), c.text) << c.what;
}

}  // namespace

namespace {

// A structure of its own: the method list with one method offered as a web service, and its
// stored description, changed while the registry lives.
class PublishedMethodsOfAStructure : public ::testing::Test {
 protected:
  // The file must be made current before the list is written, so that the new resource goes into
  // it. When an ASSERT fails here, the test's body is skipped but TearDown still runs.
  void SetUp() override {
    InitPseudoResources();
    TbFileSpec spec{};
    TbPathToFileSpec((folder.Path() + "/Services.Q9B").c_str(), &spec);
    file = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), TbFourCC("BAS5"));
    ASSERT_NE(file, 0);
    UsePseudoResFile(file);
    // An entry takes 44 bytes: the name with its length byte at 0, the method's number at 32 and
    // the flags at 34. The number 12 ties the entry to the description that Describe stores.
    std::vector<uint8_t> list(44, 0);
    const char name[] = "AddUp";
    list[0] = uint8_t(sizeof name - 1);
    std::memcpy(&list[1], name, sizeof name - 1);
    const int16_t number = 12;
    std::memcpy(&list[32], &number, 2);
    list[34] = kMethodOfferedAsWebService | kMethodPublishedInWsdl;
    ASSERT_TRUE(WriteNewPseudoResource(list.data(), int32_t(list.size()), TbFourCC("TPQ9"), 0, 0));
  }
  void TearDown() override {
    // The file is still 0 when creating it failed, and then there is nothing to close.
    if (file != 0) ClosePseudoResFile(file, false);
  }
  // Removes the old description first, so that one resource with the number 12 exists after the
  // call; the first call in a test has nothing to remove. A failed ASSERT leaves only this helper,
  // not the test that calls it.
  void Describe(const std::vector<uint8_t>& bytes) {
    RemovePseudoResourceByID(kArgumentDescriptionType, 12, true);
    ASSERT_TRUE(WriteNewPseudoResource(bytes.data(), int32_t(bytes.size()), kArgumentDescriptionType, 12, 0));
  }
  TempFolder folder;
  int16_t file = 0;
};

// A method offered after the registry was built, without a stored description: its code's
// declarations give its arguments, which are stored for the next builds.
TEST_F(PublishedMethodsOfAStructure, DerivesTheArgumentsOfANewlyOfferedMethodFromItsCode) {
  const char one[] = "IN\0Q9_arg1\0$1\0009\0";
  Describe(std::vector<uint8_t>(one, one + sizeof one));
  // This lookup builds the registry while AddUp is the only method, so that Where below is really
  // new to it.
  ASSERT_NE(PublishedMethods()->FindOfferedByName("AddUp"), nullptr);
  // The two commands on $1 and $0 declare an input and the result. For the two variables the
  // second value is the type and the third the direction: 2 makes vCity an output, 1 makes vCount
  // an input. vCity has a name of its own, vCount goes by its variable's name, and the assignment
  // to vOther declares nothing.
  const std::vector<uint8_t> code = AssembleMethod({"#283($1)", "#284($0)", "#782(vCity;2;2;\"city\")",
                                                    "#782(vCount;9;1)", "vOther:=3"});
  ASSERT_TRUE(WriteNewPseudoResource(code.data(), int32_t(code.size()), TbFourCC("CCQ9"), 13, 0));
  // Room for two entries of 44 bytes. The method's code is already stored under 13 by now, so it
  // can be found as soon as the new list is read.
  std::vector<uint8_t> list(88, 0);
  const auto entry = [&list](size_t at, const char* name, int16_t number) {
    list[at] = uint8_t(std::strlen(name));
    std::memcpy(&list[at + 1], name, std::strlen(name));
    std::memcpy(&list[at + 32], &number, 2);
    list[at + 34] = kMethodOfferedAsWebService | kMethodPublishedInWsdl;
  };
  entry(0, "AddUp", 12);
  entry(44, "Where", 13);
  RemovePseudoResourceByID(TbFourCC("TPQ9"), 0, true);
  ASSERT_TRUE(WriteNewPseudoResource(list.data(), int32_t(list.size()), TbFourCC("TPQ9"), 0, 0));

  ProcInfoCell* cell = PublishedMethods()->FindOfferedByName("Where");
  ASSERT_NE(cell, nullptr);
  struct Expected {
    int16_t number;
    int32_t direction;
    uint8_t type;
    const char* name;
    const char* variable;
  };
  const Expected kExpected[] = {{1, 0, kLangLong, "Q9_arg1", "$1"},
                                {0, 1, kLangText, "Q9_arg0", "$0"},
                                {-1, 1, kLangText, "city", "vCity"},
                                {-1, 0, kLangLong, "vCount", "vCount"}};
  ASSERT_EQ(cell->Count(), int32_t(std::size(kExpected)));
  for (int32_t i = 0; i < cell->Count(); ++i) {
    ProcInfoArgument& a = cell->Argument(i);
    const Expected& e = kExpected[i];
    EXPECT_EQ(a.number, e.number) << i;
    EXPECT_EQ(a.direction, e.direction) << i;
    EXPECT_EQ(a.type, e.type) << i;
    EXPECT_EQ(a.GetArgumentName(), e.name) << i;
    EXPECT_EQ(a.GetArgumentVariable(), e.variable) << i;
  }
  TbHandle stored = GetPseudoResource(kArgumentDescriptionType, 13, true);
  ASSERT_NE(stored, nullptr) << "the derived description is stored";
  ProcInfoCell again(13, "Where");
  // Reads the stored bytes into a fresh cell: writing that cell must give the same bytes as the
  // derived one, so the next build sees the same four arguments.
  again.ParseArguments(reinterpret_cast<const uint8_t*>(*stored), TbGetHandleSize(stored));
  EXPECT_EQ(again.SerializeArguments(), cell->SerializeArguments());
}

TEST_F(PublishedMethodsOfAStructure, ReadsTheDescriptionsAgainWhenOneChanges) {
  const char one[] = "IN\0Q9_arg1\0$1\0009\0";
  Describe(std::vector<uint8_t>(one, one + sizeof one));
  ProcInfoCell* cell = PublishedMethods()->FindOfferedByName("addup");
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->Count(), 1);
  const char two[] = "IN\0Q9_arg1\0$1\0009\0OUT\0Q9_arg0\0$0\0009\0";
  Describe(std::vector<uint8_t>(two, two + sizeof two));
  // Looks the cell up again instead of keeping the pointer from before the change, since the
  // descriptions are read anew. The second one adds the OUT argument, so the count goes from 1 to
  // 2.
  cell = PublishedMethods()->FindOfferedByName("AddUp");
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->Count(), 2) << "the changed description is read";
  // A name that merely begins with an offered one does not match.
  EXPECT_EQ(PublishedMethods()->FindOfferedByName("AddUpAndMore"), nullptr);
  // The name field has 32 bytes including the length byte, so 31 characters are the most a listed
  // name can have.
  EXPECT_EQ(PublishedMethods()->FindOfferedByName(std::string(32, 'a')), nullptr) << "a name of 32 characters";
}

}  // namespace
