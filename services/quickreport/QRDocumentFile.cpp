// The report document: the bytes 0x80 0x1A and the version 2 (both big-endian words), then one IFF
// group 'REPT' in the writer's byte order. The reader sees the other order by the first group tag
// and swaps every number. Documents of versions 0 and 1 (the older fixed records) are refused.
// Whatever was read, the report is left whole: one break line per level, sort entries that name
// columns, a cross table's three columns.
#include <algorithm>
#include <cstring>
#include <set>

#include "language/core/TableDescriptors.h"
#include "services/quickreport/CQR_BuilderPlugin.h"
#include "services/quickreport/CQR_Document.h"
#include "services/quickreport/CQR_DocumentIFFReader.h"
#include "services/quickreport/CQR_Output.h"
#include "services/quickreport/QRFiles.h"
#include "toolbox/graphics/VImageData.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/VHandleStream.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/PictureValueServices.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/values/VStream.h"
#include "toolbox/values/VText.h"

namespace {

constexpr int32_t kReportGroup = int32_t(TbFourCC("REPT"));
constexpr int32_t kHeadGroup = int32_t(TbFourCC("Head"));
constexpr int32_t kFootGroup = int32_t(TbFourCC("Futr"));
constexpr int32_t kColumnGroup = int32_t(TbFourCC("Col "));
constexpr int32_t kBreakGroup = int32_t(TbFourCC("Brek"));
constexpr int32_t kVersChunk = int32_t(TbFourCC("Vers"));
constexpr int32_t kMarginsChunk = int32_t(TbFourCC("Mrgn"));
constexpr int32_t kHeightChunk = int32_t(TbFourCC("Heit"));
constexpr int32_t kStringsChunk = int32_t(TbFourCC("Strs"));
constexpr int32_t kFontChunk = int32_t(TbFourCC("Font"));
constexpr int32_t kTitleFontChunk = int32_t(TbFourCC("Tfon"));
constexpr int32_t kDataFontChunk = int32_t(TbFourCC("Lfon"));
// Info and Font occur in several kinds of group, with different contents or owners; ReadGroup
// decides by the enclosing group which method takes them.
constexpr int32_t kInfoChunk = int32_t(TbFourCC("Info"));
constexpr int32_t kSortChunk = int32_t(TbFourCC("Sort"));
constexpr int32_t kTitleBorderChunk = int32_t(TbFourCC("TBrd"));
constexpr int32_t kBorderChunk = int32_t(TbFourCC("Brdr"));
constexpr int32_t kPrintChunk = int32_t(TbFourCC("PRNT"));
constexpr int32_t kPictureChunk = int32_t(TbFourCC("PICT"));
// The first bytes of a band's picture are stored as words.
constexpr int32_t kPictureHeadBytes = 20;
constexpr int32_t kVersion = 0x00010000;
constexpr int32_t kMostBreakLines = 32;
// More break lines than a column can use come from a damaged document.
constexpr int32_t kMostStoredBreakLines = 4 * kMostBreakLines;

// The letters come out highest byte first, 0x48656164 as "Head"; a byte that is not printable
// ASCII becomes '?', so a damaged tag can still be shown.
std::string TagName(int32_t id) {
  std::string name(4, ' ');
  for (int i = 0; i < 4; ++i) {
    const char c = char((uint32_t(id) >> (24 - 8 * i)) & 0xFF);
    name[size_t(i)] = c >= 32 && c < 127 ? c : '?';
  }
  return name;
}

// Optional fields at the end of a chunk are read only while bytes remain, so a chunk written
// without them keeps the defaults.
int32_t Remaining(const IFFContext& c) { return c.size - c.bytesSoFar; }

}  // namespace

// Writing.

class QRDocumentWriter {
 public:
  QRDocumentWriter(CIFF_File& file, CQR_Document& report) : f(file), r(report) {}

  // Every step runs only while e is 0, so the first error is the one returned and nothing is
  // written after it. Headers are opened with an unknown size and need their PutChunkEnd or
  // EndWriteGroup. Info goes ahead of the columns, so the reader knows the main table before it
  // meets a column's reference.
  int32_t Write(IFFContext& top) {
    IFFContext form;
    int32_t e = f.StartWriteGroup(top, int32_t(kIFFForm), kIFFSizeUnknown, kReportGroup, form);
    if (!e) e = Long(form, kVersChunk, kVersion);
    if (!e) e = Margins(form);
    if (!e) e = Band(form, kHeadGroup, 0);
    if (!e) e = Band(form, kFootGroup, 1);
    if (!e) e = Info(form);
    if (!e && !r.fSortOrder.empty()) {
      e = f.PutChunkHeader(form, kSortChunk, kIFFSizeUnknown);
      // No count is stored: the reader takes entries until the chunk ends. They name columns by
      // number from 1, so the columns must be written in the report's order.
      for (int16_t entry : r.fSortOrder)
        if (!e) e = f.WriteWord(form, entry);
      if (!e) e = f.PutChunkEnd(form);
    }
    for (int32_t i = 0; i < r.ColumnCount() && !e; ++i) e = Column(form, *r.Column(i));
    if (!e && r.Output()) e = WriteOutputChunk(*r.Output(), f, form);
    if (!e) e = f.EndWriteGroup(form);
    return e;
  }

