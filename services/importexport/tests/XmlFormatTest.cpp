// The XML format: a table's records exported as a document (names made valid, values escaped, the
// encoding kept, a document type generated inside it) and read back by recognition; documents that
// try to read other files or to expand without end are refused, and values go to the columns by their
// place in the record.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "language/commands/tests/CommandFixture.h"
#include "language/commands/tests/DocumentFiles.h"
#include "services/importexport/IE_Settings.h"
#include "services/importexport/XmlIE.h"
#include "services/xml/XsltCommands.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/LanguageErrorServices.h"

namespace {

namespace fs = std::filesystem;

using document_files::Contents;
using document_files::Quoted;
using document_files::Write;

// The commands take their settings as a blob, so the tests build an IE_Settings, save its bytes to
// a file and let the command lines load that file. Table 2 is Cities, with the name in field 1 and
// the population in field 2.
class XmlFormatTest : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    SetAlertsAllowed(false);
  }

  // Export settings of the XML format for Cities, with a DTD generated inside the document.
  void WriteSettings(const fs::path& path, const std::string& encoding) {
    IE_Settings settings(kCities, false);
    settings.format = kFormatXml;
    settings.encoding = encoding;
    // The third flag asks for a document type and the fourth puts it inside the document. The test
    // of the generated DTD file uses the same flags with the fourth at 0 and gets a separate file.
    settings.xmlOptions = {0, 1, 1, 1, 0};
    settings.CreateEngine();
    // The order of the items is the order of the elements in a record, and import goes by place,
    // so the name has to come before the population.
    settings.items.push_back(std::make_unique<IE_CritField>(IE_Item{kCities, kCityName, ""}));
    settings.items.push_back(std::make_unique<IE_CritField>(IE_Item{kCities, kPopulation, ""}));
    SettingsBytes out;
    settings.Save(out);
    Write(path, std::string(out.Bytes().begin(), out.Bytes().end()));
  }

  // Imports with 0 in place of a settings blob, so the format has to be recognised from the file.
  // The table is emptied first, which makes the count that of the imported records alone. OK is
  // copied right after the import, before another command can change it. The records are then
  // sorted by population, so "first" is the smallest population and not the first record of the
  // document.
  Outcome ImportCities(const fs::path& file) {
    return RunLines({"%DEFAULT TABLE%([2])", "%SELECT WHOLE TABLE%([2])", "%REMOVE SELECTION RECORDS%([2])", "$n:=0",
                     "%IMPORT DATA%(" + Quoted(file) + ";$n)", "done:=OK", "count:=%SELECTION SIZE%([2])",
                     "%ORDER BY%([2];[2:2];>)", "%SELECTION TO FIRST%([2])", "first:=[2:1]+\"=\"+%TO TEXT%([2:2])",
                     "%SELECTION STEP FORWARD%([2])", "second:=[2:1]+\"=\"+%TO TEXT%([2:2])"},
                    {"done", "count", "first", "second"});
  }
};

TEST_F(XmlFormatTest, NamesAreMadeValid) {
  // A space is not allowed in an XML name, a digit may not begin one, and names beginning with
  // "xml" are reserved. The first is replaced by an underscore, the other two get one in front.
  const std::pair<const char*, const char*> kCases[] = {
      {"my table", "my_table"}, {"2nd value", "_2nd_value"}, {"xmlData", "_xmlData"}, {"City", "City"}};
  for (const auto& [name, made] : kCases) EXPECT_EQ(XML_IE::MakeXMLName(name), made) << name;
}

