#include "services/importexport/XmlIE.h"

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLFormatter.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/sax/EntityResolver.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>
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
#include "services/importexport/ImportExportTexts.h"
#include "services/importexport/TextIE.h"
#include "services/xml/SaxHandlers.h"
#include "services/xml/XmlDomSupport.h"
#include "services/xml/XsltCommands.h"
#include "toolbox/dialogs/ErrorReports.h"

using namespace xercesc;

namespace {

constexpr int32_t kMostDepth = 256;
// An element's text as far as a text value holds it (32,767 characters, each at most 4 bytes of
// UTF-8); the rest of a longer one is dropped as it comes.
constexpr size_t kMostElementText = size_t(32767) * 4;
constexpr size_t kMostStringText = 255;
constexpr int16_t kXmlMessage = 1;
constexpr int16_t kValidationErrorCode = 9933, kParseErrorCode = 9934;
constexpr char kResultRoot[] = "FMPDSORESULT";
constexpr char kResultRecord[] = "ROW";

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(uint8_t(c)));
  return s;
}

std::u16string Wide(const std::string& mac) { return TbUtf8ToUtf16(TbMacRomanToUtf8(mac)); }

const XMLCh* Ch(const std::u16string& text) { return reinterpret_cast<const XMLCh*>(text.c_str()); }

// Every outside entity and DTD a document names is read as nothing.
class NoOutsideEntities : public EntityResolver {
 public:
  InputSource* resolveEntity(const XMLCh* const, const XMLCh* const) override {
    static const XMLByte kNothing[] = {0};
    return new MemBufInputSource(kNothing, 0, "none");
  }
};

}  // namespace

// The formatters' bytes go to the run's output stream as they are.
class XMLQ9FormatTarget : public XMLFormatTarget {
 public:
  explicit XMLQ9FormatTarget(XML_IE& run) : fRun(run) {}
  void writeChars(const XMLByte* const toWrite, const XMLSize_t count, XMLFormatter* const) override {
    if (fRun.output && count > 0) fRun.output->Write(toWrite, count);
  }

 private:
  XML_IE& fRun;
};

// The parser, noting whether the document declared itself.
class SAX_IE_Parser : public SAXParser {
 public:
  using SAXParser::SAXParser;
  void XMLDecl(const XMLCh* const version, const XMLCh* const encoding, const XMLCh* const standalone,
               const XMLCh* const actualEncoding) override {
    declarationSeen = true;
    SAXParser::XMLDecl(version, encoding, standalone, actualEncoding);
  }
  bool declarationSeen = false;
};

// The run's handlers: problems are recorded, the first one of a scan reported with its place.
class SAX_IE_Handlers : public SAX_Handlers {
 public:
  SAX_IE_Handlers(XML_IE& run, XML_Handlers* bottom) : SAX_Handlers(bottom), fRun(run) {}

  void startElement(const XMLCh* const name, AttributeList& attributes) override {
    // Nothing is thrown through the parser: a document nested too deep is a problem the scan stops at.
    if (Depth() >= kMostDepth && fRun.ErrorState() == XML_IE::kParseOk)
      fRun.RecordProblem(XML_IE::kParseFatal, "elements are nested more than " + std::to_string(kMostDepth) + " deep",
                         Reports());
    SAX_Handlers::startElement(name, attributes);
  }

 protected:
  virtual bool Reports() const { return true; }
  void Problem(ProblemKind kind, const SAXParseException& e) override {
    const std::string message = XmlUtf8Of(e.getMessage());
    const int32_t line = int32_t(std::min<XMLFileLoc>(e.getLineNumber(), INT32_MAX));
    const int32_t column = int32_t(std::min<XMLFileLoc>(e.getColumnNumber(), INT32_MAX));
    const XML_IE::ParseError state = kind == ProblemKind::kError   ? XML_IE::kParseError
                                     : kind == ProblemKind::kFatal ? XML_IE::kParseFatal
                                                                   : XML_IE::kParseWarning;
    fRun.RecordProblem(state, XMLParseErrorText(line, column, message), Reports());
  }