 private:
  int32_t Long(IFFContext& c, int32_t id, int32_t value) {
    int32_t e = f.PutChunkHeader(c, id, kIFFSizeUnknown);
    if (!e) e = f.WriteLong(c, value);
    return e ? e : f.PutChunkEnd(c);
  }

  int32_t Margins(IFFContext& c) {
    int16_t m[4];
    r.GetMargins(m);
    int32_t e = f.PutChunkHeader(c, kMarginsChunk, kIFFSizeUnknown);
    for (int16_t v : m)
      if (!e) e = f.WriteLong(c, int32_t(v));
    return e ? e : f.PutChunkEnd(c);
  }

  // The order is the one ReadFont expects: text colour, four words, name, then the two colours
  // that a chunk may lack. A field put in between would shift all that follow.
  int32_t Font(IFFContext& c, int32_t id, const CQR_FontInfo& font) {
    int32_t e = f.PutChunkHeader(c, id, kIFFSizeUnknown);
    if (!e) e = f.WriteLong(c, font.textColor);
    for (int16_t v : {font.fontNumber, font.size, font.alignment, int16_t(font.style)})
      if (!e) e = f.WriteWord(c, v);
    if (!e) e = f.WriteString(c, font.fontName);
    if (!e) e = f.WriteLong(c, font.backColor);
    if (!e) e = f.WriteLong(c, font.alternateColor);
    return e ? e : f.PutChunkEnd(c);
  }

  // The band's picture as its PICT bytes; nothing when it has none or gives no bytes.
  int32_t Picture(IFFContext& band, int32_t which) {
    const VPicture* picture = r.GetBandPicture(which);
    const VImageData* image = picture ? picture->GetPicture() : nullptr;
    TbHandle bytes = image && image->HasData() ? PictureValueToHandle(*image) : nullptr;
    if (!bytes) return 0;
    // The handle ends with the zero bytes of a language picture, which are not the picture's.
    const int32_t size = std::max<int32_t>(0, TbGetHandleSize(bytes) - 6);
    const auto* data = reinterpret_cast<const uint8_t*>(*bytes);
    // A handle of 1006 bytes gives a picture of 1000; the chunk then holds the mode in 2 bytes,
    // the size in 4, 20 bytes as words and 980 as they are. A handle of 6 bytes or less writes no
    // chunk.
    int32_t e = size > 0 ? f.PutChunkHeader(band, kPictureChunk, kIFFSizeUnknown) : 0;
    if (size > 0) {
      if (!e) e = f.WriteWord(band, int16_t(r.GetBandPictureMode(which)));
      if (!e) e = f.WriteLong(band, size);
      // Each pair is joined high byte first into a word, which the file stores in the writer's
      // byte order; BandPicture splits it the same way, so the bytes survive a swap. A picture
      // shorter than 20 bytes is filled up with zeros.
      for (int32_t i = 0; i < kPictureHeadBytes && !e; i += 2) {
        const uint8_t hi = i < size ? data[i] : 0, lo = i + 1 < size ? data[i + 1] : 0;
        e = f.WriteWord(band, uint16_t(hi << 8 | lo));
      }
      if (!e && size > kPictureHeadBytes) e = f.WriteBytes(band, data + kPictureHeadBytes, size - kPictureHeadBytes);
      if (!e) e = f.PutChunkEnd(band);
    }
    TbDisposeHandle(bytes);
    return e;
  }

  int32_t Band(IFFContext& parent, int32_t type, int32_t which) {
    IFFContext band;
    int32_t e = f.StartWriteGroup(parent, int32_t(kIFFForm), kIFFSizeUnknown, type, band);
    if (!e) e = f.PutChunkHeader(band, kHeightChunk, kIFFSizeUnknown);
    if (!e) e = f.WriteWord(band, r.GetBandHeight(which));
    if (!e) e = f.PutChunkEnd(band);
    if (!e) e = f.PutChunkHeader(band, kStringsChunk, kIFFSizeUnknown);
    for (int32_t part = 0; part < 3 && !e; ++part) e = f.WriteString(band, r.fBandTexts[which][part]);
    if (!e) e = f.PutChunkEnd(band);
    if (!e) e = Picture(band, which);
    if (!e) e = Font(band, kFontChunk, r.fBandFont[which]);
    return e ? e : f.EndWriteGroup(band);
  }

  // Three 32-bit numbers and then the frame byte: ReportChunk reads the first 12 bytes at once, so
  // nothing may come between them.
  int32_t Info(IFFContext& c) {
    int32_t e = f.PutChunkHeader(c, kInfoChunk, kIFFSizeUnknown);
    if (!e) e = f.WriteLong(c, r.ReportKind());
    if (!e) e = f.WriteLong(c, int32_t(r.MainTable()));
    if (!e) e = f.WriteLong(c, int32_t(r.BreakLevels()));
    if (!e) e = f.WriteByte(c, r.fFrame);
    return e ? e : f.PutChunkEnd(c);
  }