TEST_F(XmlFormatTest, AnExportReadsBackWithItsValuesAndEncoding) {
  for (const char* encoding : {"ISO-8859-1", "UTF-8", "UTF-16"}) {
    const fs::path settings = fFolder / "xml.q9si";
    const fs::path file = fFolder / "cities.xml";
    WriteSettings(settings, encoding);
    // The first name carries an ampersand and angle brackets, which must be escaped, and both
    // names carry a character outside ASCII, which must survive each encoding. Lower down, the
    // settings file is loaded into the blob that the export takes.
    Outcome o = RunLines({"%DEFAULT TABLE%([2])", "%SELECT WHOLE TABLE%([2])", "%REMOVE SELECTION RECORDS%([2])",
                          "%NEW CURRENT RECORD%([2])", "[2:1]:=\"Rh\x99ne & <Sa\x99ne>\"", "[2:2]:=42",
                          "%STORE CURRENT RECORD%([2])", "%NEW CURRENT RECORD%([2])", "[2:1]:=\"Z\x9Frich\"",
                          "[2:2]:=7", "%STORE CURRENT RECORD%([2])", "%SELECT WHOLE TABLE%([2])", "%DECLARE BLOB%(b)",
                          "%DOCUMENT TO BLOB%(" + Quoted(settings) + ";b)", "%EXPORT DATA%(" + Quoted(file) + ";b)",
                          "out:=OK"},
                         {"out"});
    // Without a successful export there is no document to look at, so the test stops here instead
    // of reading a missing or older file.
    ASSERT_EQ(o.values["out"], "1") << encoding;
    const std::string bytes = Contents(file);
    if (std::string(encoding) == "UTF-16") {
      // These two bytes are the little-endian byte order mark. The searches of the other branch
      // look for one byte per character and would find nothing in UTF-16, so for this encoding the
      // values are checked by the import below.
      EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    } else {
      EXPECT_NE(bytes.find("encoding=\"" + std::string(encoding) + "\""), std::string::npos) << bytes;
      EXPECT_NE(bytes.find("&amp; &lt;Sa"), std::string::npos) << bytes;
      // The root and the records are both named Cities, so one declaration has to allow records
      // and columns alike.
      EXPECT_NE(bytes.find("<!ELEMENT Cities (Cities*, CityName?, Population?)>"), std::string::npos) << bytes;
    }
    Outcome back = ImportCities(file);
    EXPECT_EQ(back.values["done"], "1") << encoding;
    EXPECT_EQ(back.values["count"], "2") << encoding;
    // The record stored second comes first here, because 7 sorts before 42.
    EXPECT_EQ(back.values["first"], "Z\x9Frich=7") << encoding;
    EXPECT_EQ(back.values["second"], "Rh\x99ne & <Sa\x99ne>=42") << encoding;
  }
}

TEST_F(XmlFormatTest, DocumentsFromOutsideAreReadSafely) {
  // The file holds a known text, so that its contents would show up in an imported value if the
  // entity were read.
  const fs::path secret = fFolder / "secret.txt";
  Write(secret, "top secret");
  // A document that is no well-formed XML is tried as the next formats are (its text taken as
  // delimited text): what matters is that no outside file is read and no expansion runs away.
  struct Case {
    const char* name;
    std::string document;
    const char* done;   // null: either
    const char* first;  // null: not looked at
  };
  // In the first case <b> comes before <a>, so the name becomes "9" and the population is made
  // from "Nice", which gives 0. That record sorts before Lyon with 5, hence "9=0". In the entity
  // case each level repeats the one below ten times: a is 10 characters, b 100, d 1000, and g
  // would be a million.
  const Case kCases[] = {
      {"values by place, not by name",
       "<?xml version=\"1.0\"?><c><r><b>9</b><a>Nice</a></r><r><x>Lyon</x><y>5</y></r></c>", "1", "9=0"},
      {"a value keeps only its own text", "<?xml version=\"1.0\"?><c><r><a>Ly<i>X</i>on</a><b>3</b></r></c>", "1",
       "Lyon=3"},
      {"an outside entity is not read",
       "<?xml version=\"1.0\"?><!DOCTYPE c [<!ENTITY s SYSTEM \"file://" + secret.string() +
           "\">]><c><r><a>&s;</a><b>1</b></r></c>",
       nullptr, nullptr},
      {"entities expanding without end are not expanded",
       "<?xml version=\"1.0\"?><!DOCTYPE c [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
       "<!ENTITY d \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
       "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">]>"
       "<c><r><a>&g;</a><b>1</b></r></c>",
       nullptr, nullptr},
      {"a result document's records are its ROW elements",
       "<?xml version=\"1.0\"?><FMPDSORESULT><ERRORCODE>0</ERRORCODE><DATABASE>d</DATABASE>"
       "<ROW><A>Nice</A><B>3</B></ROW><ROW><A>Lyon</A><B>5</B></ROW></FMPDSORESULT>",
       "1", "Nice=3"},
      {"a document cut short keeps the records before the cut",
       "<?xml version=\"1.0\"?><c><r><a>Nice</a><b>2</b></r><r><a>Ly", "0", "Nice=2"},
  };
  for (const Case& c : kCases) {
    const fs::path file = fFolder / "in.xml";
    Write(file, c.document);
    Outcome o = ImportCities(file);
    // A refused or damaged document shows in OK, not as an error that stops the command lines, so
    // this holds for every case.
    EXPECT_EQ(o.error, 0) << c.name;
    if (c.done) EXPECT_EQ(o.values["done"], c.done) << c.name;
    if (c.first) EXPECT_EQ(o.values["first"], c.first) << c.name;
    // The search is for the contents of the file and not its name, since a document taken as
    // delimited text may bring its own source, path included, into a cell.
    EXPECT_EQ(o.values["first"].find("top secret"), std::string::npos) << c.name;
    // The declaration of the entity itself holds ten of these letters in a row. Twenty can only
    // come from an expansion, so the source text landing in a cell does not fail the check.
    EXPECT_EQ(o.values["first"].find("aaaaaaaaaaaaaaaaaaaa"), std::string::npos) << c.name;
  }
}

