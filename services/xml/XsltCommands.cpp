// XsltCommands: one transformer per language process, made on first use. Outside entities of the
// documents the transformer reads resolve to nothing; Xalan's exceptions stop at this file.
#include "services/xml/XsltCommands.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <xalanc/PlatformSupport/DOMStringHelper.hpp>
#include <xalanc/XSLT/ProblemListener.hpp>
#include <xalanc/XSLT/XSLTInputSource.hpp>
#include <xalanc/XSLT/XSLTResultTarget.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/EntityResolver.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/XMLException.hpp>

#include "language/commands/CommandErrors.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DocumentPaths.h"
#include "language/commands/ParameterStorage.h"
#include "language/core/CommandDispatch.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbTextConversion.h"
#include "services/xml/XmlCommandValues.h"
#include "services/xml/XmlDocuments.h"
#include "services/xml/XmlState.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/system/ProcessTable.h"
#include "language/core/LanguageTask.h"
#include "language/core/RuntimeErrors.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

enum : int16_t {
  kCmdXsltTransform = 882,
  kCmdSetXsltParameter = 883,
  kCmdGetLastXsltError = 884,
};
constexpr int16_t kXsltError = 9980;
constexpr int32_t kXsltErrorOfParser = 1;
constexpr int32_t kXsltErrorOfProcessor = 2;

// While the document is parsed, every outside entity (a DTD, an entity, whatever it names) is read
// as nothing. Then what the stylesheet names (an include, an import, a document()) is refused with
// its name: an empty stylesheet would bring the processor down, and nothing outside the two inputs
// is read.
class NoOutsideEntities : public xercesc::EntityResolver {
 public:
  xercesc::InputSource* resolveEntity(const XMLCh*, const XMLCh* systemId) override {
    if (fRefusing) throw xercesc::SAXException(("Nothing outside the transformation's inputs is read: " +
                                                XmlToUtf8(systemId)).c_str());
    static const XMLByte kNothing[1] = {0};
    return new xercesc::MemBufInputSource(kNothing, 0, "none", false);
  }
  void StartRefusing() { fRefusing = true; }

 private:
  bool fRefusing = false;
};

XSLTCommands& CommandsOfThisProcess() {
  std::shared_ptr<XSLTCommands>& commands = CurrentXmlState().xslt[CurrentProcessNumber()];
  if (!commands) commands = std::make_shared<XSLTCommands>();
  return *commands;
}

// The native path that the text of parameter n names, and whether a file is there.
std::string PathParam(CommandCall& call, int16_t n, bool* exists = nullptr) {
  return ParamPathToNative(ParamToText(call, n), exists);
}

bool ReadFile(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// The three parameters as BLOBs (their bytes, the result into the third) or as paths.
void CmdXsltTransform(CommandCall& call) {
  XSLTCommands& x = CommandsOfThisProcess();
  x.XSLTResetError();
  const uint8_t kind = GetParameterKind(call, 1);
  if (call.paramCount < 3 || GetParameterKind(call, 2) != kind || GetParameterKind(call, 3) != kind) {
    x.XSLTRecordError(kXsltErrorOfParser, "The command was expecting blob or str variables", 0, 0);
    return;
  }
  if (kind == kLangBlob) {
    std::string result;
    if (x.XSLTTransformMemory(ParamToText(call, 1), ParamToText(call, 2), &result) != 0) return;
    TbHandle h = NewMemHandleQuiet(int32_t(result.size()));
    if (!h) return;
    if (!result.empty()) std::memcpy(*h, result.data(), result.size());
    SetParameterBlob(call, 3, h);
    return;
  }
  if (kind != kLangText && kind != kLangShortString && kind != kLangFixedString) {
    x.XSLTRecordError(kXsltErrorOfParser, "The command was expecting blob or str variables", 0, 0);
    return;
  }
  bool xmlThere = false, xslThere = false;
  const std::string xml = PathParam(call, 1, &xmlThere), xsl = PathParam(call, 2, &xslThere);
  if (!xmlThere || !xslThere) {
    x.XSLTRecordError(kXsltErrorOfParser, "Could not find input file", 0, 0);
    return;
  }
  x.XSLTTransformFiles(xml, xsl, PathParam(call, 3));
}

void CmdSetXsltParameter(CommandCall& call) {
  XSLTCommands& x = CommandsOfThisProcess();
  x.XSLTResetError();
  x.XSLTSetParameter(TbMacRomanToUtf8(ParamToText(call, 1)), TbMacRomanToUtf8(ParamToText(call, 2)));
  SetOK(true);
}

void CmdGetLastXsltError(CommandCall& call) {
  const auto found = CurrentXmlState().xslt.find(CurrentProcessNumber());
  if (found == CurrentXmlState().xslt.end() || !found->second) return;
  const XSLTCommands& x = *found->second;
  StoreTextInParam(call, 1, LanguageText(x.message));
  if (call.paramCount >= 2) SetVariableParamLong(call, 2, x.line);
  if (call.paramCount >= 3) SetVariableParamLong(call, 3, x.column);
}

// The result as a whole file: a run stopped halfway leaves the old file, never part of a new one.
bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".q9tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  bool failed = false;
  while (done < bytes.size() && !failed) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno != EINTR) failed = true;
    if (n > 0) done += size_t(n);
  }
  failed = failed || ::fsync(fd) != 0;
  failed = ::close(fd) != 0 || failed;
  if (failed || ::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

std::string Utf8OfXalan(const xalanc::XalanDOMString& text) {
  xalanc::CharVectorType bytes;
  text.transcode(bytes);
  std::string out(bytes.begin(), bytes.end());
  while (!out.empty() && out.back() == '\0') out.pop_back();
  return out;
}

std::string Utf8OfXerces(const XMLCh* text) { return XmlToUtf8(text); }

// The alert of an XSLT error, where the process may talk to the user (the error method takes it when
// the process has one). The last error is the XSLT error either way.
void XSLTErrorAlert(const std::string& message, int32_t line, int32_t column) {
  const LanguageTask* task = CurrentLanguageTask();
  if (!task || task->errorMethodArmed || !task->interfaceFlag || task->webNesting > 0 || !AlertsAllowed()) {
    RaiseCommandError(kXsltError);
    return;
  }
  ReportXSLTError(TbUtf8ToMacRomanApproximately(message), line, column);
  // The error is recorded as any command's, without the runtime error's own dialog after this one.
  SetAlertsAllowed(false);
  RaiseCommandError(kXsltError);
  SetAlertsAllowed(true);
}

}  // namespace