  XML_IE& fRun;
};

// The handlers of the format check: problems are only recorded. One met in the check's first step
// makes the file no XML document; one met later is the import's to report where it reaches it.
class SAX_IE_Validator_Handlers : public SAX_IE_Handlers {
 public:
  using SAX_IE_Handlers::SAX_IE_Handlers;

 protected:
  bool Reports() const override { return false; }
};

// The element handlers: the bottom of the stack, the root, the records and their fields.
class field_Handlers : public XML_Handlers {};

class view_field_Handlers : public XML_Handlers {};

class build_field_Handlers : public XML_Handlers {
 public:
  build_field_Handlers(XML_IE& run, std::string name) : fRun(run), fName(std::move(name)) {}
  void Characters(const std::string& text) override {
    if (fText.size() < kMostElementText) fText += text.substr(0, kMostElementText - fText.size());
  }
  void End() override { fRun.AddColumnFor(fName, fText); }

 private:
  XML_IE& fRun;
  std::string fName, fText;
};

class import_field_Handlers : public XML_Handlers {
 public:
  explicit import_field_Handlers(XML_IE& run) : fRun(run) {}
  void Characters(const std::string& text) override {
    if (fText.size() < kMostElementText) fText += text.substr(0, kMostElementText - fText.size());
  }
  void End() override { fRun.StoreFieldText(fText); }

 private:
  XML_IE& fRun;
  std::string fText;
};

class record_Handlers : public XML_Handlers {
 public:
  explicit record_Handlers(XML_IE& run) : fRun(run) {}
  XML_Handlers* ChildHandler(const std::string& name) override {
    switch (fRun.Mode()) {
      case XML_IE::kModeCount: return new field_Handlers;
      case XML_IE::kModeBuildColumns: return new build_field_Handlers(fRun, name);
      case XML_IE::kModeView: return new view_field_Handlers;
      case XML_IE::kModeImport: return new import_field_Handlers(fRun);
    }
    return nullptr;
  }
  void End() override { fRun.RecordEnded(); }

 private:
  XML_IE& fRun;
};

class data_Handlers : public XML_Handlers {
 public:
  data_Handlers(XML_IE& run, const std::string& name) : fRun(run), fResult(name == kResultRoot) {}
  XML_Handlers* ChildHandler(const std::string& name) override {
    // A result document holds its records in its "ROW" elements beside others that are no records.
    if (fResult && name != kResultRecord) return nullptr;
    if (fRun.Mode() == XML_IE::kModeCount) fRun.RecordElementStarted();
    return new record_Handlers(fRun);
  }

 private:
  XML_IE& fRun;
  bool fResult;
};

class doc_Handlers : public XML_Handlers {
 public:
  explicit doc_Handlers(XML_IE& run) : fRun(run) {}
  XML_Handlers* ChildHandler(const std::string& name) override { return new data_Handlers(fRun, name); }

  XML_IE::DocumentMode mode = XML_IE::kModeCount;

 private:
  XML_IE& fRun;
};

XML_IE::XML_IE(IE_Settings& owner) : IE(owner) {
  try {
    XMLPlatformUtils::Initialize();
    fLibrary = true;
  } catch (...) {
    return;
  }
  fNoEntities = std::make_unique<NoOutsideEntities>();
  fSecurity = std::make_unique<SecurityManager>();
  fSecurity->setEntityExpansionLimit(kMostEntityExpansions);
  fToken = std::make_unique<XMLPScanToken>();
  fParser = std::make_unique<SAX_IE_Parser>();
  fParser->setDoNamespaces(false);
  fParser->setValidationScheme(SAXParser::Val_Never);
  fParser->setLoadExternalDTD(false);
  fParser->setDisableDefaultEntityResolution(true);
  fParser->setSecurityManager(fSecurity.get());
  fParser->setEntityResolver(fNoEntities.get());
  fDocHandlers = std::make_unique<doc_Handlers>(*this);
  fHandlers = std::make_unique<SAX_IE_Handlers>(*this, fDocHandlers.get());
  fParser->setDocumentHandler(fHandlers.get());
  fParser->setErrorHandler(fHandlers.get());
  fTarget = std::make_unique<XMLQ9FormatTarget>(*this);
}

