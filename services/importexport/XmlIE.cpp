#include "services/importexport/XmlIE.h"

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLString.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbTextConversion.h"
#include "services/importexport/DataFileStream.h"
#include "services/importexport/IE_Field.h"
#include "services/importexport/IE_Settings.h"
#include "services/importexport/ImportExportAlerts.h"
#include "services/importexport/TextIE.h"
#include "services/xml/XsltCommands.h"

using namespace xercesc;

namespace {

constexpr unsigned kMostEntityExpansions = 10000;
constexpr int kMostDepth = 256;

std::string Utf8Of(const XMLCh* text, XMLSize_t length) {
  if (!text || length == 0) return {};
  TranscodeToStr utf8(text, length, "UTF-8");
  return std::string(reinterpret_cast<const char*>(utf8.str()), utf8.length());
}

// Code points of UTF-8 text; a malformed byte stands for itself.
template <typename Each>
void ForEachCodePoint(const std::string& utf8, Each each) {
  for (size_t i = 0; i < utf8.size();) {
    const uint8_t c = uint8_t(utf8[i]);
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = i + size_t(extra) < utf8.size() + (extra == 0 ? 1 : 0) && (extra == 0 || c >= 0xC0);
    for (int k = 1; ok && k <= extra; ++k) {
      const uint8_t next = uint8_t(utf8[i + size_t(k)]);
      ok = (next & 0xC0) == 0x80;
      cp = cp << 6 | (next & 0x3F);
    }
    if (!ok) {
      each(uint32_t(c));
      ++i;
      continue;
    }
    each(cp);
    i += size_t(extra) + 1;
  }
}

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(uint8_t(c)));
  return s;
}

}  // namespace

// The document read part by part: the elements at depth 2 are records, those at depth 3 their
// values; deeper elements and their text are passed over.
struct XML_IE::Reader : public HandlerBase {
  Reader(const std::string& path, bool validate, const std::string& alternateDtd)
      : fPath(path), fValidating(validate), fAlternateDtd(alternateDtd) {
    XMLPlatformUtils::Initialize();
    fParser = std::make_unique<SAXParser>();
    fParser->setValidationScheme(validate ? SAXParser::Val_Always : SAXParser::Val_Never);
    // A validating parser loads the document's DTD whatever it is told: the resolver gives it the
    // alternate file chosen, or nothing, so that no outside entity is ever fetched.
    if (validate) fParser->setEntityResolver(this);
    fParser->setDoNamespaces(false);
    fParser->setLoadExternalDTD(false);
    fParser->setDisableDefaultEntityResolution(true);
    fSecurity.setEntityExpansionLimit(kMostEntityExpansions);
    fParser->setSecurityManager(&fSecurity);
    fParser->setDocumentHandler(this);
    fParser->setErrorHandler(this);
  }
  ~Reader() override {
    // The library's objects go before the library ends.
    fParser.reset();
    fSource.reset();
    XMLPlatformUtils::Terminate();
  }

  void startElement(const XMLCh* const name, AttributeList&) override {
    // Nothing is thrown through the parser, which may be handling an exception of its own: a document
    // too deep is recorded, and the scan stops at the end of this step.
    if (++fDepth > kMostDepth && fProblem.empty()) fProblem = "elements are nested more than " + std::to_string(kMostDepth) + " deep";
    if (fDepth == 3) {
      fText.clear();
      fName = Utf8Of(name, XMLString::stringLen(name));
    }
  }
  void endElement(const XMLCh* const) override {
    if (fDepth == 3) {
      fNames.push_back(fName);
      fValues.push_back(fText);
    }
    if (fDepth == 2) fRecordComplete = true;
    --fDepth;
  }
  void characters(const XMLCh* const text, const XMLSize_t length) override {
    if (fDepth == 3) fText += Utf8Of(text, length);
  }
  InputSource* resolveEntity(const XMLCh* const, const XMLCh* const) override {
    if (!fAlternateDtd.empty()) {
      const std::u16string path = TbUtf8ToUtf16(fAlternateDtd);
      return new LocalFileInputSource(reinterpret_cast<const XMLCh*>(path.c_str()));
    }
    static const XMLByte kNothing[] = {0};
    return new MemBufInputSource(kNothing, 0, "none");
  }
  void error(const SAXParseException& e) override { Problem(e); }
  void fatalError(const SAXParseException& e) override { Problem(e); }

