// XsltCommands: one transformer per language process, made on first use. Outside entities of the
// documents the transformer reads resolve to nothing; Xalan's exceptions stop at this file.
#include "services/xml/XsltCommands.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include <xalanc/XSLT/XSLTInputSource.hpp>
#include <xalanc/XSLT/XSLTResultTarget.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/EntityResolver.hpp>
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
#include "toolbox/system/ProcessTable.h"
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

// Every outside entity (a DTD, an entity, whatever it names) is read as nothing.
class NoOutsideEntities : public xercesc::EntityResolver {
 public:
  xercesc::InputSource* resolveEntity(const XMLCh*, const XMLCh*) override {
    static const XMLByte kNothing[1] = {0};
    return new xercesc::MemBufInputSource(kNothing, 0, "none", false);
  }
};

XSLTCommands& CommandsOfThisProcess() {
  std::shared_ptr<XSLTCommands>& commands = CurrentXmlState().xslt[CurrentProcessNumber()];
  if (!commands) commands = std::make_shared<XSLTCommands>();
  return *commands;
}

// The native path that the text of parameter n names.
std::string PathParam(CommandCall& call, int16_t n) {
  const std::string text = ParamToText(call, n);
  unsigned char pascal[256];
  pascal[0] = uint8_t(std::min<size_t>(text.size(), 255));
  std::memcpy(pascal + 1, text.data(), pascal[0]);
  return NativePathOfText(pascal);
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
  x.ResetError();
  const uint8_t kind = GetParameterKind(call, 1);
  if (call.paramCount < 3 || GetParameterKind(call, 2) != kind || GetParameterKind(call, 3) != kind) {
    x.RecordError(kXsltErrorOfParser, "The command was expecting blob or str variables", 0, 0);
    return;
  }
  if (kind == kLangBlob) {
    std::string result;
    if (x.TransformMemory(ParamToText(call, 1), ParamToText(call, 2), &result) != 0) return;
    TbHandle h = NewMemHandleQuiet(int32_t(result.size()));
    if (!h) return;
    if (!result.empty()) std::memcpy(*h, result.data(), result.size());
    SetParameterBlob(call, 3, h);
    return;
  }
  if (kind != kLangText && kind != kLangShortString && kind != kLangFixedString) {
    x.RecordError(kXsltErrorOfParser, "The command was expecting blob or str variables", 0, 0);
    return;
  }
  std::string xml, xsl, result;
  if (!ReadFile(PathParam(call, 1), &xml) || !ReadFile(PathParam(call, 2), &xsl)) {
    x.RecordError(kXsltErrorOfParser, "Could not find input file", 0, 0);
    return;
  }
  if (x.TransformMemory(xml, xsl, &result) != 0) return;
  std::ofstream out(PathParam(call, 3), std::ios::binary | std::ios::trunc);
  out << result;
  if (!out) x.RecordError(kXsltErrorOfParser, "Could not write the result file", 0, 0);
}

void CmdSetXsltParameter(CommandCall& call) {
  XSLTCommands& x = CommandsOfThisProcess();
  x.ResetError();
  x.SetParameter(TbMacRomanToUtf8(ParamToText(call, 1)), TbMacRomanToUtf8(ParamToText(call, 2)));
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

}  // namespace

XSLTCommands::XSLTCommands() { fTransformer = std::make_unique<xalanc::XalanTransformer>(); }

XSLTCommands::~XSLTCommands() = default;

// The processor keeps no count of its starts: it is started once for the program and never ended.
void XSLTLibraryInit() {
  XMLLibraryInit();
  try {
    xalanc::XalanTransformer::initialize();
  } catch (...) {
  }
}

void XSLTCommands::ResetError() {
  code = 0;
  message.clear();
  line = column = 0;
  SetOK(true);
}

void XSLTCommands::RecordError(int32_t errorCode, const std::string& text, int32_t atLine, int32_t atColumn) {
  if (code != 0) return;
  code = errorCode;
  message = text;
  line = atLine;
  column = atColumn;
  RaiseCommandError(kXsltError);
  SetOK(false);
}

int32_t XSLTCommands::SetParameter(const std::string& name, const std::string& expression) {
  if (name.empty() || expression.empty()) return 1;
  try {
    fTransformer->setStylesheetParam(name.c_str(), expression.c_str());
  } catch (...) {
    return 1;
  }
  return 0;
}

int32_t XSLTCommands::TransformMemory(const std::string& xml, const std::string& xsl, std::string* result) {
  // The bounded parser reads the document first: what it refuses is not handed to the transformer.
  XmlParseProblem problem;
  XMLQ9Doc* checked = ParseXmlBytes(xml, "Blob", XmlParseOptions{}, &problem);
  if (!checked) {
    RecordError(kXsltErrorOfParser, problem.message, problem.line, problem.column);
    return 1;
  }
  CurrentXMLMgr().RemoveDocument(checked->Identity());
  NoOutsideEntities resolver;
  fTransformer->setEntityResolver(&resolver);
  std::istringstream xmlStream(xml), xslStream(xsl);
  std::ostringstream out;
  int status = 0;
  try {
    status = fTransformer->transform(xalanc::XSLTInputSource(xmlStream), xalanc::XSLTInputSource(xslStream),
                                     xalanc::XSLTResultTarget(out));
  } catch (...) {
    status = -1;
  }
  fTransformer->setEntityResolver(nullptr);
  if (status != 0) {
    const char* why = fTransformer->getLastError();
    RecordError(kXsltErrorOfProcessor, why && *why ? why : "The transformation failed", 0, 0);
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