  int32_t Column(IFFContext& parent, CQR_Column& column) {
    IFFContext g;
    int32_t e = f.StartWriteGroup(parent, int32_t(kIFFForm), kIFFSizeUnknown, kColumnGroup, g);
    if (!e) e = Font(g, kTitleFontChunk, column.titleFont);
    if (!e) e = Font(g, kDataFontChunk, column.dataFont);
    if (!e) e = f.PutChunkHeader(g, kInfoChunk, kIFFSizeUnknown);
    if (!e) e = f.WriteWord(g, column.setWidth);
    // ColumnChunk reads these four bytes in one go and by position, so their order is part of the
    // format.
    for (uint8_t v : {column.automaticWidth, column.storedFlag, column.repeatedValuesShown, column.hidden})
      if (!e) e = f.WriteByte(g, v);
    if (!e) e = f.WriteString(g, column.title);
    if (!e) e = f.WriteString(g, column.format);
    if (!e) e = f.WriteByte(g, column.titleRowHidden);
    if (!e) e = f.WriteByte(g, column.detailRowHidden);
    if (!e) e = f.PutChunkEnd(g);
    for (int32_t c = 0; c < column.BreakCount() && !e; ++c) e = Break(g, *column.Break(c));
    if (!e && column.Reference()) e = column.Reference()->Write(f, g);
    if (!e) e = column.titleBorder.WriteTo(f, g, kTitleBorderChunk);
    if (!e) e = column.dataBorder.WriteTo(f, g, kBorderChunk);
    return e ? e : f.EndWriteGroup(g);
  }

  int32_t Break(IFFContext& parent, const CQR_BreakLine& line) {
    IFFContext g;
    int32_t e = f.StartWriteGroup(parent, int32_t(kIFFForm), kIFFSizeUnknown, kBreakGroup, g);
    if (!e) e = Font(g, kFontChunk, line.font);
    if (!e) e = f.PutChunkHeader(g, kInfoChunk, kIFFSizeUnknown);
    if (!e) e = f.WriteString(g, line.text);
    if (!e) e = f.WriteWord(g, int16_t(line.operations));
    if (!e) e = f.WriteByte(g, line.hidden);
    if (!e) e = f.WriteWord(g, line.spacing);
    if (!e) e = f.PutChunkEnd(g);
    if (!e) e = line.border.WriteTo(f, g, kBorderChunk);
    return e ? e : f.EndWriteGroup(g);
  }

  CIFF_File& f;
  CQR_Document& r;
};

// The four bytes ahead of the group are not part of it, so the IFF data starts at 4. The top group
// is closed even after an error, and the earlier error is the one reported.
int32_t CQR_Document::WriteToStream(VStream& stream) {
  const uint8_t header[4] = {uint8_t(kQRDocumentMagic >> 8), uint8_t(kQRDocumentMagic & 0xFF), 0,
                             uint8_t(kQRDocumentVersion)};
  if (stream.PutRawData(header, 4) != 0) return kQRStreamUnusable;
  CIFF_File file(stream);
  file.SetStart(4);
  IFFContext top;
  int32_t e = file.OpenWrite(top, kIFFSizeUnknown);
  if (!e) e = QRDocumentWriter(file, *this).Write(top);
  const int32_t closed = file.CloseWriteGroup(top);
  return e ? e : closed;
}

// Reading.

void CQR_DocumentIFFReader::NoteDamaged(int32_t id) {
  // Errors are noted on the way out of nested groups, so the first note is the innermost one and
  // later calls leave it. A bad Info in a column reads "REPT/Col /Info".
  if (fDamaged.empty()) fDamaged = fPath + TagName(id);
}

int32_t CQR_DocumentIFFReader::TagOfFailedHeader(const IFFContext& g) {
  // A header whose size passes its group's end was read whole: its tag lies 8 bytes back.
  VStream& stream = GetStream();
  // The stream is put back where it was, as the caller still has to close the group. If the tag
  // cannot be read, the answer stays four question marks.
  const int32_t saved = stream.GetPos();
  const int32_t at = GetStart() + g.position - 8;
  uint8_t tag[4] = {'?', '?', '?', '?'};
  int32_t count = 4;
  if (at >= GetStart() && stream.SetPos(at) == 0) stream.GetRawData(tag, &count);
  stream.SetPos(saved);
  const uint32_t big = uint32_t(tag[0]) << 24 | uint32_t(tag[1]) << 16 | uint32_t(tag[2]) << 8 | tag[3];
  const uint32_t little = uint32_t(tag[3]) << 24 | uint32_t(tag[2]) << 16 | uint32_t(tag[1]) << 8 | tag[0];
  return int32_t(g.swap ? big : little);
}