  void Problem(const SAXParseException& e) {
    if (!fProblem.empty()) return;
    const std::string message = Utf8Of(e.getMessage(), XMLString::stringLen(e.getMessage()));
    fProblem = "line " + std::to_string(e.getLineNumber()) + ": " + message;
  }

  // Steps until a record is complete; false at the end of the document or after a problem.
  bool NextRecord() {
    fNames.clear();
    fValues.clear();
    fRecordComplete = false;
    // A scan that ended (its document read, or stopped by a problem) is never stepped again.
    if (fEnded) return false;
    try {
      if (!fStarted) {
        fStarted = true;
        fDepth = 0;
        const std::u16string path = TbUtf8ToUtf16(fPath);
        fSource = std::make_unique<LocalFileInputSource>(reinterpret_cast<const XMLCh*>(path.c_str()));
        if (!fParser->parseFirst(*fSource, fToken) || !fProblem.empty()) {
          fEnded = true;
          return false;
        }
      }
      while (!fRecordComplete)
        if (!fParser->parseNext(fToken) || !fProblem.empty()) {
          fEnded = true;
          return fRecordComplete && fProblem.empty();
        }
      return true;
    } catch (const SAXParseException& e) {
      fEnded = true;
      Problem(e);
    } catch (const XMLException& e) {
      fEnded = true;
      fProblem = Utf8Of(e.getMessage(), XMLString::stringLen(e.getMessage()));
    } catch (...) {
      fEnded = true;
      if (fProblem.empty()) fProblem = "the document could not be read";
    }
    return false;
  }

  void Reset() {
    try {
      if (fStarted && !fEnded) fParser->parseReset(fToken);
    } catch (...) {
      // A scan that failed has nothing left to reset.
    }
    fStarted = false;
    fEnded = false;
    fProblem.clear();
  }

  std::string fPath;
  bool fValidating;
  std::string fAlternateDtd;  // UTF-8, empty for none
  std::unique_ptr<SAXParser> fParser;
  std::unique_ptr<LocalFileInputSource> fSource;
  SecurityManager fSecurity;
  XMLPScanToken fToken;
  bool fStarted = false;
  bool fEnded = false;
  bool fRecordComplete = false;
  int fDepth = 0;
  std::string fText, fName;
  std::vector<std::string> fNames, fValues;  // of the record just read, in order
  std::string fProblem;
};

XML_IE::XML_IE(IE_Settings& owner) : IE(owner) {}

XML_IE::~XML_IE() = default;

std::string XML_IE::MakeXMLName(const std::string& name) {
  std::string made = name;
  if (made.empty() || !(made[0] == '_' || std::isalpha(uint8_t(std::toupper(uint8_t(made[0])))))) made.insert(0, "_");
  if (Lower(made).compare(0, 3, "xml") == 0) made.insert(0, "_");
  std::replace(made.begin(), made.end(), ' ', '_');
  return made;
}

bool XML_IE::Encode(const std::string& mac, bool escape, std::string* out) const {
  const std::string encoding = Lower(settings.encoding);
  const bool utf8 = encoding == "utf-8", utf16 = encoding == "utf-16", latin1 = encoding == "iso-8859-1",
             ascii = encoding == "us-ascii";
  if (!utf8 && !utf16 && !latin1 && !ascii) return false;
  std::string text;
  ForEachCodePoint(TbMacRomanToUtf8(mac), [&](uint32_t cp) {
    const char* entity = !escape ? nullptr
                         : cp == '&'  ? "&amp;"
                         : cp == '<'  ? "&lt;"
                         : cp == '>'  ? "&gt;"
                         : cp == '"'  ? "&quot;"
                         : cp == '\'' ? "&apos;"
                                      : nullptr;
    const bool fits = utf8 || utf16 || (latin1 && cp < 0x100) || (ascii && cp < 0x80);
    std::string piece = entity ? std::string(entity) : !fits ? "&#" + std::to_string(cp) + ";" : std::string();
    if (piece.empty()) {
      if (utf16) {
        const auto unit = [&](uint32_t u) { text.push_back(char(u & 0xFF)), text.push_back(char(u >> 8)); };
        if (cp >= 0x10000) {
          unit(0xD800 + ((cp - 0x10000) >> 10));
          unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
          unit(cp);
        }
        return;
      }
      if (utf8) {
        std::string one;
        if (cp < 0x80) one = char(cp);
        else if (cp < 0x800) one = {char(0xC0 | cp >> 6), char(0x80 | (cp & 0x3F))};
        else if (cp < 0x10000) one = {char(0xE0 | cp >> 12), char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F))};
        else one = {char(0xF0 | cp >> 18), char(0x80 | ((cp >> 12) & 0x3F)), char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F))};
        text += one;
        return;
      }
      text.push_back(char(cp));
      return;
    }
    for (char c : piece) {
      text.push_back(c);
      if (utf16) text.push_back('\0');
    }
  });
  *out = std::move(text);
  return true;
}