TEST_F(XmlFormatTest, AStyleSheetAppliedReplacesTheDocumentWithItsResult) {
  XSLTLibraryInit();
  const fs::path settingsFile = fFolder / "xsl.q9si";
  const fs::path sheet = fFolder / "list.xsl";
  const fs::path file = fFolder / "cities.html";
  // The path Cities/Cities goes from the root to the records, which share its name. With text
  // output each record gives its name and a semicolon and no markup.
  Write(sheet, "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
               "<xsl:output method=\"text\"/><xsl:template match=\"/\"><xsl:for-each select=\"Cities/Cities\">"
               "<xsl:value-of select=\"CityName\"/>;</xsl:for-each></xsl:template></xsl:stylesheet>");
  struct Case {
    const char* name;
    std::string sheet;
    const char* ok;
    const char* contents;  // null: the document as written
  };
  const Case kCases[] = {{"applied", sheet.string(), "1", "Lyon;Nice;"},
                         {"a sheet that cannot be read", (fFolder / "missing.xsl"), "0", nullptr}};
  for (const Case& c : kCases) {
    IE_Settings settings(kCities, false);
    settings.format = kFormatXml;
    settings.encoding = "UTF-8";
    settings.xslOptions = {1, 0, 1};
    settings.xslApplyPath = c.sheet;
    settings.CreateEngine();
    settings.items.push_back(std::make_unique<IE_CritField>(IE_Item{kCities, kCityName, ""}));
    SettingsBytes out;
    settings.Save(out);
    Write(settingsFile, std::string(out.Bytes().begin(), out.Bytes().end()));
    // The selection is sorted by name before the export, which fixes the order in which the sheet
    // meets the records: "Lyon;Nice;".
    Outcome o = RunLines({"%DEFAULT TABLE%([2])", "%SELECT WHOLE TABLE%([2])", "%REMOVE SELECTION RECORDS%([2])",
                          "%NEW CURRENT RECORD%([2])", "[2:1]:=\"Lyon\"", "%STORE CURRENT RECORD%([2])",
                          "%NEW CURRENT RECORD%([2])", "[2:1]:=\"Nice\"", "%STORE CURRENT RECORD%([2])",
                          "%SELECT WHOLE TABLE%([2])", "%ORDER BY%([2];[2:1];>)", "%DECLARE BLOB%(b)",
                          "%DOCUMENT TO BLOB%(" + Quoted(settingsFile) + ";b)",
                          "%EXPORT DATA%(" + Quoted(file) + ";b)", "done:=OK"},
                         {"done"});
    EXPECT_EQ(o.values["done"], c.ok) << c.name;
    // When the sheet cannot be read, OK is 0 but the exported XML stays in the file, so there the
    // test looks for an element of the untransformed document.
    if (c.contents) EXPECT_EQ(Contents(file), c.contents) << c.name;
    else EXPECT_NE(Contents(file).find("<CityName>Lyon</CityName>"), std::string::npos) << c.name;
  }
}