XML_IE::~XML_IE() {
  if (!fLibrary) return;
  // The library's objects go before the library ends.
  ResetScan();
  fParser.reset();
  fHandlers.reset();
  fDocHandlers.reset();
  fSource.reset();
  fToken.reset();
  fRawFormatter.reset();
  fEscapingFormatter.reset();
  fTarget.reset();
  fDTDResolver.reset();
  fNoEntities.reset();
  fSecurity.reset();
  XMLPlatformUtils::Terminate();
}

std::string XML_IE::MakeXMLName(const std::string& name) {
  std::string made = name;
  if (made.empty() || !(made[0] == '_' || std::isalpha(uint8_t(std::toupper(uint8_t(made[0])))))) made.insert(0, "_");
  if (Lower(made).compare(0, 3, "xml") == 0) made.insert(0, "_");
  std::replace(made.begin(), made.end(), ' ', '_');
  return made;
}

XML_IE::DocumentMode XML_IE::Mode() const { return fDocHandlers ? fDocHandlers->mode : kModeCount; }

void XML_IE::SetMode(DocumentMode mode) {
  if (fDocHandlers) fDocHandlers->mode = mode;
}

void XML_IE::RecordProblem(ParseError kind, const std::string& detail, bool report) {
  // Only the first problem of a scan counts: the reads stop at it.
  if (fErrorState != kParseOk) return;
  fErrorState = kind;
  fFault = "The XML document cannot be read: " + detail;
  // The run is not marked failed here: the read that met the problem answers -1, which ends it with
  // every record before the problem imported and says how many.
  if (report && fReporting) ReportErrorFromList93(kXmlMessage, settings.validation ? kValidationErrorCode : kParseErrorCode, &detail);
}

void XML_IE::AddColumnFor(const std::string& name, const std::string& text) {
  const std::string mac = TbUtf8ToMacRomanApproximately(text);
  const uint8_t kind = mac.size() >= 256 ? uint8_t(kFieldText) : TEXT_IE::GuessKind(mac, settings.numberFill[0]);
  settings.AppendImportField(kind, TbUtf8ToMacRomanApproximately(name).substr(0, 255), 0);
}

void XML_IE::StoreFieldText(const std::string& text) {
  if (fColumn < 0) return;
  if (size_t(fColumn) >= settings.columns.size()) return;
  IE_Field& column = *settings.columns[size_t(fColumn)];
  ++fColumn;
  const int32_t element = currentRecord - firstOfBlock;
  const std::string mac = TbUtf8ToMacRomanApproximately(text);
  const bool textField = column.item && column.item->field && column.item->FieldType() == kFieldText;
  if (textField) column.SetFromHandle(mac, element, previewing);
  else column.SetFromText(mac.substr(0, kMostStringText), element, previewing);
}

void XML_IE::ResetScan() {
  if (fScanning) {
    try {
      fParser->parseReset(*fToken);
    } catch (...) {
      // A scan that failed has nothing left to reset.
    }
  }
  fScanning = false;
  if (fHandlers) fHandlers->resetDocument();
}

bool XML_IE::FirstStep() {
  if (!fParser) return false;
  ResetScan();
  fParser->declarationSeen = false;
  const std::u16string path = TbUtf8ToUtf16(settings.dataFilePath);
  fSource = std::make_unique<LocalFileInputSource>(Ch(path));
  try {
    fScanning = fParser->parseFirst(*fSource, *fToken);
  } catch (const XMLException& e) {
    RecordProblem(kParseFatal, TbUtf8ToMacRomanApproximately(XmlUtf8Of(e.getMessage())), false);
    fScanning = false;
  } catch (...) {
    RecordProblem(kParseFatal, "the document could not be read", false);
    fScanning = false;
  }
  return fScanning && fErrorState == kParseOk;
}

