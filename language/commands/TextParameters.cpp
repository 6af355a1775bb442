#include "language/commands/TextParameters.h"

#include <cstring>

#include "language/commands/CommandSupport.h"
#include "language/core/SpareText.h"
#include "language/core/ValueTexts.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/MemoryHandles.h"

bool IsTextParam(const CommandCall& call, int16_t n) {
  const LangValue* v = ParamValueAt(call, n);
  return v && IsTextKind(v->tag);
}

std::string TextParam(const CommandCall& call, int16_t n) { return std::string(TextParamView(call, n)); }

std::string_view TextParamView(const CommandCall& call, int16_t n) {
  const LangValue* v = ParamValueAt(call, n);
  if (!v) return {};
  switch (v->tag) {
    case kLangShortString: return std::string_view(reinterpret_cast<const char*>(v->string + 1), v->string[0]);
    case kLangFixedString:
      return std::string_view(reinterpret_cast<const char*>(v->fixed.string + 1), v->fixed.string[0]);
    case kLangText: {
      if (!v->text.handle || v->text.length <= 0) return {};
      int32_t n = v->text.length;
      const int32_t held = TbGetHandleSize(v->text.handle);
      if (n > held) n = held;
      if (n > kLongTextLimit) n = kLongTextLimit;
      return std::string_view(*v->text.handle, size_t(n));
    }
    default: return {};
  }
}

bool GetValueText80OfParam(const CommandCall& call, int16_t n, unsigned char* out) {
  out[0] = 0;
  const LangValue* v = ParamValueAt(call, n);
  if (!v || !IsTextKind(v->tag)) return false;
  std::string s = TextParam(call, n);
  out[0] = uint8_t(s.size() > 80 ? 80 : s.size());
  std::memcpy(out + 1, s.data(), out[0]);
  return true;
}

namespace {

// A result slot of a fixed string takes the text cut to its capacity; apart, so that the common
// case keeps a small frame.
[[gnu::noinline]] void SetFixedStringResult(CommandCall& call, std::string_view bytes) {
  unsigned char text[256];
  text[0] = uint8_t(bytes.size() > 255 ? 255 : bytes.size());
  std::memcpy(text + 1, bytes.data(), text[0]);
  SetResultText(call, text);
}

}  // namespace

void SetResultBytes(CommandCall& call, std::string_view bytes) {
  if (!call.result) return;
  const size_t n = bytes.size() > size_t(kLongTextLimit) ? size_t(kLongTextLimit) : bytes.size();
  if (call.result->tag == kLangFixedString) {
    SetFixedStringResult(call, bytes.substr(0, n));
    return;
  }
  DisposeValue(*call.result);
  call.result->tag = kLangText;
  call.result->text = LangTextPayload{0, nullptr};
  TbHandle h = TakeTextBlock(int32_t(n));
  if (!h) return;
  if (n > 0) std::memcpy(*h, bytes.data(), n);
  call.result->text = LangTextPayload{int16_t(n), h};
}