// A validating import checks the document against its own declarations or the alternate DTD chosen;
// a DTD the document names elsewhere is never read.
TEST_F(XmlFormatTest, AValidatingImportChecksTheDocumentWithoutReadingOutsideFiles) {
  const fs::path settingsFile = fFolder / "valid.q9si", file = fFolder / "in.xml";
  const std::string declarations = "<!ELEMENT c (r*)><!ELEMENT r (a, b)><!ELEMENT a (#PCDATA)><!ELEMENT b (#PCDATA)>";
  const fs::path named = fFolder / "named.dtd", alternate = fFolder / "alternate.dtd";
  // Both files hold the same declarations. The outcome therefore depends only on which file is
  // read: the one named by the document leaves the import failing, while the one chosen in the
  // settings lets it pass.
  Write(named, declarations);
  Write(alternate, declarations);
  const std::string records = "<c><r><a>Lyon</a><b>5</b></r><r><a>Nice</a><b>3</b></r></c>";
  const std::string inside = "<?xml version=\"1.0\"?><!DOCTYPE c [" + declarations + "]>";
  const std::string outside = "<?xml version=\"1.0\"?><!DOCTYPE c SYSTEM \"file://" + named.string() + "\">";
  struct Case {
    const char* name;
    std::string document;
    uint8_t validation;
    std::string alternateDtd;
    const char* done;
  };
  // The second and third cases use one document, whose <z/> is neither declared nor allowed in r.
  // It fails with validation at 1 and passes at 0, so the refusal comes from validation and not
  // from the syntax.
  const Case kCases[] = {
      {"valid by its own declarations", inside + records, 1, "", "1"},
      {"an element it does not declare", inside + "<c><r><a>Lyon</a><b>5</b><z/></r></c>", 1, "", "0"},
      {"the same without validation", inside + "<c><r><a>Lyon</a><b>5</b><z/></r></c>", 0, "", "1"},
      {"a DTD named outside is not read", outside + records, 1, "", "0"},
      {"the alternate DTD is read instead", outside + records, 1, alternate.string(), "1"},
  };
  for (const Case& c : kCases) {
    Write(file, c.document);
    IE_Settings settings(kCities, false);
    settings.format = kFormatXml;
    settings.validation = c.validation;
    // The flag and the path are set together; an empty path in the case means that no alternate
    // DTD is chosen.
    settings.alternateDtd = !c.alternateDtd.empty();
    settings.alternateDtdPath = c.alternateDtd;
    settings.CreateEngine();
    SettingsBytes out;
    settings.Save(out);
    Write(settingsFile, std::string(out.Bytes().begin(), out.Bytes().end()));
    // The whole table is selected again after the import, and it was emptied before, so the count
    // covers whatever the import stored.
    Outcome o = RunLines({"%DEFAULT TABLE%([2])", "%SELECT WHOLE TABLE%([2])", "%REMOVE SELECTION RECORDS%([2])",
                          "%DECLARE BLOB%(b)", "%DOCUMENT TO BLOB%(" + Quoted(settingsFile) + ";b)",
                          "%IMPORT DATA%(" + Quoted(file) + ";b)", "done:=OK", "%SELECT WHOLE TABLE%([2])",
                          "count:=%SELECTION SIZE%([2])"},
                         {"done", "count"});
    EXPECT_EQ(o.values["done"], c.done) << c.name;
    // The expected count is taken from the document: those that contain "Nice" have two records,
    // the others one. After a refused import the count is not checked.
    if (std::string(c.done) == "1") EXPECT_EQ(o.values["count"], c.document.find("Nice") != std::string::npos ? "2" : "1") << c.name;
  }
}

