// XmlSequential: the writer writes through the open file's reference (at the language's position);
// the reader reads the same file by its descriptor from its start, on its own, so that the
// language's position is left alone. Contents are written as given: the caller escapes them.
// The reader reads no DTD and no outside entity, counts entity expansions, and keeps at most a
// variable's worth of one run of characters.
#include "services/xml/XmlSequential.h"

#include <unistd.h>

#include <algorithm>

#include <xercesc/framework/XMLAttr.hpp>
#include <xercesc/framework/XMLElementDecl.hpp>
#include <xercesc/framework/XMLFormatter.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/InputSource.hpp>
#include <xercesc/util/BinInputStream.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLChar.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/framework/XMLDocumentHandler.hpp>

#include "language/commands/CommandErrors.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/ParameterStorage.h"
#include "language/core/CommandDispatch.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbFiles.h"
#include "services/xml/XmlCommandValues.h"
#include "services/xml/XmlDocuments.h"
#include "services/xml/XmlDomSupport.h"
#include "services/xml/XmlState.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/values/LangValue.h"

using namespace xercesc;

namespace {

enum : int16_t {
  kCmdWriteDoctype = 851,
  kCmdWriteComment = 852,
  kCmdStartElement = 853,
  kCmdEndElement = 854,
  kCmdWriteCharacters = 855,
  kCmdWriteCdata = 856,
  kCmdWriteProcessingInstruction = 857,
  kCmdOpenXmlWriter = 858,
  kCmdNextSaxEvent = 860,
  kCmdReadSaxDeclaration = 873,
  kCmdReadSaxComment = 874,
  kCmdReadSaxProcessingInstruction = 875,
  kCmdReadSaxElement = 876,
  kCmdReadSaxCharacters = 877,
  kCmdReadSaxCdata = 878,
  kCmdReadSaxKind8 = 879,
  kCmdStartElementWithArrays = 921,
};

enum : int16_t {
  kErrorNoWriterOrReader = 9915,
  kErrorNoOpenElement = 9916,
  kErrorUnpairedKinds = 9917,
  kErrorNoEventOfThatKind = 9920,
  kErrorNotAnOpenFile = 9921,
  kErrorSaxRead = 9924,
  kErrorSaxError = 9933,
  kErrorSaxFatal = 9934,
  kErrorSaxWarning = 9935,
};

// The kinds of queued events, and also the answers of CmdNextSaxEvent, so methods written in the
// language depend on the numbers. That command answers -1 when it has no reader.
enum : int16_t {
  kEventDeclaration = 1,
  kEventComment = 2,
  kEventInstruction = 3,
  kEventStartElement = 4,
  kEventEndElement = 5,
  kEventCharacters = 6,
  kEventCdata = 7,
  kEventKind8 = 8,
  kEventEndDocument = 9,
};

constexpr char kIndentationUnit[] = "   ";
// Counted in bytes of the UTF-8 text an event holds, before it is converted for the language.
constexpr size_t kMostEventText = 32000;

// Gives a reference into the map, so changes last until the next writer is made. The first use by
// a process creates its entry with the default options.
XMLWriterOptions& OptionsOfThisProcess() { return CurrentXmlState().writerOptions[CurrentProcessNumber()]; }

// Asking for the length is the test: a reference that is not open makes TbGetEOF fail. Reference 0
// is refused without asking.
bool IsOpenFile(int16_t reference) {
  int32_t length = 0;
  return reference != 0 && TbGetEOF(reference, &length) == 0;
}

int16_t ReferenceParam(CommandCall& call) { return int16_t(GetParamLong(call, 1)); }

// The reader's source: the open file's bytes from its start, read by position.
class DescriptorStream : public BinInputStream {
 public:
  explicit DescriptorStream(int fd) : fFd(fd) {}
  XMLFilePos curPos() const override { return fAt; }
  XMLSize_t readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) override {
    // pread takes its position from fAt and leaves the descriptor's own position alone, which is
    // what keeps the language's reading and writing of the same file undisturbed.
    const ssize_t n = pread(fFd, toFill, maxToRead, off_t(fAt));
    // The end of the file and a read error both answer 0, which the parser takes as the end of its
    // input.
    if (n <= 0) return 0;
    fAt += XMLFilePos(n);
    return XMLSize_t(n);
  }
  const XMLCh* getContentType() const override { return nullptr; }