int32_t CQR_DocumentIFFReader::OnForm(IFFContext& context) {
  if (context.subtype != kReportGroup) return 0;
  return ReadGroup(context, kReportGroup);
}

// Reads one group and, by calling itself, the groups inside it. A failing chunk ends its group
// and, through the returned code, every group around it. Kinds of group and chunk that are not
// named here are passed over without an error, so a document may hold more than this reader knows.
int32_t CQR_DocumentIFFReader::ReadGroup(IFFContext& parent, int32_t type) {
  IFFContext g;
  if (int32_t r = OpenReadGroup(parent, g)) {
    NoteDamaged(type);
    return r;
  }
  const std::string outer = fPath;
  fPath += TagName(type) + "/";
  CQR_Column* column = nullptr;
  // The column joins the report before its chunks are read, so a column that fails halfway is
  // already part of it. fColumn remembers it for the break groups nested in it.
  if (type == kColumnGroup) {
    column = new CQR_Column(&fReport);
    fReport.AppendObject(column);
    fColumn = column;
  } else if (type == kBreakGroup) {
    // A break group needs a column before it, and a column takes at most 128 of them, 4 * 32. On
    // refusal the group is closed and the path put back, as at the normal end.
    if (!fColumn || fColumn->BreakCount() >= kMostStoredBreakLines) {
      CloseReadGroup(g);
      fPath = outer;
      NoteDamaged(type);
      return kQRInvalidReference;
    }
    fColumn->breakLines.Add(new CQR_BreakLine());
  }
  int32_t r = 0;
  for (;;) {
    const int32_t id = GetChunkHeader(g);
    if (id == kIFFEndOfGroup) break;
    if (id < 0) {
      NoteDamaged(TagOfFailedHeader(g));
      r = id;
      break;
    }
    if (id == int32_t(kIFFForm)) {
      const int32_t sub = g.subtype;
      if (sub == kHeadGroup || sub == kFootGroup || sub == kColumnGroup || sub == kBreakGroup)
        r = ReadGroup(g, sub);
    } else if (type == kReportGroup) {
      r = ReportChunk(g, id);
    } else if (type == kHeadGroup || type == kFootGroup) {
      r = BandChunk(g, id, type == kHeadGroup ? 0 : 1);
    } else if (type == kColumnGroup) {
      r = ColumnChunk(g, id, *column);
    } else if (type == kBreakGroup) {
      r = BreakChunk(g, id);
    }
    if (r) {
      NoteDamaged(id);
      break;
    }
  }
  CloseReadGroup(g);
  fPath = outer;
  return r;
}

int32_t CQR_DocumentIFFReader::ReadFont(IFFContext& c, CQR_FontInfo& font) {
  int32_t text = 0;
  int16_t words[4] = {0, 0, 0, 0};
  VStr<63> name;
  // Everything is read into locals first, so a chunk that breaks off leaves the font as it was. A
  // chunk without the last two colours gives 0xFFFFFF for the back colour and -1 for the alternate
  // one.
  if (int32_t r = ReadLongs(c, &text, 4)) return r;
  if (int32_t r = ReadWords(c, words, 8)) return r;
  if (int32_t r = ReadString(c, name)) return r;
  int32_t back = 0xFFFFFF, alternate = -1;
  if (Remaining(c) >= 4)
    if (int32_t r = ReadLongs(c, &back, 4)) return r;
  if (Remaining(c) >= 4)
    if (int32_t r = ReadLongs(c, &alternate, 4)) return r;
  font.textColor = text;
  font.size = words[1];
  font.alignment = words[2];
  font.style = uint8_t(words[3]);
  font.backColor = back;
  font.alternateColor = alternate < 0 ? -1 : alternate;
  // The number is the name's, looked up again: numbers differ between machines, names do not.
  font.SetFontName(name);
  return 0;
}

int32_t CQR_DocumentIFFReader::ReportChunk(IFFContext& c, int32_t id) {
  if (id == kInfoChunk) {
    int32_t v[3] = {0, 0, 0};
    uint8_t frame = 1;
    if (int32_t r = ReadLongs(c, v, 12)) return r;
    if (Remaining(c) >= 1)
      if (int32_t r = ReadBytes(c, &frame, 1)) return r;
    // Kind and table are checked before either is stored; the table must be one of the
    // structure's, from 1 to DescriptorTableCount().
    if (v[0] != kQRListReport && v[0] != kQRCrossTable) return kQRInvalidTable;
    if (v[1] < 1 || v[1] > DescriptorTableCount()) return kQRInvalidTable;
    fReport.fReportKind = v[0];
    if (fReport.Host()) fReport.Host()->ShowSurfaceForKind(v[0]);
    fReport.fMainTable = int16_t(v[1]);
    fReport.RefreshRecordCount();
    fReport.fFrame = frame ? 1 : 0;
    return 0;
  }
  if (id == kMarginsChunk) {
    int32_t m[4] = {0, 0, 0, 0};
    if (int32_t r = ReadLongs(c, m, 16)) return r;
    const int16_t margins[4] = {int16_t(m[0]), int16_t(m[1]), int16_t(m[2]), int16_t(m[3])};
    fReport.SetMargins(margins);
    return 0;
  }
  if (id == kSortChunk) {
    // Entries are taken as they come, and a single odd byte at the end is ignored. ReadFromStream
    // checks them later, when the number of columns is known.
    while (Remaining(c) >= 2) {
      int16_t entry = 0;
      if (int32_t r = ReadWords(c, &entry, 2)) return r;
      fReport.fSortOrder.push_back(entry);
    }
    return 0;
  }
  if (id == int32_t(kQROutputChunk)) {
    CQR_Output* output = ReadOutputChunk(*this, c, fReport);
    if (!output) return kQROutputUnreadable;
    fReport.SetOutput(output);
    return 0;
  }
  if (id == kPrintChunk) fPrintRead = true;
  return 0;
}