// The codes a damaged document leaves for the error method: 9933 when the import validates, 9934
// when it does not; the records before the damage are kept and the command's OK is 0.
TEST_F(XmlFormatTest, ADamagedDocumentIsReportedWithItsCodeAndKeepsTheRecordsBefore) {
  // Being static, the list can be used by the lambda below without a capture. It also outlives
  // each case, so it has to be cleared before every import.
  static std::vector<int16_t> reported;
  // The services are copied before the change and installed again at the end; otherwise the
  // catching ones would stay in place for whatever runs next.
  const LanguageErrorServices kept = Installed<LanguageErrorServices>();
  LanguageErrorServices catching = kept;
  // An error method is reported as installed, so that the code is handed to setPendingError, where
  // the test collects it.
  catching.errorMethodInstalled = [] { return true; };
  catching.setPendingError = [](int16_t code) { reported.push_back(code); };
  InstallHook<LanguageErrorServices>(catching);
  const std::string head = "<?xml version=\"1.0\"?>\n";
  const std::string declared = head + "<!DOCTYPE c [<!ELEMENT c (r*)><!ELEMENT r (a, b)><!ELEMENT a (#PCDATA)>"
                                      "<!ELEMENT b (#PCDATA)>]>\n";
  struct Case {
    const char* name;
    std::string document;
    uint8_t validation;
    int16_t code;  // 0: none
    const char* done;
    const char* count;
  };
  // In each damaged document the first record is complete, so the count is 1. In the third case
  // the second record is sound too, but it follows the unknown entity and is not kept. In the
  // fourth the document is well formed and only breaks its declaration (a, b) by leaving out b,
  // which is why it needs validation and gives 9933.
  const Case kCases[] = {
      {"cut short in its second record", head + "<c>\n<r><a>Nice</a><b>2</b></r>\n<r><a>Ly", 0, 9934, "0", "1"},
      {"a tag closed by another", head + "<c>\n<r><a>Nice</a><b>2</b></r>\n<r><a>Lyon</b></r></c>", 0, 9934, "0", "1"},
      {"an unknown entity between records",
       head + "<c>\n<r><a>Nice</a><b>2</b></r>\n&nothing;<r><a>Lyon</a><b>4</b></r></c>", 0, 9934, "0", "1"},
      {"an element its declarations do not allow",
       declared + "<c><r><a>Nice</a><b>2</b></r>\n<r><a>Lyon</a></r></c>", 1, 9933, "0", "1"},
      {"sound", head + "<c>\n<r><a>Nice</a><b>2</b></r>\n<r><a>Lyon</a><b>4</b></r></c>", 0, 0, "1", "2"},
  };
  const fs::path settingsFile = fFolder / "damaged.q9si", file = fFolder / "damaged.xml";
  for (const Case& c : kCases) {
    Write(file, c.document);
    IE_Settings settings(kCities, false);
    settings.format = kFormatXml;
    settings.validation = c.validation;
    settings.CreateEngine();
    SettingsBytes out;
    settings.Save(out);
    Write(settingsFile, std::string(out.Bytes().begin(), out.Bytes().end()));
    reported.clear();
    // The count is taken from the selection the import leaves, without selecting the whole table
    // again.
    Outcome o = RunLines({"%DEFAULT TABLE%([2])", "%SELECT WHOLE TABLE%([2])", "%REMOVE SELECTION RECORDS%([2])",
                          "%DECLARE BLOB%(b)", "%DOCUMENT TO BLOB%(" + Quoted(settingsFile) + ";b)",
                          "%IMPORT DATA%(" + Quoted(file) + ";b)", "done:=OK", "count:=%SELECTION SIZE%([2])"},
                         {"done", "count"});
    EXPECT_EQ(o.values["done"], c.done) << c.name;
    EXPECT_EQ(o.values["count"], c.count) << c.name;
    // Comparing the whole list also checks that the code is reported once, not again for each
    // later problem in the document.
    if (c.code == 0) EXPECT_TRUE(reported.empty()) << c.name;
    else EXPECT_EQ(reported, std::vector<int16_t>{c.code}) << c.name;
  }
  // The checks above are EXPECT, which carry on after a failure, so a failing case still gets here
  // and the services are restored.
  InstallHook<LanguageErrorServices>(kept);
}

// A result element's text goes whole into a text field, and a document without its declaration is
// not taken as XML.
TEST_F(XmlFormatTest, ALongTextGoesWholeIntoATextFieldAndTheDeclarationIsNeeded) {
  // The length is checked after the import, so a text cut at a shorter limit would show as a
  // smaller number than 2000.
  const std::string notes(2000, 'n');
  const std::string record = "<p><r><n>Ann</n><a>3</a><s>1.5</s><b>01/02/2000</b><c></c><t>" + notes + "</t></r></p>";
  struct Case {
    const char* name;
    std::string document;
    const char* name0;
    const char* length;
  };
  const Case kCases[] = {{"declared", "<?xml version=\"1.0\"?>" + record, "Ann", "2000"},
                         {"without declaration: delimited text", record, nullptr, "0"}};
  const fs::path file = fFolder / "people.xml";
  for (const Case& c : kCases) {
    Write(file, c.document);
    Outcome o = RunLines({"%DEFAULT TABLE%([1])", "%SELECT WHOLE TABLE%([1])", "%REMOVE SELECTION RECORDS%([1])",
                          "$n:=0", "%IMPORT DATA%(" + Quoted(file) + ";$n)", "%SELECT WHOLE TABLE%([1])",
                          "%SELECTION TO FIRST%([1])", "name:=[1:1]", "length:=%LENGTH%([1:7])"},
                         {"name", "length"});
    // Taken as delimited text, the line begins with its markup, "<p>", and not with the name. It
    // holds no delimiter that would carry the notes on to field 7, so the length there is 0.
    if (c.name0) EXPECT_EQ(o.values["name"], c.name0) << c.name;
    else EXPECT_NE(o.values["name"].substr(0, 3), "Ann") << c.name;
    EXPECT_EQ(o.values["length"], c.length) << c.name;
  }
}