// The parser's errors of a run: errors and fatal errors are the run's parser error, warnings nothing.
class SAXXSLTHandlers : public xercesc::ErrorHandler {
 public:
  explicit SAXXSLTHandlers(XSLTCommands& owner) : fOwner(owner) {}
  void warning(const xercesc::SAXParseException&) override {}
  void error(const xercesc::SAXParseException& e) override { Record(e); }
  void fatalError(const xercesc::SAXParseException& e) override { Record(e); }
  void resetErrors() override {}

 private:
  void Record(const xercesc::SAXParseException& e) {
    fOwner.XSLTRecordError(kXsltErrorOfParser, Utf8OfXerces(e.getMessage()), 0, 0);
  }
  XSLTCommands& fOwner;
};

// The processor's problems: only errors count, each with its source (1 the parser, 2 the processor,
// 3 XPath) as the code and its place.
class XSLTProblemListener : public xalanc::ProblemListener {
 public:
  explicit XSLTProblemListener(XSLTCommands& owner) : fOwner(owner) {}
  void setPrintWriter(xalanc::PrintWriter*) override {}
  void problem(eSource source, eClassification classification, const xalanc::XalanDOMString& msg,
               const xercesc::Locator* locator, const xalanc::XalanNode*) override {
    Record(source, classification, msg, locator ? int32_t(locator->getLineNumber()) : 0,
           locator ? int32_t(locator->getColumnNumber()) : 0);
  }
  void problem(eSource source, eClassification classification, const xalanc::XalanDOMString& msg,
               const xalanc::XalanNode*) override {
    Record(source, classification, msg, 0, 0);
  }
  void problem(eSource source, eClassification classification, const xalanc::XalanNode*,
               const xalanc::ElemTemplateElement*, const xalanc::XalanDOMString& msg, const xalanc::XalanDOMChar*,
               xalanc::XalanFileLoc lineNo, xalanc::XalanFileLoc charOffset) override {
    Record(source, classification, msg, Place(lineNo), Place(charOffset));
  }

 private:
  static int32_t Place(xalanc::XalanFileLoc at) {
    return at == xalanc::XalanFileLoc(-1) || at > xalanc::XalanFileLoc(INT32_MAX) ? 0 : int32_t(at);
  }
  void Record(eSource source, eClassification classification, const xalanc::XalanDOMString& msg, int32_t line,
              int32_t column) {
    if (classification != eError) return;
    fOwner.XSLTRecordError(int32_t(source) + 1, Utf8OfXalan(msg), line, column);
  }
  XSLTCommands& fOwner;
};