int32_t CQR_DocumentIFFReader::BandChunk(IFFContext& c, int32_t id, int32_t which) {
  if (id == kHeightChunk) {
    int16_t height = 0;
    if (int32_t r = ReadWords(c, &height, 2)) return r;
    fReport.fBandHeight[which] = height;
  } else if (id == kStringsChunk) {
    for (int32_t part = 0; part < 3 && Remaining(c) > 0; ++part)
      if (int32_t r = ReadString(c, fReport.fBandTexts[which][part])) return r;
  } else if (id == kFontChunk) {
    return ReadFont(c, fReport.fBandFont[which]);
  } else if (id == kPictureChunk) {
    return BandPicture(c, which);
  }
  return 0;
}

int32_t CQR_DocumentIFFReader::BandPicture(IFFContext& c, int32_t which) {
  int16_t mode = 1;
  int32_t size = 0;
  if (int32_t r = ReadWords(c, &mode, 2)) return r;
  if (int32_t r = ReadLongs(c, &size, 4)) return r;
  if (mode < 0 || mode > 2) return kQRStreamUnusable;
  fReport.fBandPictureMode[which] = mode;
  if (size == 0) return 0;
  // The size is believed only when the chunk still holds the picture.
  if (size < 0 || Remaining(c) < kPictureHeadBytes + std::max(0, size - kPictureHeadBytes)) return kQRStreamUnusable;
  int16_t head[kPictureHeadBytes / 2] = {};
  if (int32_t r = ReadWords(c, head, kPictureHeadBytes)) return r;
  // The buffer is never below 20 bytes because the loop that unpacks the ten words always fills
  // 20; the picture's real length is passed on as size.
  TbHandle bytes = TbNewHandle(std::max(size, kPictureHeadBytes));
  if (!bytes) return kQRStreamUnusable;
  auto* data = reinterpret_cast<uint8_t*>(*bytes);
  for (int32_t i = 0; i < kPictureHeadBytes / 2; ++i) {
    data[2 * i] = uint8_t(uint16_t(head[i]) >> 8);
    data[2 * i + 1] = uint8_t(head[i]);
  }
  if (size > kPictureHeadBytes) {
    if (int32_t r = ReadBytes(c, data + kPictureHeadBytes, size - kPictureHeadBytes)) {
      TbDisposeHandle(bytes);
      return r;
    }
  }
  VValue* value = PictureValueFromHandle(bytes, size, false, false);
  TbDisposeHandle(bytes);
  auto* image = dynamic_cast<VImageData*>(value);
  if (!image) {
    delete value;
    return kQRStreamUnusable;
  }
  fReport.fBandPicture[which] = std::make_unique<VPicture>(image);
  return 0;
}

int32_t CQR_DocumentIFFReader::ColumnChunk(IFFContext& c, int32_t id, CQR_Column& column) {
  if (id == kTitleFontChunk) return ReadFont(c, column.titleFont);
  if (id == kDataFontChunk) return ReadFont(c, column.dataFont);
  if (id == kTitleBorderChunk) return column.titleBorder.ReadFrom(*this, c);
  if (id == kBorderChunk) return column.dataBorder.ReadFrom(*this, c);
  if (id == kInfoChunk) {
    int16_t width = 0;
    uint8_t flags[4] = {1, 0, 1, 0};
    if (int32_t r = ReadWords(c, &width, 2)) return r;
    if (int32_t r = ReadBytes(c, flags, 4)) return r;
    if (int32_t r = ReadString(c, column.title)) return r;
    if (int32_t r = ReadString(c, column.format)) return r;
    uint8_t rows[2] = {0, 0};
    if (Remaining(c) >= 2)
      if (int32_t r = ReadBytes(c, rows, 2)) return r;
    column.setWidth = width;
    column.automaticWidth = flags[0] ? 1 : 0;
    column.storedFlag = flags[1];
    column.repeatedValuesShown = flags[2] ? 1 : 0;
    column.hidden = flags[3] ? 1 : 0;
    column.titleRowHidden = rows[0] ? 1 : 0;
    column.detailRowHidden = rows[1] ? 1 : 0;
    column.effectiveWidth = column.automaticWidth ? -1 : width;
    return 0;
  }
  CQR_Data_Ref* reference = nullptr;
  if (id == int32_t(kQRFieldChunk)) reference = new CQR_Data_Field_Ref();
  if (id == int32_t(kQRFormulaChunk)) reference = new CQR_Data_Formula_Ref();
  if (id == int32_t(kQRVariableChunk)) reference = new CQR_Data_Var_Ref();
  // An id that matches no kind of reference is skipped with 0. A reference that fails to read is
  // deleted here, because the column gets it only through SetReference.
  if (!reference) return 0;
  if (int32_t r = reference->Read(*this, c, fReport)) {
    delete reference;
    return r;
  }
  column.SetReference(reference);
  return 0;
}