// With the DTD generated beside the document, the file holds the declaration, its comment and the
// declarations, and the document names it; an encoding the parser cannot write fails the export and
// leaves no document saying otherwise.
TEST_F(XmlFormatTest, TheGeneratedDTDFileAndAnEncodingThatCannotBeWritten) {
  struct Case {
    const char* name;
    const char* encoding;
    std::array<uint8_t, 5> options;
    const char* out;
  };
  const Case kCases[] = {{"DTD beside", "ISO-8859-1", {0, 1, 1, 0, 0}, "1"},
                         {"a Windows encoding", "windows-1252", {1, 1, 0, 0, 0}, "1"},
                         {"an encoding that does not exist", "no-such-encoding", {1, 1, 0, 0, 0}, "0"}};
  const fs::path settingsFile = fFolder / "dtd.q9si", file = fFolder / "beside.xml", dtd = fFolder / "beside.dtd";
  for (const Case& c : kCases) {
    // A DTD file left by an earlier run or case must not pass for the one generated now. Removing
    // a file that is not there is no error.
    fs::remove(dtd);
    IE_Settings settings(kCities, false);
    settings.format = kFormatXml;
    settings.encoding = c.encoding;
    settings.xmlOptions = c.options;
    settings.CreateEngine();
    // Only the name is exported, so the declarations expected below have no Population, and the
    // import at the end finds 0 for it.
    settings.items.push_back(std::make_unique<IE_CritField>(IE_Item{kCities, kCityName, ""}));
    SettingsBytes out;
    settings.Save(out);
    Write(settingsFile, std::string(out.Bytes().begin(), out.Bytes().end()));
    Outcome o = RunLines({"%DEFAULT TABLE%([2])", "%SELECT WHOLE TABLE%([2])", "%REMOVE SELECTION RECORDS%([2])",
                          "%NEW CURRENT RECORD%([2])", "[2:1]:=\"Z\x9Frich & co\"", "%STORE CURRENT RECORD%([2])",
                          "%SELECT WHOLE TABLE%([2])", "%DECLARE BLOB%(b)",
                          "%DOCUMENT TO BLOB%(" + Quoted(settingsFile) + ";b)", "%EXPORT DATA%(" + Quoted(file) + ";b)",
                          "out:=OK"},
                         {"out"});
    EXPECT_EQ(o.values["out"], c.out) << c.name;
    // A failed export has no document to examine, so the remaining checks are for successful cases
    // only.
    if (std::string(c.out) == "0") continue;
    const std::string bytes = Contents(file);
    EXPECT_NE(bytes.find("<!--Records exported by Q9-->"), std::string::npos) << c.name << bytes;
    // The byte \x9F of the program's text has to become \xFC, which is the same letter in both
    // ISO-8859-1 and windows-1252, so one search serves both cases.
    EXPECT_NE(bytes.find("<CityName>Z\xFCrich &amp; co</CityName>"), std::string::npos) << c.name << bytes;
    if (c.options[2]) {
      // The DTD takes the name of the document with its extension changed, and the document refers
      // to it by its full path.
      EXPECT_NE(bytes.find("<!DOCTYPE Cities SYSTEM \"" + dtd.string() + "\">"), std::string::npos) << bytes;
      const std::string declarations = Contents(dtd);
      // The file is compared whole, so the order of the declarations and the CR LF line ends are
      // fixed here as well.
      EXPECT_EQ(declarations, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                              "<!--Document type of records exported by Q9-->\r\n"
                              "<!ELEMENT CityName (#PCDATA)>\r\n<!ELEMENT Cities (Cities*, CityName?)>\r\n");
    }
    // The first document names a DTD outside itself, yet it must import without validation just as
    // the one without a document type does.
    Outcome back = ImportCities(file);
    EXPECT_EQ(back.values["first"], "Z\x9Frich & co=0") << c.name;
  }
}

}  // namespace
