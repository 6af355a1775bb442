/*
 * Carries a design object's comment between a text editor and its resource, packing text, styles
 * and selection into one record and unpacking it again. A save takes a record from CommentRecordOf
 * and passes it to StoreComment. A load goes through LoadCommentInto, which copies the resource's
 * bytes, lets go of the handle and has ReadCommentRecord split them before the text reaches the
 * editor. The three steps share no state, so each can be called without the others.
 */
#include "design/methods/CommentRecord.h"

#include <cstring>

#include "platform/porting/TbMemory.h"
#include "toolbox/streams/VResourceFile.h"
#include "toolbox/text/VTextEditorImp.h"

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  const size_t at = out.size();
  out.resize(at + 4);
  std::memcpy(out.data() + at, &v, 4);
}

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool swapped = false;

  // A failed read leaves the output as it was. Both tests subtract from size instead of adding to
  // at, so a huge length in the data cannot wrap round; this needs at never to pass size.
  bool Take32(uint32_t* v) {
    if (size - at < 4) return false;
    uint32_t raw;
    std::memcpy(&raw, data + at, 4);
    *v = swapped ? __builtin_bswap32(raw) : raw;
    at += 4;
    return true;
  }
  bool Has(uint32_t n) const { return size - at >= n; }
};

uint16_t Host16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

}  // namespace

// Fields follow each other without padding, so the text can leave later integers unaligned. Five
// bytes of text without styles make 37 bytes: 12, then 4 + 5, then 16.
std::vector<uint8_t> BuildCommentRecord(const CommentContent& c) {
  std::vector<uint8_t> out;
  Put32(out, kCommentTag);
  Put32(out, kCommentVersion);
  Put32(out, uint32_t(c.styles.size()));
  out.insert(out.end(), c.styles.begin(), c.styles.end());
  Put32(out, uint32_t(c.text.size()));
  out.insert(out.end(), c.text.begin(), c.text.end());
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, uint32_t(c.selectionStart));
  Put32(out, uint32_t(c.selectionEnd));
  return out;
}

bool ReadCommentRecord(const uint8_t* data, size_t size, CommentContent* c) {
  *c = CommentContent{};
  if (!data || size < 4) return false;
  const uint16_t form = Host16(data + 2);
  if (form == 0) return false;
  Reader in{data, size};
  // Bytes 2 and 3 hold the older form's version. If a little-endian host reads them as 0x0100, the
  // record has the other byte order and its length is swapped too.
  if (form == 1 || __builtin_bswap16(form) == 1) {
    in.swapped = form != 1;
    uint32_t length = 0;
    in.at = 4;
    if (!in.Take32(&length) || !in.Has(length)) return false;
    c->text.assign(data + in.at, data + in.at + length);
    return true;
  }
  uint32_t tag = 0, version = 0;
  in.Take32(&tag);
  in.Take32(&version);
  // The version also reveals the byte order: 128 written the other way reads as 0x80000000.
  if (version != kCommentVersion) {
    if (__builtin_bswap32(version) != kCommentVersion) return false;
    in.swapped = true;
  }
  uint32_t styleSize = 0, textSize = 0;
  if (!in.Take32(&styleSize) || !in.Has(styleSize)) return false;
  c->styles.assign(data + in.at, data + in.at + styleSize);
  in.at += styleSize;
  if (!in.Take32(&textSize) || !in.Has(textSize)) return false;
  c->text.assign(data + in.at, data + in.at + textSize);
  in.at += textSize;
  // A record that ends within these four values is still good, with its selection left at 0, 0.
  uint32_t values[4] = {};
  for (uint32_t& v : values)
    if (!in.Take32(&v)) return true;
  c->selectionStart = int32_t(values[2]);
  c->selectionEnd = int32_t(values[3]);
  return true;
}

bool StoreComment(VResourceFile& file, TbTypeCode type, int16_t number, const std::vector<uint8_t>& record) {
  if (record.size() >= size_t(kCommentRecordLimit)) return false;
  if (TbHandle h = file.GetResource(type, number, nullptr)) {
    // The resize comes first, and *h is read only after it, since resizing may move the block.
    const bool sized = file.SetResourceSize(h, int32_t(record.size()));
    if (sized) {
      std::memcpy(*h, record.data(), record.size());
      file.WriteResourceHandle(h);
    }
    file.ReleaseResourceHandle(h);
    return sized;
  }
  if (file.AddResourceData(type, number, nullptr, record.data(), int32_t(record.size())) == -1) return false;
  file.UpdateFile();
  return true;
}

bool LoadCommentInto(VTextEditorImp& editor, VResourceFile& file, TbTypeCode type, int16_t number, int16_t mode) {
  std::vector<uint8_t> data;
  if (TbHandle h = file.GetResource(type, number, nullptr)) {
    const int32_t size = file.GetResourceSize(h);
    if (size > 0 && *h) data.assign(reinterpret_cast<const uint8_t*>(*h), reinterpret_cast<const uint8_t*>(*h) + size);
    file.ReleaseResourceHandle(h);
  }
  CommentContent content;
  if (!ReadCommentRecord(data.data(), data.size(), &content)) {
    // Replacing with nothing clears the editor, so it does not keep the text of the object shown
    // before; an insertion leaves it alone.
    if (mode == 1) editor.SetTextBytes(nullptr, 0, 1);
    return false;
  }
  int32_t at = 0, ignored = 0;
  editor.GetSelection(&at, &ignored);
  if (!editor.SetTextBytes(content.text.data(), int32_t(content.text.size()), mode)) return false;
  if (!content.styles.empty()) {
    // Here a spare byte that is not 0 carries the face.
    std::vector<uint8_t> styles = content.styles;
    // Runs of 20 bytes start after the first two bytes; an incomplete last run is left as it is.
    for (size_t p = 2; p + 20 <= styles.size(); p += 20)
      if (styles[p + 11] != 0) styles[p + 10] = styles[p + 11], styles[p + 11] = 0;
    editor.ApplyStyleRuns(styles.data(), styles.size(), mode);
  }
  // The stored positions count from the start of the comment, so they fit only when it replaced
  // the whole text.
  if (mode == 1) editor.SetSelection(content.selectionStart, content.selectionEnd);
  return true;
}

std::vector<uint8_t> CommentRecordOf(VTextEditorImp& editor, bool withSelection) {
  CommentContent c;
  c.text = editor.GetTextBlock(true);
  c.styles = editor.GetStyleScrap();
  if (withSelection) editor.GetSelection(&c.selectionStart, &c.selectionEnd);
  return BuildCommentRecord(c);
}