// ReadGroup has just added the line this chunk belongs to, so it is the last of the column. Bits
// outside kQRAllOperations are cleared, and hidden and spacing become 0 when the chunk ends before
// them.
int32_t CQR_DocumentIFFReader::BreakChunk(IFFContext& c, int32_t id) {
  if (!fColumn) return kQRInvalidReference;
  CQR_BreakLine* line = fColumn->Break(fColumn->BreakCount() - 1);
  if (!line) return kQRInvalidReference;
  if (id == kFontChunk) return ReadFont(c, line->font);
  if (id == kBorderChunk) return line->border.ReadFrom(*this, c);
  if (id == kInfoChunk) {
    int16_t operations = 0, spacing = 0;
    uint8_t hidden = 0;
    if (int32_t r = ReadString(c, line->text)) return r;
    if (int32_t r = ReadWords(c, &operations, 2)) return r;
    if (Remaining(c) >= 1)
      if (int32_t r = ReadBytes(c, &hidden, 1)) return r;
    if (Remaining(c) >= 2)
      if (int32_t r = ReadWords(c, &spacing, 2)) return r;
    line->operations = uint8_t(operations & kQRAllOperations);
    line->hidden = hidden ? 1 : 0;
    line->spacing = spacing;
  }
  return 0;
}

// The report is emptied first and then filled from one of three forms. The repairs after the
// reading run after a failure too, so even a partly read report is left consistent; OpenDocument
// then decides whether to keep it.
int32_t CQR_Document::ReadFromStream(VStream& stream) {
  fDamagedChunk.clear();
  fReportKind = kQRListReport;
  Reset();
  fBeingReset = 1;
  uint8_t header[4] = {0, 0, 0, 0};
  int32_t count = 4;
  int32_t result = 0;
  if (stream.GetRawData(header, &count) != 0 || count != 4) {
    result = kQRStreamUnusable;
  } else if (((header[0] << 8) | header[1]) != kQRDocumentMagic) {
    // Without the header: version 0, from the first byte.
    stream.SetPos(0);
    result = ReadOldRecords(stream, 0);
  } else if (((header[2] << 8) | header[3]) != kQRDocumentVersion) {
    // Version 1 has the four header bytes and then the fixed records, so reading goes on from here
    // without moving the stream. Other versions are answered with kIFFNotIFF.
    result = ((header[2] << 8) | header[3]) == 1 ? ReadOldRecords(stream, 1) : kIFFNotIFF;
  } else {
    CQR_DocumentIFFReader reader(stream, *this);
    reader.SetStart(4);
    result = reader.ReadFile();
    fDamagedChunk = reader.DamagedChunk();
  }
  fBeingReset = 0;
  // A break group comes before its column's others; the break lines read may be too few or more
  // than the levels: the levels are the sort entries plus the grand total.
  std::vector<int16_t> entries;
  std::set<int16_t> named;
  // The range is tested before the number enters the set, and the set drops a column named twice.
  // With 3 columns, the entries 2, -2, 0, 9, 1 become 2, 1.
  for (int16_t entry : fSortOrder)
    if (entry != 0 && std::abs(entry) <= ColumnCount() && named.insert(int16_t(std::abs(entry))).second &&
        entries.size() < size_t(kMostBreakLines))
      entries.push_back(entry);
  fSortOrder = entries;
  RenumberFormulas();
  EqualiseTitleHeights();
  // The levels follow from the sort entries, so the break lines are repaired only after bad
  // entries were dropped.
  RepairBreakLines();
  if (fHost) fHost->ReportChanged();
  // Cleared last, so that nothing done while reading or repairing counts as an edit.
  fModified = 0;
  return result;
}

// The older fixed records.