 private:
  int fFd;
  XMLFilePos fAt = 0;
};

class DescriptorSource : public InputSource {
 public:
  explicit DescriptorSource(int fd) : fFd(fd) {}
  // The parser owns and deletes the stream it gets. The stream does not close the descriptor,
  // which still belongs to the open file.
  BinInputStream* makeStream() const override { return new DescriptorStream(fFd); }

 private:
  int fFd;
};

}  // namespace

class XMLQ9SaxWriter::MyXMLFormatTarget : public XMLFormatTarget {
 public:
  explicit MyXMLFormatTarget(int16_t file) : fFile(file) {}
  void writeChars(const XMLByte* const bytes, const XMLSize_t count, XMLFormatter* const) override {
    int32_t n = int32_t(count);
    TbFSWrite(fFile, &n, bytes);
  }

 private:
  int16_t fFile;
};

XMLQ9SaxWriter::XMLQ9SaxWriter(int16_t file, const XMLWriterOptions& options)
    : fFile(file), fOptions(options) {
  // The parser's objects take their memory from the library, which must be up first.
  XMLLibraryInit();
  // The formatter keeps a pointer to the target, so the target is made before it and destroyed
  // after it.
  fTarget = std::make_unique<MyXMLFormatTarget>(file);
  // NoEscapes leaves characters such as < and & as they are given. UnRep_CharRef turns a character
  // the encoding cannot hold into a character reference, as é becomes &#xE9; in US-ASCII.
  fFormatter = std::make_unique<XMLFormatter>(fOptions.encoding.c_str(), "1.0", fTarget.get(),
                                              XMLFormatter::NoEscapes, XMLFormatter::UnRep_CharRef);
}

XMLQ9SaxWriter::~XMLQ9SaxWriter() {
  // Both are destroyed before Terminate, because they give memory back to the library. A member
  // left to its automatic destruction would go after it.
  fFormatter.reset();
  fTarget.reset();
  XMLPlatformUtils::Terminate();
}

void XMLQ9SaxWriter::WriteDeclaration() {
  std::string encoding = fOptions.encoding;
  // Upper case is for the comparison only; the declaration shows the encoding as the options spell
  // it. So "utf-16" gets the mark too, and "UTF-16LE" does not.
  std::transform(encoding.begin(), encoding.end(), encoding.begin(), ::toupper);
  if (encoding == "UTF-16") {
    static const uint8_t kByteOrderMark[2] = {0xFF, 0xFE};
    int32_t n = 2;
    // The two bytes go straight to the file, past the formatter, and must be its first output.
    TbFSWrite(fFile, &n, kByteOrderMark);
  }
  std::string declaration = "<?xml version=\"1.0\" encoding=\"" + fOptions.encoding + "\"";
  if (fOptions.standalone) declaration += " standalone=\"yes\"";
  Text(declaration + "?>");
  NewLine();
}

// The one way in for markup and contents alike: takes Macintosh text, which the formatter then
// encodes for the file. Callers must not convert beforehand, or the text would be converted twice.
void XMLQ9SaxWriter::Text(const std::string& languageText) {
  const std::basic_string<XMLCh> text = Utf8ToXml(TbMacRomanToUtf8(languageText));
  if (!text.empty()) *fFormatter << XMLFormatter::NoEscapes << text.c_str();
  fAtLineStart = false;
}

void XMLQ9SaxWriter::NewLine() {
  // Without indentation no line break is written, so the output gains no white space between its
  // tags.
  if (!fOptions.indentation) return;
  static const XMLCh kNewLine[] = {chCR, chLF, chNull};
  *fFormatter << kNewLine;
  fAtLineStart = true;
}

