#include "toolbox/streams/CIFF_File.h"

#include <vector>

#include "toolbox/values/VSharedUniString.h"
#include "toolbox/values/VStream.h"
#include "toolbox/values/VString.h"

namespace {
constexpr int32_t kStringHeader = 8;
}  // namespace

CIFF_File::CIFF_File(VStream& stream) : fStream(stream) {}

CIFF_File::~CIFF_File() = default;

int32_t CIFF_File::OnForm(IFFContext&) { return 0; }

int32_t CIFF_File::OnCat(IFFContext&) { return 0; }

int32_t CIFF_File::OnList(IFFContext&) { return 0; }

int32_t CIFF_File::OnProp(IFFContext&) { return 0; }

int32_t CIFF_File::Dispatch(int32_t kind, IFFContext& context) {
  if (kind == int32_t(kIFFForm)) return OnForm(context);
  if (kind == int32_t(kIFFCat)) return OnCat(context);
  if (kind == int32_t(kIFFList)) return OnList(context);
  return OnProp(context);
}

int32_t CIFF_File::StreamWrite(const void* data, int32_t count) { return fStream.PutData(data, count); }

int32_t CIFF_File::StreamRead(void* buffer, int32_t count, int32_t* read) {
  int32_t n = count;
  int16_t error = fStream.GetData(buffer, &n);
  *read = n;
  return error == kStreamEndOfData ? 0 : error;
}

int32_t CIFF_File::StreamMove(int32_t offset) { return fStream.MovePos(offset); }

int32_t CIFF_File::StreamSetPos(int32_t offset) { return fStream.SetPos(fStart + offset); }

int32_t CIFF_File::StreamPos() { return fStream.GetPos() - fStart; }

int32_t CIFF_File::StreamSize(int32_t* size) {
  int32_t total = fStream.GetSize();
  if (total < 0) return kIFFStreamFailed;
  *size = total - fStart;
  return 0;
}

void CIFF_File::StreamCut(int32_t end) { fStream.SetSize(fStart + end); }

int32_t CIFF_File::OpenWrite(IFFContext& context, int32_t bound) {
  int32_t r = IFFEngine::OpenWrite(context, bound);
  fContext = context;
  fOpen = r == 0;
  return r;
}

int32_t CIFF_File::OpenRead(IFFContext& context) {
  int32_t r = IFFEngine::OpenRead(context);
  fContext = context;
  fOpen = r == 0;
  return r;
}

int32_t CIFF_File::ReadFile() {
  IFFContext context;
  int32_t r = IFFEngine::ReadFile(context);
  fContext = context;
  return r;
}

int32_t CIFF_File::WriteByte(IFFContext& context, uint8_t value) { return WriteBytes(context, &value, 1); }

int32_t CIFF_File::WriteWord(IFFContext& context, int16_t value) { return WriteBytes(context, &value, 2); }

int32_t CIFF_File::WriteLong(IFFContext& context, int32_t value) { return WriteBytes(context, &value, 4); }

int32_t CIFF_File::WriteString(IFFContext& context, const VString& text) {
  int32_t bytes = text.GetLength() * text.GetCharSize();
  if (int32_t r = WriteLong(context, bytes)) return r;
  if (int32_t r = WriteLong(context, text.GetCharSet())) return r;
  const void* chars = text.LockChars();
  int32_t r = WriteBytes(context, chars, bytes);
  text.UnlockChars();
  return r;
}

int32_t CIFF_File::WriteSharedString(IFFContext& context, const VSharedUniString& text) {
  int32_t bytes = text.GetLength() * 2;
  if (int32_t r = WriteLong(context, bytes)) return r;
  if (int32_t r = WriteLong(context, kCharSetUnicode)) return r;
  return WriteBytes(context, text.GetText(), bytes);
}

// The length is checked against what the chunk holds before any buffer is sized by it.
int32_t CIFF_File::ReadStringItem(IFFContext& context, int32_t* charSet, VString* text, VSharedUniString* shared) {
  if (context.size - context.bytesSoFar < kStringHeader) return kIFFChunkTooShort;
  int32_t length = 0;
  if (int32_t r = ReadLongs(context, &length, 4)) return r;
  if (int32_t r = ReadLongs(context, charSet, 4)) return r;
  if (length < 0 || length > context.size - context.bytesSoFar) return kIFFChunkTooShort;
  if (text) text->Clear();
  if (shared) shared->MakeEmpty();
  if (length == 0) return 0;
  std::vector<uint8_t> chars(size_t(length) + 2, 0);
  int32_t r = *charSet == kCharSetUnicode ? ReadWords(context, chars.data(), length)
                                          : ReadBytes(context, chars.data(), length);
  if (r != 0) return r;
  bool known = *charSet == kCharSetMac || *charSet == kCharSetAnsi || *charSet == kCharSetUnicode;
  if (text && known) {
    if (*charSet == kCharSetUnicode) {
      text->FromUniChars(reinterpret_cast<const char16_t*>(chars.data()), 0, length / 2);
    } else {
      text->FromChars(chars.data(), 0, length, *charSet);
    }
  }
  if (shared && *charSet == kCharSetUnicode) {
    shared->Assign(reinterpret_cast<const char16_t*>(chars.data()), length / 2);
  }
  return 0;
}

int32_t CIFF_File::ReadString(IFFContext& context, VString& text) {
  int32_t charSet = 0;
  return ReadStringItem(context, &charSet, &text, nullptr);
}

int32_t CIFF_File::ReadSharedString(IFFContext& context, VSharedUniString& text) {
  int32_t charSet = 0;
  return ReadStringItem(context, &charSet, nullptr, &text);
}