bool XML_IE::ScanStep() {
  if (!fScanning) return false;
  try {
    fScanning = fParser->parseNext(*fToken);
  } catch (const XMLException& e) {
    RecordProblem(kParseFatal, TbUtf8ToMacRomanApproximately(XmlUtf8Of(e.getMessage())), true);
    fScanning = false;
  } catch (...) {
    RecordProblem(kParseFatal, "the document could not be read", true);
    fScanning = false;
  }
  return fScanning;
}

int16_t XML_IE::Recognise() {
  if (!fParser || !input) return -1;
  // Only what begins as markup (after a byte-order mark and spaces) is parsed at all.
  input->Seek(0);
  int c = input->ReadByte();
  bool wide = false;
  if (c == 0xEF && input->ReadByte() == 0xBB && input->ReadByte() == 0xBF) {
    c = input->ReadByte();
  } else if (c == 0xFF || c == 0xFE) {
    wide = input->ReadByte() == (c == 0xFF ? 0xFE : 0xFF);
  }
  while (c == ' ' || c == '\t' || c == '\r' || c == '\n') c = input->ReadByte();
  input->Seek(0);
  if (c != '<' && !wide) return -1;
  SetMode(kModeCount);
  recordCount = INT32_MAX;
  return CheckDocument();
}

int16_t XML_IE::CheckDocument() {
  if (!fParser) return -1;
  fErrorState = kParseOk;
  fFault.clear();
  SAX_IE_Validator_Handlers quiet(*this, fDocHandlers.get());
  fReporting = false;
  fParser->setErrorHandler(&quiet);
  // A handler that takes nothing: without one the parser would not tell of the declaration either.
  HandlerBase nothing;
  fParser->setDocumentHandler(&nothing);
  const bool first = FirstStep();
  int16_t answer = -1;
  if (first && fParser->declarationSeen) {
    fDocumentRecords = 0;
    ResetScan();
    fParser->setDocumentHandler(&quiet);
    SetMode(kModeCount);
    if (FirstStep())
      while (ScanStep()) {
      }
    // A problem past the first step is the import's to report where it reaches it: the file is XML,
    // its records counted only when it was read to its end.
    recordCount = fErrorState == kParseOk ? fDocumentRecords : -1;
    answer = 0;
  }
  ResetScan();
  quiet.resetDocument();
  fParser->setDocumentHandler(fHandlers.get());
  fParser->setErrorHandler(fHandlers.get());
  fReporting = true;
  fErrorState = kParseOk;
  fFault.clear();
  return answer;
}

int16_t XML_IE::AnalyseFile() {
  ForgetBlock();
  settings.columns.clear();
  const int32_t counted = recordCount > 0 && recordCount != INT32_MAX ? recordCount : -1;
  currentRecord = 0;
  fErrorState = kParseOk;
  fRecordComplete = 0;
  fFault.clear();
  if (!fParser) return -1;
  SetMode(kModeBuildColumns);
  fColumn = -1;
  if (!FirstStep()) return fErrorState != kParseOk ? -1 : kEndOfData;
  while (!fRecordComplete && fErrorState == kParseOk && ScanStep()) {
  }
  if (fErrorState != kParseOk) return -1;
  SetMode(kModeImport);
  if (!FirstStep()) return -1;
  // How many records there are is known from the check, else only at the end of the document.
  recordCount = counted;
  return 0;
}

int16_t XML_IE::Rewind() {
  if (!IsImport()) return IE::Rewind();
  currentRecord = 0;
  fErrorState = kParseOk;
  fRecordComplete = 0;
  fFault.clear();
  SetMode(kModeImport);
  if (!FirstStep()) return fErrorState != kParseOk ? -1 : 0;
  return 0;
}

