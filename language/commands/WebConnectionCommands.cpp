// WebConnectionCommands: what a method serving a web connection hands to the server or reads from
// it: a blob as the reply body, the request's body, raw reply output (its own head first), template
// tags expanded over a text of its own, and the server's root folder. Outside a web process the
// ones that need the connection do nothing.
#include <algorithm>
#include <cstring>
#include <string>

#include "language/commands/CommandSupport.h"
#include "language/commands/ParameterStorage.h"
#include "language/commands/TextParameters.h"
#include "language/commands/WebCommands.h"
#include "language/core/CommandDispatch.h"
#include "language/core/ValueTexts.h"
#include "platform/porting/TbTextConversion.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

enum : int16_t {
  kCmdSendBlobReply = 654,
  kCmdGetWebRootFolder = 715,
  kCmdGetRequestBody = 814,
  kCmdSendRawReplyData = 815,
  kCmdProcessTemplateTags = 816,
};

constexpr size_t kMostContentType = 255;

// At most the handle's own size, whatever length the value claims.
std::string HandleBytes(TbHandle h, int32_t length) {
  if (!h || !*h) return {};
  const int32_t size = std::max<int32_t>(0, TbGetHandleSize(h));
  return std::string(*h, size_t(std::clamp<int32_t>(length, 0, size)));
}

std::string ValueTextBytes(const LangValue& v) {
  switch (v.tag) {
    case kLangShortString: return std::string(reinterpret_cast<const char*>(v.string + 1), v.string[0]);
    case kLangFixedString: return std::string(reinterpret_cast<const char*>(v.fixed.string + 1), v.fixed.string[0]);
    case kLangText:
      return HandleBytes(v.text.handle, std::min<int32_t>(v.text.length, kLongTextLimit));
    default: return {};
  }
}

// Parameter n as bytes, given as a value or as a variable or field: a blob's as they are, a text's
// characters (isText); false for any other kind.
bool ReadBlobOrText(CommandCall& call, int16_t n, std::string* bytes, bool* isText) {
  if (n > call.paramCount) return false;
  const LangValue* given = ParamValueAt(call, n);
  LangValue held;
  if (!given) {
    if (TbHandle blob = GetParameterBlob(call, n, held)) {
      *bytes = HandleBytes(blob, TbGetHandleSize(blob));
      *isText = false;
      return true;
    }
    given = &held;
  }
  if (given->tag == kLangBlob) {
    *bytes = HandleBytes(given->sized.handle, given->sized.handle ? TbGetHandleSize(given->sized.handle) : 0);
    *isText = false;
    return true;
  }
  if (!IsTextKind(given->tag)) return false;
  *bytes = ValueTextBytes(*given);
  *isText = true;
  return true;
}

// Into a blob parameter as its bytes, into any other as a text of at most 32,000 characters.
void StoreBlobOrText(CommandCall& call, int16_t n, const std::string& bytes) {
  if (GetParameterKind(call, n) == kLangBlob) {
    TbHandle h = NewMemHandleQuiet(int32_t(bytes.size()));
    if (!h) return;
    if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
    SetParameterBlob(call, n, h);
    return;
  }
  SetVariableParamBytes(call, n, bytes.data(), int32_t(std::min<size_t>(bytes.size(), kLongTextLimit)));
}

bool BooleanParam(const CommandCall& call, int16_t n) {
  const LangValue* v = ParamValueAt(call, n);
  return v && v->tag == kLangBoolean && v->boolean != 0;
}

// A parameter holding no blob sends an empty body.
void CmdSendBlobReply(CommandCall& call) {
  SetOK(false);
  std::string type;
  if (call.paramCount >= 2) type = TextParam(call, 2).substr(0, kMostContentType);
  const bool expandTags = call.paramCount == 3 && BooleanParam(call, 3);
  std::string body;
  bool isText = false;
  if (!ReadBlobOrText(call, 1, &body, &isText) || isText) body.clear();
  const WebCommandServices& web = Installed<WebCommandServices>();
  if (web.serving()) SetOK(web.sendBlob(type, body, expandTags));
}

// A variable of another kind, or a request without a body, is left as it is; OK is not touched.
void CmdGetRequestBody(CommandCall& call) {
  const WebCommandServices& web = Installed<WebCommandServices>();
  std::string body;
  if (!web.serving() || !web.requestBody(&body)) return;
  const uint8_t kind = GetParameterKind(call, 1);
  if (kind == kLangBlob || IsTextKind(kind)) StoreBlobOrText(call, 1, body);
}

void CmdSendRawReplyData(CommandCall& call) {
  SetOK(false);
  std::string bytes;
  bool isText = false;
  if (!ReadBlobOrText(call, 1, &bytes, &isText)) return;
  const bool chunked = call.paramCount >= 2 && IsStarParameter(call, 2);
  const WebCommandServices& web = Installed<WebCommandServices>();
  if (web.serving()) SetOK(web.sendRawData(bytes, isText, chunked));
}

void CmdProcessTemplateTags(CommandCall& call) {
  std::string input;
  bool isText = false;
  if (!ReadBlobOrText(call, 1, &input, &isText)) return;
  StoreBlobOrText(call, 2, Installed<WebCommandServices>().processTemplateTags(input));
  SetOK(true);
}

void CmdGetWebRootFolder(CommandCall& call) {
  std::string folder;
  const bool found = Installed<WebCommandServices>().webRootFolder(&folder);
  SetOK(found);
  SetResultBytes(call, found ? TbUtf8ToMacRomanApproximately(folder) : std::string());
}

}  // namespace

void RegisterWebConnectionCommands() {
  RegisterCommandRoutine(kCmdSendBlobReply, CmdSendBlobReply);
  RegisterCommandRoutine(kCmdGetWebRootFolder, CmdGetWebRootFolder);
  RegisterCommandRoutine(kCmdGetRequestBody, CmdGetRequestBody);
  RegisterCommandRoutine(kCmdSendRawReplyData, CmdSendRawReplyData);
  RegisterCommandRoutine(kCmdProcessTemplateTags, CmdProcessTemplateTags);
}