namespace {

constexpr int32_t kOldHeaderSize = 834;
constexpr int32_t kOldColumnSize = 194;
// 20 bytes less than version 1: 132 bytes at the front and 42 at the back, with a gap from 132 to
// 151 that stays zero in the record.
constexpr int32_t kOldColumnSizeV0 = 174;
constexpr int32_t kOldColumnHeadV0 = 132;  // bytes 0 to 131; the rest lands at 152
constexpr int32_t kOldBreakSize = 112;
constexpr int32_t kOldTextSlot = 82;
constexpr int32_t kOldMostSorts = 20;

// A record read whole, its fields big-endian at their offsets.
class OldRecord {
 public:
  explicit OldRecord(int32_t size) : fBytes(size_t(size), 0) {}
  // A short read is a failure and never a partial record. A record can be read in pieces through
  // at; at + count must stay within the size given to the constructor.
  bool Read(VStream& stream, int32_t count, int32_t at = 0) {
    int32_t n = count;
    return stream.GetRawData(fBytes.data() + at, &n) == 0 && n == count;
  }
  int16_t Word(int32_t at) const { return int16_t(fBytes[size_t(at)] << 8 | fBytes[size_t(at) + 1]); }
  uint8_t Byte(int32_t at) const { return fBytes[size_t(at)]; }
  // A length-prefixed text in a slot of the given size.
  void Text(int32_t at, int32_t slot, VString& text) const {
    unsigned char p[256] = {0};
    // The length byte is limited to the slot: 200 in a slot of 52 is taken as 51, so the copy
    // stays inside the slot.
    p[0] = uint8_t(std::min<int32_t>(fBytes[size_t(at)], slot - 1));
    std::memcpy(p + 1, fBytes.data() + at + 1, p[0]);
    text.FromMacPString(p);
  }
  // The font takes the name of its number, and then the number of that name, as fonts read from
  // the newer documents do.
  CQR_FontInfo Font(int32_t number, int32_t size, int32_t alignment, int32_t style) const {
    CQR_FontInfo font(Word(number), Word(size), alignment >= 0 ? Word(alignment) : kQRAlignByType, Byte(style), 0,
                      0xFFFFFF, -1);
    const VStr<63> name(font.fontName);
    font.SetFontName(name);
    return font;
  }
  std::vector<uint8_t>& Bytes() { return fBytes; }

 private:
  std::vector<uint8_t> fBytes;
};

}  // namespace

// The order in the stream is the header, then for each column its record, its break lines and, for
// a formula, the size and the tokens. Each part has to be consumed fully, even one that is not
// used, or the next record would be read from the wrong place.
int32_t CQR_Document::ReadOldRecords(VStream& stream, int16_t version) {
  fReportKind = kQRListReport;
  OldRecord header(kOldHeaderSize);
  if (!header.Read(stream, kOldHeaderSize)) return kQRStreamUnusable;
  fBandHeight[0] = header.Word(0);
  fBandHeight[1] = header.Word(2);
  fMargins[0] = header.Word(4);
  fMargins[1] = header.Word(6);
  fMargins[2] = fMargins[3] = 0;
  fBandFont[0] = header.Font(10, 12, -1, 18);
  fBandFont[1] = header.Font(14, 16, -1, 19);
  fFrame = header.Byte(20) ? 1 : 0;
  // Word 22 decides whether the two column flags at 190 and 191 are read: when it is 0 or above
  // they are ignored and taken as 0.
  const bool flagsCleared = header.Word(22) >= 0;
  const int16_t columns = header.Word(28);
  for (int32_t part = 0; part < 3; ++part) {
    // The head's texts lie at 114, 196 and 278 and the foot's at 360, 442 and 524, 82 bytes each.
    header.Text(114 + part * kOldTextSlot, kOldTextSlot, fBandTexts[0][part]);
    header.Text(360 + part * kOldTextSlot, kOldTextSlot, fBandTexts[1][part]);
  }
  // There are 20 slots of 2 bytes from 610, which end at 650 where the count lies; limiting the
  // count keeps the loop inside them.
  const int16_t sorts = std::clamp<int16_t>(header.Word(650), 0, kOldMostSorts);
  for (int16_t p = 0; p < sorts; ++p) fSortOrder.push_back(header.Word(610 + 2 * p));
  // One bit for each row, from the lowest bit of byte 698 on: bit 0 is the title row, bit 1 the
  // detail row, bit k + 2 break row k. Bit 10 is thus bit 2 of byte 699.
  auto rowHidden = [&header](int32_t bit) { return (header.Byte(698 + bit / 8) >> (bit % 8)) & 1; };
  const int16_t levels = header.Word(704);
  if (columns < 0 || levels < 0 || levels > 4 * kOldMostSorts) return kQRInvalidReference;
  const int32_t columnSize = version == 0 ? kOldColumnSizeV0 : kOldColumnSize;
  for (int16_t c = 0; c < columns; ++c) {
    OldRecord record(kOldColumnSize);
    const bool read = version == 0 ? record.Read(stream, kOldColumnHeadV0) &&
                                         record.Read(stream, columnSize - kOldColumnHeadV0, 152)
                                   : record.Read(stream, kOldColumnSize);
    if (!read) return kQRStreamUnusable;
    auto* column = new CQR_Column(this);
    AppendObject(column);
    record.Text(0, 52, column->title);
    column->titleFont = record.Font(52, 54, 56, 58);
    record.Text(62, 52, column->format);
    column->automaticWidth = record.Byte(115) ? 1 : 0;
    column->dataFont = record.Font(158, 160, 162, 166);
    column->setWidth = record.Word(172);
    column->effectiveWidth = column->automaticWidth ? -1 : column->setWidth;
    column->oldFlag = record.Byte(174);
    column->repeatedValuesShown = flagsCleared ? 0 : record.Byte(190) ? 1 : 0;
    column->hidden = flagsCleared ? 0 : record.Byte(191) ? 1 : 0;
    // The old records hide a row once for the report; each column gets a copy, as the flag is kept
    // per column here.
    column->titleRowHidden = uint8_t(rowHidden(0));
    column->detailRowHidden = uint8_t(rowHidden(1));
    for (int16_t k = 0; k < levels; ++k) {
      OldRecord line(kOldBreakSize);
      if (!line.Read(stream, kOldBreakSize)) return kQRStreamUnusable;
      VStr<63> text;
      line.Text(0, 52, text);
      auto* breakLine = new CQR_BreakLine(text, line.Font(52, 54, 56, 58));
      breakLine->operations = uint8_t(line.Byte(59) & kQRAllOperations);
      breakLine->hidden = uint8_t(rowHidden(k + 2));
      column->breakLines.Add(breakLine);
    }
    // A byte other than 0 means a field, whose table number 0 stands for the main table. Nothing
    // follows a field's break lines, so the loop goes on to the next column without reading a
    // token size.
    if (record.Byte(114)) {
      // A field the structure does not hold is not taken, as the newer documents' reader refuses it.
      const int16_t table = record.Word(152) == 0 ? fMainTable : record.Word(152), field = record.Word(154);
      if (table >= 1 && table <= DescriptorTableCount() && field >= 0 && field <= DescriptorFieldCount(TableDescriptor(table)))
        column->SetReference(new CQR_Data_Field_Ref(table, field, record.Word(156)));
      continue;
    }
    // A formula's tokens are of the older editors' form, which this program does not convert: the
    // column keeps an empty formula under its number.
    OldRecord length(2);
    if (!length.Read(stream, 2)) return kQRStreamUnusable;
    // The size is unsigned: the word 0x9C40 is 40000 and not -25536.
    const int32_t size = uint16_t(length.Word(0));
    if (size > 0 && stream.MovePos(size) != 0) return kQRStreamUnusable;
    VStr<16> label;
    record.Text(120, 16, label);
    int16_t number = -1;
    // The number begins at the second character: the label C12 gives 12. A label of one character
    // or none gives -1.
    if (label.GetLength() > 1) {
      number = 0;
      for (int32_t i = 2; i <= label.GetLength(); ++i) number = int16_t(number * 10 + (label.GetUniChar(i) - u'0'));
    }
    auto* formula = new CQR_Data_Formula_Ref();
    formula->SetFormulaNumber(number);
    column->SetReference(formula);
  }
  return 0;
}