int16_t XML_IE::ScanRecord(bool store) {
  if (!fParser) return -1;
  if (fErrorState != kParseOk) return -1;
  if (recordCount > 0 && currentRecord >= recordCount) return kEndOfData;
  fRecordComplete = 0;
  fColumn = store ? 0 : -1;
  while (!fRecordComplete && fErrorState == kParseOk && ScanStep()) {
  }
  const int32_t reached = fColumn;
  fColumn = -1;
  if (fErrorState != kParseOk) {
    // The records read whole before the problem are all there are: a block stops after them.
    recordCount = currentRecord;
    return -1;
  }
  if (!fRecordComplete) {
    recordCount = currentRecord;
    return kEndOfData;
  }
  if (store) {
    // The columns the record holds no element for are empty, not the last record's.
    const int32_t element = currentRecord - firstOfBlock;
    for (size_t i = size_t(std::max(reached, 0)); i < settings.columns.size(); ++i)
      settings.columns[i]->SetFromText("", element, previewing);
  }
  CountRecord(false);
  return 0;
}

int16_t XML_IE::ReadRecord() { return ScanRecord(true); }

int16_t XML_IE::SkipRecord() { return ScanRecord(false); }

bool XML_IE::RunImport() {
  fErrorState = kParseOk;
  fFault.clear();
  if (!fParser) return false;
  const bool validate = settings.validation != 0;
  fParser->setValidationScheme(validate ? SAXParser::Val_Always : SAXParser::Val_Never);
  // A validating parser loads the document's DTD whatever it is told: the resolver gives it the
  // alternate file chosen, or nothing, so that no outside entity is ever fetched.
  if (validate && settings.alternateDtd && !settings.alternateDtdPath.empty()) {
    fDTDResolver = std::make_unique<SaxDTDRedirectHandlers>(settings.alternateDtdPath);
    fParser->setEntityResolver(fDTDResolver.get());
  }
  const bool ok = IE::RunImport();
  ResetScan();
  fParser->setValidationScheme(SAXParser::Val_Never);
  fParser->setEntityResolver(fNoEntities.get());
  return ok && fErrorState != kParseError && fErrorState != kParseFatal;
}

bool XML_IE::UseFormatters() {
  if (fRawFormatter && fEscapingFormatter) return true;
  if (!fTarget) return false;
  const std::u16string encoding = TbUtf8ToUtf16(settings.encoding);
  static const XMLCh kVersion[] = {u'1', u'.', u'0', 0};
  try {
    fRawFormatter = std::make_unique<XMLFormatter>(Ch(encoding), kVersion, fTarget.get(), XMLFormatter::NoEscapes,
                                                   XMLFormatter::UnRep_CharRef);
    fEscapingFormatter = std::make_unique<XMLFormatter>(Ch(encoding), kVersion, fTarget.get(),
                                                        XMLFormatter::StdEscapes, XMLFormatter::UnRep_CharRef);
  } catch (...) {
    fRawFormatter.reset();
    fEscapingFormatter.reset();
    return false;
  }
  return true;
}

void XML_IE::WriteText(const std::string& text) {
  if (!fRawFormatter || text.empty()) return;
  const std::u16string wide = Wide(text);
  try {
    fRawFormatter->formatBuf(Ch(wide), wide.size());
  } catch (...) {
    // A character the encoding cannot even refer to is left out.
  }
}

void XML_IE::WriteEscapedText(const std::string& text) {
  if (!fEscapingFormatter || text.empty()) return;
  const std::u16string wide = Wide(text);
  try {
    fEscapingFormatter->formatBuf(Ch(wide), wide.size());
  } catch (...) {
    // As above.
  }
}

void XML_IE::WriteRaw(const std::string&) {}

void XML_IE::WriteLineEnd() {
  if (!fEscapingFormatter) return;
  static const XMLCh kCr[] = {13, 0}, kCrLf[] = {13, 10, 0};
  fEscapingFormatter->formatBuf(settings.platform == 2 ? kCrLf : kCr, settings.platform == 2 ? 2 : 1);
}

void XML_IE::WriteTab() { WriteText("\t"); }

void XML_IE::Markup(const std::string& mac) { WriteText(mac); }