void XMLQ9SaxWriter::Indent() {
  std::string unit;
  // A depth of 2 gives six spaces. At depth 0 nothing is written and the line-start mark stays as
  // it was.
  for (int32_t i = 0; i < fDepth; ++i) unit += kIndentationUnit;
  if (!unit.empty()) Text(unit);
}

// StartElement leaves its tag without the ">" so that EndElement can still make it "/>". Whoever
// writes contents must therefore call this first. newLine is false for characters, because a line
// break there would become part of the element's text.
void XMLQ9SaxWriter::ClosePendingStartTag(bool newLine) {
  if (!fStartTagOpen) return;
  fStartTagOpen = false;
  Text(">");
  if (newLine) NewLine();
}

// Expects the parent's start tag to be closed already. The name a with the attribute x of value 1
// writes <a x="1 followed by its closing quote and nothing more; the value goes out as given.
void XMLQ9SaxWriter::StartElement(const std::string& name,
                                  const std::vector<std::pair<std::string, std::string>>& attributes) {
  fOpenElements.push_back(name);
  Indent();
  std::string tag = "<" + name;
  for (const auto& [n, v] : attributes) tag += " " + n + "=\"" + v + "\"";
  fStartTagOpen = true;
  Text(tag);
  // Raised after the tag is written, so children stand one unit further in than their parent.
  // EndElement lowers it under the same condition.
  if (fOptions.indentation) ++fDepth;
}

// Gives false, and writes nothing, when no element is open. CmdEndElement makes an error of that,
// and CloseXmlReference uses it to know when to stop.
bool XMLQ9SaxWriter::EndElement() {
  if (fOpenElements.empty()) return false;
  const std::string name = fOpenElements.back();
  fOpenElements.pop_back();
  // Lowered before the end tag is written, so that the tag lines up with its start tag.
  if (fOptions.indentation) --fDepth;
  // A start tag still pending means that nothing was written inside, so the element ends as "/>".
  if (fStartTagOpen) {
    Text("/>");
    fStartTagOpen = false;
  } else {
    // After a child the output stands at a new line and the end tag is indented. After characters
    // it follows them directly, so no spaces are added to the text.
    if (fAtLineStart) Indent();
    Text("</" + name + ">");
  }
  NewLine();
  return true;
}