void XML_IE::Put(const std::string& mac, bool escape) {
  std::string bytes;
  if (Encode(mac, escape, &bytes) && output) output->Write(bytes);
}

void XML_IE::PutLine(const std::string& mac) {
  Put(mac, false);
  Put(settings.platform == 2 ? "\r\n" : "\r", false);
}

std::string XML_IE::TableName() const {
  unsigned char name[256] = {0};
  StructureTableName(settings.table, name);
  const std::string text(reinterpret_cast<const char*>(name + 1), name[0]);
  return settings.xmlOptions[1] ? MakeXMLName(text) : text;
}

std::string XML_IE::ItemName(size_t i) const {
  const std::string title = settings.items[i]->GetTitle(false, false);
  return settings.xmlOptions[1] ? MakeXMLName(title) : title;
}

bool XML_IE::WriteHeader() {
  std::string probe;
  if (!Encode("", false, &probe)) {
    fFault = "The encoding \"" + settings.encoding + "\" cannot be written";
    return false;
  }
  if (Lower(settings.encoding) == "utf-16" && output) output->Write("\xFF\xFE", 2);
  PutLine("<?xml version=\"1.0\" encoding=\"" + settings.encoding + "\"?>");
  const std::string table = TableName();
  // The XML options: no DTD, replace spaces, generate, inside, refer to an external one.
  const bool generate = settings.xmlOptions[2] != 0, inside = settings.xmlOptions[3] != 0;
  std::string declarations;
  std::string content = table + "*";
  for (size_t i = 0; i < settings.items.size(); ++i) {
    declarations += "<!ELEMENT " + ItemName(i) + " (#PCDATA)>\n";
    content += ", " + ItemName(i) + "?";
  }
  declarations += "<!ELEMENT " + table + " (" + content + ")>\n";
  if (generate && inside) {
    PutLine("<!DOCTYPE " + table + " [");
    std::string line;
    for (char c : declarations) {
      if (c == '\n') PutLine(line), line.clear();
      else line += c;
    }
    PutLine("]>");
  } else if (generate) {
    // The DTD beside the document, written whole before it is named.
    std::filesystem::path dtd(settings.dataFilePath);
    dtd.replace_extension(".dtd");
    DataFileStream file;
    std::string identifier;
    if (file.CreateForWriting(dtd.string()) == 0) {
      std::string bytes;
      Encode("<?xml version=\"1.0\" encoding=\"" + settings.encoding + "\"?>\n" + declarations, false, &bytes);
      file.Write(bytes);
      if (file.Close() == 0) identifier = TbUtf8ToMacRomanApproximately(dtd.string());
    }
    PutLine("<!DOCTYPE " + table + " SYSTEM \"" + identifier + "\">");
  } else if (settings.xmlOptions[4] && !settings.externalDtdPath.empty()) {
    Put("<!DOCTYPE " + table + " SYSTEM \"" + settings.externalDtdPath + "\">", false);
  }
  if (settings.xslOptions[0] && settings.xslOptions[1])
    PutLine("<?xml-stylesheet type=\"text/xsl\" href=\"" + settings.xslInsertPath + "\"?>");
  PutLine("<" + table + ">");
  return true;
}

bool XML_IE::WriteRecord(int32_t element) {
  const std::string table = TableName();
  PutLine("\t<" + table + ">");
  for (size_t i = 0; i < settings.items.size(); ++i) {
    const std::string name = ItemName(i);
    Put("\t\t<" + name + ">", false);
    Put(settings.items[i]->ElementText(element, false), true);
    PutLine("</" + name + ">");
  }
  PutLine("\t</" + table + ">");
  return true;
}

bool XML_IE::WriteTrailer() {
  PutLine("</" + TableName() + ">");
  return true;
}

