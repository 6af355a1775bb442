// Base64Commands: a text is taken by its characters; an input that is no Base64 decodes to nothing.
// The library's routines do the work with the program's shared memory manager.
#include "services/xml/Base64Commands.h"

#include <cstring>
#include <string>

#include <xercesc/util/Base64.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "language/commands/ParameterStorage.h"
#include "language/core/CommandDispatch.h"
#include "services/xml/XmlCommandValues.h"
#include "services/xml/XmlDocuments.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/MemoryHandles.h"

using namespace xercesc;

namespace {

enum : int16_t {
  kCmdEncodeBase64 = 895,
  kCmdDecodeBase64 = 896,
};

std::string BytesOf(TbHandle h) {
  const int32_t size = h ? TbGetHandleSize(h) : 0;
  return size > 0 ? std::string(*h, size_t(size)) : std::string();
}

TbHandle HandleWith(const XMLByte* bytes, XMLSize_t length) {
  TbHandle h = NewMemHandleQuiet(int32_t(length));
  if (h && length > 0) std::memcpy(*h, bytes, length);
  return h;
}

// The library's result as a handle, its block given back.
TbHandle Adopted(XMLByte* result, XMLSize_t length) {
  TbHandle h = HandleWith(result, result ? length : 0);
  if (result) SharedXMemMgrQ9()->deallocate(result);
  return h;
}

void CmdBase64(CommandCall& call) {
  const uint8_t kind = GetParameterKind(call, 1);
  if (kind != kLangBlob && kind != kLangText && kind != kLangShortString && kind != kLangFixedString) return;
  const std::string input = ParamToText(call, 1);
  TbHandle copy = HandleWith(reinterpret_cast<const XMLByte*>(input.data()), input.size());
  if (!copy) return;
  TbHandle output = call.command == kCmdEncodeBase64 ? Base64EncodeHandle(copy) : DecodeBase64Handle(copy);
  TbDisposeHandle(copy);
  if (output) SetParameterBlob(call, 1, output);
}

}  // namespace

TbHandle Base64EncodeHandle(TbHandle bytes) {
  const std::string input = BytesOf(bytes);
  if (input.empty()) return NewMemHandleQuiet(0);
  XMLLibraryInit();
  XMLSize_t length = 0;
  XMLByte* encoded = Base64::encode(reinterpret_cast<const XMLByte*>(input.data()), input.size(), &length,
                                    SharedXMemMgrQ9());
  if (encoded && length > 0 && encoded[length - 1] == '\n') --length;
  TbHandle h = Adopted(encoded, length);
  XMLPlatformUtils::Terminate();
  return h;
}

TbHandle DecodeBase64Handle(TbHandle text) {
  const std::string input = BytesOf(text);
  // The library reads up to a zero byte: a text holding one is no Base64 as a whole.
  if (input.empty() || input.find('\0') != std::string::npos) return NewMemHandleQuiet(0);
  XMLLibraryInit();
  XMLSize_t length = 0;
  XMLByte* decoded = Base64::decode(reinterpret_cast<const XMLByte*>(input.c_str()), &length, SharedXMemMgrQ9());
  TbHandle h = Adopted(decoded, length);
  XMLPlatformUtils::Terminate();
  return h;
}

void RegisterBase64Commands() {
  RegisterCommandRoutine(kCmdEncodeBase64, CmdBase64);
  RegisterCommandRoutine(kCmdDecodeBase64, CmdBase64);
}