// The parser's callbacks as queued events; runs of characters merge up to a variable's worth.
class XMLQ9SaxReader::SAXQ9DocumentHandler : public XMLDocumentHandler {
 public:
  struct TooDeep {};
  explicit SAXQ9DocumentHandler(std::deque<SAXQ9Node>& queue) : fQueue(queue) {}
  void docCharacters(const XMLCh* const chars, const XMLSize_t length, const bool cdata) override {
    const std::string text = XmlToUtf8(std::basic_string<XMLCh>(chars, length).c_str());
    if (!cdata && !fQueue.empty() && fQueue.back().kind == kEventCharacters) {
      std::string& merged = fQueue.back().text[0];
      // Appends only what still fits: with 31990 bytes held, 10 more are taken. Once the event is
      // full the room is 0 and the rest of the run is dropped, while the parse goes on.
      merged.append(text, 0, kMostEventText - std::min(kMostEventText, merged.size()));
      return;
    }
    Queue(cdata ? kEventCdata : kEventCharacters, text.substr(0, kMostEventText));
  }
  void docComment(const XMLCh* const comment) override { Queue(kEventComment, XmlToUtf8(comment)); }
  void docPI(const XMLCh* const target, const XMLCh* const data) override {
    Queue(kEventInstruction, XmlToUtf8(target), XmlToUtf8(data));
  }
  void endDocument() override { Queue(kEventEndDocument); }
  void endElement(const XMLElementDecl& element, const unsigned int, const bool, const XMLCh* const prefix) override {
    --fDepth;
    Queue(kEventEndElement, XmlToUtf8(element.getBaseName()), XmlToUtf8(prefix));
  }
  void startElement(const XMLElementDecl& element, const unsigned int, const XMLCh* const prefix,
                    const RefVectorOf<XMLAttr>& attributes, const XMLSize_t count, const bool isEmpty,
                    const bool) override {
    // The parser keeps every open element: a file of nothing but start tags would take its memory.
    if (++fDepth > kMostXmlDepth) throw TooDeep{};
    // The attributes are added through the reference to the queued event, which is finished before
    // an end event may follow it.
    SAXQ9Node& node = Queue(kEventStartElement, XmlToUtf8(element.getBaseName()), XmlToUtf8(prefix));
    for (XMLSize_t i = 0; i < count; ++i) {
      node.names.push_back(LanguageText(XmlToUtf8(XMLQ9Utils::GetAttrName(attributes, i))).substr(0, 255));
      node.values.push_back(LanguageText(XmlToUtf8(XMLQ9Utils::GetAttrValue(attributes, i))).substr(0, 255));
    }
    // An element reported as empty gets its end event here, so the language sees a start and an
    // end for <a/> just as for <a></a>. The depth goes down with it.
    if (isEmpty) {
      --fDepth;
      Queue(kEventEndElement, XmlToUtf8(element.getBaseName()), XmlToUtf8(prefix));
    }
  }
  void XMLDecl(const XMLCh* const version, const XMLCh* const encoding, const XMLCh* const standalone,
               const XMLCh* const) override {
    // The order changes on purpose: encoding, version, standalone is how CmdReadSaxEvent hands
    // them to parameters 2, 3 and 4, while the parser gives the version first.
    Queue(kEventDeclaration, XmlToUtf8(encoding), XmlToUtf8(version), XmlToUtf8(standalone));
  }
  void endEntityReference(const XMLEntityDecl&) override {}
  void ignorableWhitespace(const XMLCh* const, const XMLSize_t, const bool) override {}
  void resetDocument() override {}
  void startDocument() override {}
  void startEntityReference(const XMLEntityDecl&) override {}

 private:
  SAXQ9Node& Queue(int16_t kind, std::string a = {}, std::string b = {}, std::string c = {}) {
    SAXQ9Node node;
    node.kind = kind;
    node.text[0] = std::move(a);
    node.text[1] = std::move(b);
    node.text[2] = std::move(c);
    fQueue.push_back(std::move(node));
    return fQueue.back();
  }
  std::deque<SAXQ9Node>& fQueue;
  int32_t fDepth = 0;
};

// Problems raise their codes; after a fatal one the parser ends the scan itself.
class XMLQ9SaxReader::SAXQ9Handlers : public HandlerBase {
 public:
  void warning(const SAXParseException& e) override { Report(kErrorSaxWarning, e); }
  void error(const SAXParseException& e) override { Report(kErrorSaxError, e); }
  void fatalError(const SAXParseException& e) override {
    Report(kErrorSaxFatal, e);
    // The throw leaves the parse at once. ReadNextPart catches this type without setting failed,
    // so the problem reported here is not raised a second time as a read failure.
    throw e;
  }

 private:
  static void Report(int16_t code, const SAXParseException& e) {
    // Line and column numbers may exceed 32 bits in a huge file, so 3000000000 is reported as
    // 2147483647 and does not turn negative.
    const auto place = [](XMLFileLoc n) { return int32_t(std::min<XMLFileLoc>(n, INT32_MAX)); };
    ReportCommandError(kXmlReportParser, code,
                       XMLParseErrorText(place(e.getLineNumber()), place(e.getColumnNumber()),
                                         XmlToUtf8(e.getMessage())));
  }
};