bool XML_IE::FinishFile() {
  // The style-sheet options: refer to one, insert an instruction (else apply it), apply it.
  if (!settings.xslOptions[0] || settings.xslOptions[1] || !settings.xslOptions[2]) return true;
  const std::string sheet = TbMacRomanToUtf8(settings.xslApplyPath);
  auto read = [](const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    *bytes = all.str();
    return bool(in) || in.eof();
  };
  std::string document, xsl, result;
  XSLTCommands transformer;
  if (!read(settings.dataFilePath, &document) || !read(sheet, &xsl) || xsl.empty()) {
    fFault = "The style sheet \"" + sheet + "\" could not be read";
  } else if (transformer.XSLTTransformMemory(document, xsl, &result) != 0) {
    fFault = "The style sheet \"" + sheet + "\" could not be applied: " + transformer.message;
  } else {
    // The result replaces the document whole or not at all.
    const std::string passing = settings.dataFilePath + ".transforming";
    DataFileStream out;
    if (out.CreateForWriting(passing) == 0) {
      out.Write(result);
      if (out.Close() == 0 && std::rename(passing.c_str(), settings.dataFilePath.c_str()) == 0) return true;
    }
    std::remove(passing.c_str());
    fFault = "The transformed document could not be written";
  }
  ShowImportExportText(fFault + ".");
  return false;
}

int16_t XML_IE::Restart() {
  // The settings may change after the first read (a settings file loaded): the reader follows them.
  const bool validate = settings.validation != 0;
  const std::string alternate = validate && settings.alternateDtd ? settings.alternateDtdPath : std::string();
  if (!fReader || fReader->fValidating != validate || fReader->fAlternateDtd != alternate)
    fReader = std::make_unique<Reader>(settings.dataFilePath, validate, alternate);
  fReader->Reset();
  currentRecord = 0;
  return 0;
}

int16_t XML_IE::Recognise() {
  // An XML document begins with its declaration or its first element, after a byte-order mark.
  if (!input) return -1;
  input->Seek(0);
  int c = input->ReadByte();
  bool wide = false;
  if (c == 0xEF && input->ReadByte() == 0xBB && input->ReadByte() == 0xBF) {
    c = input->ReadByte();
  } else if (c == 0xFF || c == 0xFE) {
    // A mark of UTF-16 in either order: the parser reads the rest.
    wide = input->ReadByte() == (c == 0xFF ? 0xFE : 0xFF);
  }
  while (c == ' ' || c == '\t' || c == '\r' || c == '\n') c = input->ReadByte();
  input->Seek(0);
  if (c != '<' && !wide) return -1;
  // Whether it is XML at all: a document that is but does not validate fails its import instead.
  Reader reader(settings.dataFilePath, false, std::string());
  const bool one = reader.NextRecord();
  return one && reader.fProblem.empty() ? 0 : -1;
}

int16_t XML_IE::AnalyseFile() {
  ForgetBlock();
  settings.columns.clear();
  recordCount = 0;
  fFault.clear();
  Restart();
  if (!fReader->NextRecord()) {
    fFault = fReader->fProblem;
    return fFault.empty() ? kEndOfData : -1;
  }
  for (size_t i = 0; i < fReader->fNames.size(); ++i) {
    const std::string& text = fReader->fValues[i];
    const std::string mac = TbUtf8ToMacRomanApproximately(text);
    const uint8_t kind = mac.size() >= 256 ? uint8_t(kFieldText) : TEXT_IE::GuessKind(mac, settings.numberFill[0]);
    settings.AppendImportField(kind, TbUtf8ToMacRomanApproximately(fReader->fNames[i]).substr(0, 255), 0);
  }
  Restart();
  // How many records there are is known only at the end of the document.
  recordCount = -1;
  return 0;
}

int16_t XML_IE::Rewind() {
  if (!IsImport()) return IE::Rewind();
  Restart();
  recordCount = recordCount > 0 ? recordCount : -1;
  return 0;
}

int16_t XML_IE::NextRecord(bool store) {
  if (!fReader) Restart();
  if (!fReader->NextRecord()) {
    if (!fReader->fProblem.empty()) {
      fFault = "The XML document cannot be read at " + fReader->fProblem;
      return -1;
    }
    recordCount = currentRecord;
    return kEndOfData;
  }
  if (store) {
    // Values go to the columns by their place in the record, not by their names.
    const int32_t element = currentRecord - firstOfBlock;
    for (size_t i = 0; i < settings.columns.size(); ++i)
      settings.columns[i]->SetFromText(i < fReader->fValues.size() ? TbUtf8ToMacRomanApproximately(fReader->fValues[i]) : "",
                                       element, previewing);
  }
  CountRecord(false);
  return 0;
}

int16_t XML_IE::ReadRecord() { return NextRecord(true); }

int16_t XML_IE::SkipRecord() { return NextRecord(false); }