XSLTCommands::XSLTCommands()
    : fTransformer(std::make_unique<xalanc::XalanTransformer>()),
      fHandlers(std::make_unique<SAXXSLTHandlers>(*this)),
      fListener(std::make_unique<XSLTProblemListener>(*this)) {
  fTransformer->setErrorHandler(fHandlers.get());
  fTransformer->setProblemListener(fListener.get());
}

XSLTCommands::~XSLTCommands() {
  fTransformer->setErrorHandler(nullptr);
  fTransformer->setProblemListener(nullptr);
}

// The processor keeps no count of its starts: it is started once for the program and never ended.
void XSLTLibraryInit() {
  XMLLibraryInit();
  try {
    xalanc::XalanTransformer::initialize();
  } catch (...) {
  }
}

void XSLTCommands::XSLTResetError() {
  code = 0;
  message.clear();
  line = column = 0;
  SetOK(true);
}

void XSLTCommands::XSLTRecordError(int32_t errorCode, const std::string& text, int32_t atLine, int32_t atColumn) {
  if (code != 0) return;
  code = errorCode;
  message = text;
  line = atLine;
  column = atColumn;
  SetOK(false);
  XSLTErrorAlert(text, atLine, atColumn);
}

int32_t XSLTCommands::XSLTTransformFiles(const std::string& xmlPath, const std::string& xslPath,
                                         const std::string& resultPath) {
  std::string xml, xsl, result;
  if (xmlPath.empty() || xslPath.empty() || resultPath.empty() || !ReadFile(xmlPath, &xml) || !ReadFile(xslPath, &xsl)) {
    XSLTRecordError(kXsltErrorOfParser, "Could not find input file", 0, 0);
    return 1;
  }
  if (XSLTTransformMemory(xml, xsl, &result) != 0) return 1;
  if (!WriteWholeFile(resultPath, result)) {
    XSLTRecordError(kXsltErrorOfParser, "Could not write the result file", 0, 0);
    return 1;
  }
  return 0;
}

int32_t XSLTCommands::XSLTTransformMemoryWithXSLFile(const std::string& xml, const std::string& xslPath,
                                                     std::string* result) {
  std::string xsl;
  if (xslPath.empty() || !ReadFile(xslPath, &xsl) || xsl.empty()) {
    XSLTRecordError(kXsltErrorOfParser, "Could not find input file", 0, 0);
    return 1;
  }
  return XSLTTransformMemory(xml, xsl, result);
}

int32_t XSLTCommands::XSLTSetParameter(const std::string& name, const std::string& expression) {
  if (name.empty() || expression.empty()) return 1;
  try {
    fTransformer->setStylesheetParam(name.c_str(), expression.c_str());
  } catch (...) {
    return 1;
  }
  return 0;
}

int32_t XSLTCommands::XSLTTransformMemory(const std::string& xml, const std::string& xsl, std::string* result) {
  // The bounded parser reads the document first: what it refuses is not handed to the transformer.
  XmlParseProblem problem;
  XMLQ9Doc* checked = ParseXmlBytes(xml, "Blob", XmlParseOptions{}, &problem);
  if (!checked) {
    XSLTRecordError(kXsltErrorOfParser, problem.message, problem.line, problem.column);
    return 1;
  }
  CurrentXMLMgr().RemoveDocument(checked->Identity());
  NoOutsideEntities resolver;
  fTransformer->setEntityResolver(&resolver);
  std::istringstream xmlStream(xml), xslStream(xsl);
  std::ostringstream out;
  int status = 0;
  const xalanc::XalanParsedSource* parsed = nullptr;
  try {
    status = fTransformer->parseSource(xalanc::XSLTInputSource(xmlStream), parsed);
    resolver.StartRefusing();
    if (status == 0)
      status = fTransformer->transform(*parsed, xalanc::XSLTInputSource(xslStream), xalanc::XSLTResultTarget(out));
  } catch (...) {
    status = -1;
  }
  if (parsed) fTransformer->destroyParsedSource(parsed);
  fTransformer->setEntityResolver(nullptr);
  if (status != 0) {
    // The listener or the handler told the first error already; a failure they missed is the processor's.
    const char* why = fTransformer->getLastError();
    XSLTRecordError(kXsltErrorOfProcessor, why && *why ? why : "The transformation failed", 0, 0);
    return 1;
  }
  *result = out.str();
  return 0;
}

void RegisterXsltCommands() {
  RegisterCommandRoutine(kCmdXsltTransform, CmdXsltTransform);
  RegisterCommandRoutine(kCmdSetXsltParameter, CmdSetXsltParameter);
  RegisterCommandRoutine(kCmdGetLastXsltError, CmdGetLastXsltError);
}