XMLQ9SaxReader::XMLQ9SaxReader(int16_t file)
    : fFile(file) {
  XMLLibraryInit();
  fEvents = std::make_unique<SAXQ9DocumentHandler>(fQueue);
  fProblems = std::make_unique<SAXQ9Handlers>();
  fParser = std::make_unique<SAXParser>();
  // The advanced handler is used because a plain SAX document handler is told nothing of the XML
  // declaration, of comments or of which characters came from CDATA.
  fParser->installAdvDocHandler(fEvents.get());
  fParser->setErrorHandler(fProblems.get());
  fParser->setValidationScheme(SAXParser::Val_Never);
  fParser->setLoadExternalDTD(false);
  fParser->setDisableDefaultEntityResolution(true);
  fParser->setDoNamespaces(false);
  fSecurity.setEntityExpansionLimit(kMostEntityExpansions);
  // The parser keeps only the pointer, so the limits live in a member that outlasts it.
  fParser->setSecurityManager(&fSecurity);
}

XMLQ9SaxReader::~XMLQ9SaxReader() {
  // The parser goes first because it holds pointers to the two handlers, and Terminate comes last
  // because all three depend on the library.
  fParser.reset();
  fEvents.reset();
  fProblems.reset();
  XMLPlatformUtils::Terminate();
}

// Does one step of the parse, which may queue several events or none. True means that more may
// follow. False with failed unset is the end or a fatal problem already reported; false with
// failed set is a library exception or nesting that is too deep. After a false the parser is not
// touched again.
bool XMLQ9SaxReader::ReadNextPart(bool* failed) {
  *failed = false;
  if (fEnded) return false;
  try {
    bool more = false;
    if (!fStarted) {
      fStarted = true;
      // A local object is enough: the parser takes its stream from the source in parseFirst, and
      // later steps go on from fToken.
      DescriptorSource source(TbNativeFileHandle(fFile));
      more = fParser->parseFirst(source, fToken);
    } else {
      more = fParser->parseNext(fToken);
    }
    fEnded = !more;
    return more;
  } catch (const SAXParseException&) {
  } catch (const XMLException&) {
    *failed = true;
  } catch (const SAXQ9DocumentHandler::TooDeep&) {
    *failed = true;
  }
  fEnded = true;
  return false;
}