void XML_IE::MarkupLine(const std::string& mac) {
  WriteText(mac);
  WriteLineEnd();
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

void XML_IE::WriteDeclarations(const std::string& table, bool) {
  std::string content = table + "*";
  for (size_t i = 0; i < settings.items.size(); ++i) {
    MarkupLine("<!ELEMENT " + ItemName(i) + " (#PCDATA)>");
    content += ", " + ItemName(i) + "?";
  }
  MarkupLine("<!ELEMENT " + table + " (" + content + ")>");
}

bool XML_IE::WriteHeader() {
  if (!UseFormatters()) {
    fFault = "The encoding \"" + settings.encoding + "\" cannot be written";
    ShowImportExportText(fFault + ".");
    return false;
  }
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"" + settings.encoding + "\"?>";
  if (Lower(settings.encoding) == "utf-16" && output) output->Write("\xFF\xFE", 2);
  MarkupLine(declaration);
  if (*kXmlDocumentComment) {
    Markup("<!--");
    WriteEscapedText(kXmlDocumentComment);
    MarkupLine("-->");
  }
  const std::string table = TableName();
  // The XML options: no DTD, replace spaces, generate, inside, refer to an external one.
  const bool generate = settings.xmlOptions[2] != 0, inside = settings.xmlOptions[3] != 0;
  if (generate && inside) {
    MarkupLine("<!DOCTYPE " + table + " [");
    WriteDeclarations(table, false);
    MarkupLine("]>");
  } else if (generate) {
    // The DTD beside the document, written whole before the document names it; the document's own
    // stream is used again afterwards.
    std::filesystem::path dtd(settings.dataFilePath);
    dtd.replace_extension(".dtd");
    DataFileStream file;
    std::string identifier;
    if (file.CreateForWriting(dtd.string()) == 0) {
      DataFileStream* const document = output;
      output = &file;
      MarkupLine(declaration);
      if (*kXmlDtdComment) {
        Markup("<!--");
        WriteEscapedText(kXmlDtdComment);
        MarkupLine("-->");
      }
      WriteDeclarations(table, true);
      output = document;
      if (file.Close() == 0) identifier = TbUtf8ToMacRomanApproximately(dtd.string());
    }
    MarkupLine("<!DOCTYPE " + table + " SYSTEM \"" + identifier + "\">");
  } else if (settings.xmlOptions[4] && !settings.externalDtdPath.empty()) {
    Markup("<!DOCTYPE " + table + " SYSTEM \"" + settings.externalDtdPath + "\">");
  }
  if (settings.xslOptions[0] && settings.xslOptions[1])
    MarkupLine("<?xml-stylesheet type=\"text/xsl\" href=\"" + settings.xslInsertPath + "\"?>");
  MarkupLine("<" + table + ">");
  return true;
}

bool XML_IE::WriteRecord(int32_t element) {
  const std::string table = TableName();
  WriteTab();
  MarkupLine("<" + table + ">");
  for (size_t i = 0; i < settings.items.size(); ++i) {
    const std::string name = ItemName(i);
    WriteTab();
    WriteTab();
    Markup("<" + name + ">");
    WriteEscapedText(settings.items[i]->ElementText(element, false));
    MarkupLine("</" + name + ">");
  }
  WriteTab();
  MarkupLine("</" + table + ">");
  return true;
}

bool XML_IE::WriteTrailer() {
  MarkupLine("</" + TableName() + ">");
  return true;
}

bool XML_IE::FinishFile() {
  // The style-sheet options: refer to one, insert an instruction (else apply it), apply it.
  if (!settings.xslOptions[0] || settings.xslOptions[1] || !settings.xslOptions[2]) return true;
  const std::string sheet = TbMacRomanToUtf8(settings.xslApplyPath);
  std::string document, result;
  {
    std::ifstream in(settings.dataFilePath, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    document = all.str();
  }
  XSLTCommands transformer;
  std::ifstream readable(sheet, std::ios::binary);
  if (document.empty() || !readable || readable.peek() == std::char_traits<char>::eof()) {
    fFault = "The style sheet \"" + sheet + "\" could not be read";
  } else if (transformer.XSLTTransformMemoryWithXSLFile(document, sheet, &result) != 0) {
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