bool CQR_Document::OpenDocument(const std::string& path) {
  std::string bytes;
  int32_t result = kQRStreamUnusable;
  if (ReadWholeFile(path, bytes, kQRMostDocumentBytes)) {
    TbHandle h = NewMemHandle(int32_t(bytes.size()));
    if (h) {
      std::memcpy(*h, bytes.data(), bytes.size());
      {
        // The stream works on the handle, so the inner block ends its life before the handle is
        // disposed of.
        VHandleStream stream(&h);
        result = stream.OpenReading() == 0 ? ReadFromStream(stream) : kQRStreamUnusable;
      }
      DisposeMemHandle(h);
    }
  }
  // After a failure nothing half read is kept: the report is emptied, and only the name of the
  // damaged chunk is carried over the Reset.
  if (result != 0) {
    const std::string damaged = fDamagedChunk;
    Reset();
    fDamagedChunk = damaged;
  }
  fDocumentPath = result == 0 ? path : std::string();
  fModified = 0;
  return result == 0;
}

bool CQR_Document::SaveDocument(const std::string& path) {
  std::string target = path.empty() ? fDocumentPath : path;
  if (target.empty()) return false;
  // The length is tested first because size() - 5 would wrap for a shorter name. The comparison
  // minds the case: report.Q9QR becomes report.Q9QR.q9qr.
  if (target.size() < 5 || target.compare(target.size() - 5, 5, ".q9qr") != 0) target += ".q9qr";
  TbHandle h = nullptr;
  int32_t r = 0;
  {
    VHandleStream stream(&h);
    r = stream.OpenWriting() == 0 ? WriteToStream(stream) : kQRStreamUnusable;
    stream.CloseWriting(true);
  }
  std::string bytes;
  if (h) bytes.assign(*h, size_t(gDefaultMemoryMgr->GetBlockSize(h)));
  if (h) DisposeMemHandle(h);
  // The document is complete in memory before the file is touched, so an error in building it
  // leaves an existing file alone. Path and modified mark change only when the file was written as
  // well.
  if (r != 0 || WriteFileDurably(target, bytes) != 0) return false;
  fDocumentPath = target;
  fModified = 0;
  return true;
}