namespace {

// The writer of the file, made (with the process's options, writing its declaration) when missing.
XMLQ9SaxWriter* WriterFor(int16_t reference) {
  auto& writers = CurrentXMLMgr().writers;
  if (const auto found = writers.find(reference); found != writers.end()) return found->second.get();
  if (!IsOpenFile(reference)) {
    FailXmlCommand(kErrorNotAnOpenFile);
    return nullptr;
  }
  // The options are taken when the writer is made, so CmdOpenXmlWriter has to fill them in before
  // it calls here.
  auto writer = std::make_shared<XMLQ9SaxWriter>(reference, OptionsOfThisProcess());
  writers[reference] = writer;
  writer->WriteDeclaration();
  // The map keeps the writer; the plain pointer is good until CloseXmlReference erases the entry.
  return writer.get();
}

XMLQ9SaxReader* ReaderFor(int16_t reference) {
  auto& readers = CurrentXMLMgr().readers;
  if (const auto found = readers.find(reference); found != readers.end()) return found->second.get();
  // An open file is not enough for a reader: DescriptorStream reads through the native descriptor,
  // so there must be one.
  if (!IsOpenFile(reference) || TbNativeFileHandle(reference) < 0) {
    FailXmlCommand(kErrorNoWriterOrReader);
    return nullptr;
  }
  auto reader = std::make_shared<XMLQ9SaxReader>(reference);
  readers[reference] = reader;
  return reader.get();
}

void CmdOpenXmlWriter(CommandCall& call) {
  const int16_t reference = ReferenceParam(call);
  if (!IsOpenFile(reference)) {
    FailXmlCommand(kErrorNotAnOpenFile);
    return;
  }
  XMLWriterOptions& options = OptionsOfThisProcess();
  const std::string encoding = TbMacRomanToUtf8(ParamToText(call, 2));
  if (IsSupportedEncoding(encoding)) {
    options.encoding = encoding;
    SetOK(true);
  } else {
    FailXmlCommand(kXmlErrorEncoding);
  }
  // Options left out of the call keep the values the process has already.
  if (call.paramCount >= 3) options.standalone = ParamToBoolean(call, 3);
  if (call.paramCount >= 4) options.indentation = ParamToBoolean(call, 4);
  if (WriterFor(reference)) SetOK(true);
  // Done only after WriterFor, which reads these same options through the process's entry when it
  // makes the writer.
  ResetXMLWriterOptions(options);
}

void CmdWriteMarkup(CommandCall& call) {
  XMLQ9SaxWriter* writer = WriterFor(ReferenceParam(call));
  if (!writer) return;
  const std::string content = ParamToText(call, 2);
  // Ends the start tag of the element this markup stands in, and a line break puts the markup on
  // its own line when indentation is on. The content a SYSTEM "a.dtd" then gives <!DOCTYPE a
  // SYSTEM "a.dtd">.
  writer->ClosePendingStartTag(true);
  switch (call.command) {
    case kCmdWriteDoctype: writer->Text("<!DOCTYPE " + content + ">"); break;
    case kCmdWriteComment: writer->Text("<!-- " + content + "-->"); break;
    default: writer->Text("<?" + content + "?>"); break;
  }
  writer->NewLine();
  SetOK(true);
}

void CmdStartElement(CommandCall& call) {
  XMLQ9SaxWriter* writer = WriterFor(ReferenceParam(call));
  if (!writer) return;
  writer->ClosePendingStartTag(true);
  const std::string name = ParamToText(call, 2);
  const std::basic_string<XMLCh> xmlName = Utf8ToXml(TbMacRomanToUtf8(name));
  // The check needs the name in UTF-16, but StartElement is given the language's text, since Text
  // does its own conversion.
  if (xmlName.empty() || !XMLChar1_0::isValidName(xmlName.c_str())) {
    FailXmlCommand(kXmlErrorBadName);
    return;
  }
  std::vector<std::pair<std::string, std::string>> attributes;
  bool ok = true;
  // Takes name and value in pairs from parameter 3. With five parameters, 3 and 4 make a pair and
  // 5, having no partner, is ignored. A pair whose name parameter is no text is skipped without an
  // error.
  for (int16_t i = 3; i + 1 <= call.paramCount; i = int16_t(i + 2)) {
    const uint8_t kind = GetParameterKind(call, i);
    if (kind != kLangText && kind != kLangShortString && kind != kLangFixedString) continue;
    const std::string attribute = ParamToText(call, i);
    if (attribute.empty()) {
      FailXmlCommand(kXmlErrorEmptyAttributeName);
      ok = false;
      break;
    }
    attributes.emplace_back(attribute, ParamToText(call, int16_t(i + 1)));
  }
  writer->StartElement(name, attributes);
  // After an empty attribute name OK stays 0, yet the element has been started with the attributes
  // gathered before it and still needs its end.
  if (ok) SetOK(true);
}

// The elements of the text array of parameter n (1 to its size); false when it is no text array.
bool TextArrayOf(CommandCall& call, int16_t n, std::vector<std::string>* texts) {
  const int32_t count = FetchTextArrayParameter(call, n);
  if (count < 0) return false;
  for (int32_t i = 1; i <= count; ++i) {
    // Room for a length byte and 255 characters; element 0 of the buffer is the length.
    unsigned char element[256];
    GetFetchedTextArrayElement(i, element);
    texts->emplace_back(reinterpret_cast<char*>(element + 1), element[0]);
  }
  return true;
}

bool IsTextKind(uint8_t kind) { return kind == kLangText || kind == kLangShortString || kind == kLangFixedString; }

// Pairs of variables: two text arrays give one attribute for each name, two texts one attribute.
void CmdStartElementWithArrays(CommandCall& call) {
  XMLQ9SaxWriter* writer = WriterFor(ReferenceParam(call));
  if (!writer) return;
  writer->ClosePendingStartTag(true);
  const std::string name = ParamToText(call, 2);
  const std::basic_string<XMLCh> xmlName = Utf8ToXml(TbMacRomanToUtf8(name));
  if (xmlName.empty() || !XMLChar1_0::isValidName(xmlName.c_str())) {
    FailXmlCommand(kXmlErrorBadName);
    return;
  }
  std::vector<std::pair<std::string, std::string>> attributes;
  bool ok = true;
  for (int16_t i = 3; ok && i + 1 <= call.paramCount; i = int16_t(i + 2)) {
    std::vector<std::string> names, values;
    if (TextArrayOf(call, i, &names) && TextArrayOf(call, int16_t(i + 1), &values)) {
      // Names without a value get an empty one: three names with two values give the third "".
      // Extra values are never reached, because the loop below runs over the names.
      values.resize(std::max(values.size(), names.size()));
    } else if (IsTextKind(GetParameterKind(call, i)) && IsTextKind(GetParameterKind(call, int16_t(i + 1)))) {
      names = {ParamToText(call, i)};
      values = {ParamToText(call, int16_t(i + 1))};
    } else {
      FailXmlCommand(kErrorUnpairedKinds);
      ok = false;
      break;
    }
    for (size_t j = 0; j < names.size(); ++j) {
      if (names[j].empty()) {
        FailXmlCommand(kXmlErrorEmptyAttributeName);
        ok = false;
        break;
      }
      attributes.emplace_back(names[j], values[j]);
    }
  }
  writer->StartElement(name, attributes);
  if (ok) SetOK(true);
}

void CmdEndElement(CommandCall& call) {
  XMLQ9SaxWriter* writer = WriterFor(ReferenceParam(call));
  if (!writer) return;
  if (!writer->EndElement()) {
    FailXmlCommand(kErrorNoOpenElement);
    return;
  }
  SetOK(true);
}

void CmdWriteCharacters(CommandCall& call) {
  XMLQ9SaxWriter* writer = WriterFor(ReferenceParam(call));
  if (!writer) return;
  // No line break follows the closed tag, so the element's contents begin with exactly the text
  // given.
  writer->ClosePendingStartTag(false);
  const std::string text = ParamToText(call, 2);
  writer->Text(call.command == kCmdWriteCdata ? "<![CDATA[" + text + "]]>" : text);
  SetOK(true);
}

void CmdNextSaxEvent(CommandCall& call) {
  // Set first, so that -1 is the answer if no reader can be had.
  SetResultLong(call, -1);
  XMLQ9SaxReader* reader = ReaderFor(ReferenceParam(call));
  if (!reader) return;
  // An event handed out stays at the front, marked as delivered, so that a read command can fetch
  // its contents afterwards. This call then drops it if nobody did.
  std::deque<SAXQ9Node>& queue = reader->Queue();
  while (!queue.empty() && queue.front().delivered) queue.pop_front();
  bool failed = false;
  // Parses only while nothing is queued, so an event already handed out cannot grow by merging. A
  // step that queues nothing is followed by another.
  while (queue.empty() && reader->ReadNextPart(&failed)) {
  }
  if (failed) FailXmlCommand(kErrorSaxRead);
  // Tested again and not concluded from the loop, because the last step may queue events and still
  // return false. Once all are gone, each further call answers the end of the document.
  if (queue.empty()) {
    SetResultLong(call, kEventEndDocument);
    return;
  }
  queue.front().delivered = true;
  SetResultLong(call, queue.front().kind);
}

int16_t KindOfReadCommand(int16_t command) {
  switch (command) {
    case kCmdReadSaxDeclaration: return kEventDeclaration;
    case kCmdReadSaxComment: return kEventComment;
    case kCmdReadSaxProcessingInstruction: return kEventInstruction;
    case kCmdReadSaxElement: return kEventStartElement;
    case kCmdReadSaxCharacters: return kEventCharacters;
    case kCmdReadSaxCdata: return kEventCdata;
    default: return kEventKind8;
  }
}

void CmdReadSaxEvent(CommandCall& call) {
  XMLQ9SaxReader* reader = ReaderFor(ReferenceParam(call));
  if (!reader) return;
  const int16_t kind = KindOfReadCommand(call.command);
  std::deque<SAXQ9Node>& queue = reader->Queue();
  // The element command accepts an end event too, so a method can learn the name of the element
  // that ends. Events in front that do not fit are discarded, so asking for the wrong kind loses
  // them.
  const auto counts = [kind](const SAXQ9Node& n) {
    return n.kind == kind || (kind == kEventStartElement && n.kind == kEventEndElement);
  };
  while (!queue.empty() && !counts(queue.front())) queue.pop_front();
  if (queue.empty()) {
    FailXmlCommand(kErrorNoEventOfThatKind);
    return;
  }
  // Copied before it is removed, as the contents are needed for the parameters below.
  const SAXQ9Node node = queue.front();
  queue.pop_front();
  StoreTextInParam(call, 2, LanguageText(node.text[0]));
  if (call.paramCount >= 3 && node.kind != kEventComment) StoreTextInParam(call, 3, LanguageText(node.text[1]));
  // Only "yes" gives true; "no" and a declaration that says nothing of standalone both give false.
  if (node.kind == kEventDeclaration && call.paramCount >= 4) SetVariableParamBoolean(call, 4, node.text[2] == "yes");
  // An end event brings no attributes, so the arrays of parameters 4 and 5 are touched for a start
  // only.
  if (node.kind == kEventStartElement && call.paramCount > 3) ListsToArrayParams(call, 4, node.names, node.values);
}

}  // namespace

// Gives true only when the reference had a reader, whose file is closed here. After a writer alone
// it gives false and the file stays open.
bool CloseXmlReference(int32_t reference) {
  XMLMgr& manager = CurrentXMLMgr();
  const int16_t file = int16_t(reference);
  if (const auto found = manager.writers.find(file); found != manager.writers.end()) {
    // Ends the elements still open, innermost first, so the file is left with matching tags. This
    // must come before the erase, since the writer itself writes them.
    while (found->second->EndElement()) {
    }
    manager.writers.erase(found);
  }
  const auto reader = manager.readers.find(file);
  if (reader == manager.readers.end()) return false;
  // The reader is destroyed before the file is closed, because its parser reads through that
  // file's descriptor.
  manager.readers.erase(reader);
  TbCloseFile(file);
  return true;
}

void RegisterXmlSequentialCommands() {
  RegisterCommandRoutine(kCmdOpenXmlWriter, Guarded<CmdOpenXmlWriter>);
  for (int16_t markup : {kCmdWriteDoctype, kCmdWriteComment, kCmdWriteProcessingInstruction})
    RegisterCommandRoutine(markup, Guarded<CmdWriteMarkup>);
  RegisterCommandRoutine(kCmdStartElement, Guarded<CmdStartElement>);
  RegisterCommandRoutine(kCmdStartElementWithArrays, Guarded<CmdStartElementWithArrays>);
  RegisterCommandRoutine(kCmdEndElement, Guarded<CmdEndElement>);
  RegisterCommandRoutine(kCmdWriteCharacters, Guarded<CmdWriteCharacters>);
  // Shares the routine for characters, which adds the CDATA marks when call.command carries this
  // number.
  RegisterCommandRoutine(kCmdWriteCdata, Guarded<CmdWriteCharacters>);
  RegisterCommandRoutine(kCmdNextSaxEvent, Guarded<CmdNextSaxEvent>);
  for (int16_t read : {kCmdReadSaxDeclaration, kCmdReadSaxComment, kCmdReadSaxProcessingInstruction, kCmdReadSaxElement,
                       kCmdReadSaxCharacters, kCmdReadSaxCdata, kCmdReadSaxKind8})
    RegisterCommandRoutine(read, Guarded<CmdReadSaxEvent>);
}
