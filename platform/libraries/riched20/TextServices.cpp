/*
 * Answers the messages of a rich edit control for a host: Dispatch turns each message into a
 * change of the TextDocument, of the scroll offsets or of an option, or into an answer read from
 * them. Positions count UTF-16 units while Pango counts UTF-8 bytes, so Layout builds both a
 * cached PangoLayout and fBytes, the table that ByteOf and PositionOfByte use to go between the
 * two. Editing goes through Replace, which keeps to the length limit, and then Changed, which
 * drops the layout, scrolls to the caret and notifies the host. TxSendMessage brings the system
 * caret up to date after each message, and TxDraw paints the same layout that hit testing and
 * measuring use.
 */
#include "platform/libraries/riched20/TextServices.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/libraries/riched20/RichTextReader.h"

namespace {

// Stands in the layout for control characters and for surrogate halves without a partner; the
// document itself keeps the character it holds.
constexpr char16_t kReplacement = 0xFFFD;
constexpr int32_t kWheelLines = 3;
constexpr int32_t kTwipsPerPoint = 20;
constexpr size_t kStreamChunk = 4096;
constexpr size_t kStreamLimit = size_t(64) << 20;  // bytes a stream may bring in
constexpr uint32_t kDragScrollTimer = 1;
constexpr uint32_t kDragScrollMilliseconds = 100;
constexpr int32_t kCaretWidth = 1;

// A character above 0xFFFF takes two positions, a high half and then a low one. The editing code
// tests with these two so that the caret, a deletion or the length limit does not come between
// them.
bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
constexpr uint32_t kLineSeparator = 0x2028;

// Everything above the space that is not in the list counts as part of a word, surrogate halves
// included, so a word move does not stop inside a pair.
bool IsWordChar(char16_t c) { return c > 32 && c != u'\r' && std::u16string_view(u".,;:!?()[]{}\"'").find(c) == std::u16string_view::npos; }

// Appends one code point in one to four bytes. For example 0xE9 gives 0xC0 | 3 and 0x80 | 0x29,
// the bytes C3 A9, and the line separator 0x2028 gives E2 80 A8. The lengths matter to Layout,
// which records the size of the string before each character.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(char(cp));
  } else if (cp < 0x800) {
    out.push_back(char(0xC0 | (cp >> 6)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(char(0xE0 | (cp >> 12)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (cp >> 18)));
    out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  }
}

// A COLORREF holds red in its lowest byte, then green, then blue: 0x0000FF becomes (1.0, 0, 0),
// pure red.
void SetColor(cairo_t* cr, COLORREF color) {
  cairo_set_source_rgb(cr, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, ((color >> 16) & 0xFF) / 255.0);
}

// Widens one 8-bit channel to the 16 bits Pango takes. The factor 257 repeats the byte, so 0 stays
// 0, 0x80 becomes 0x8080 and 255 becomes exactly 65535.
guint16 Channel(COLORREF color, int shift) { return guint16(((color >> shift) & 0xFF) * 257); }

// A Cairo context over the device context's pixels, in device coordinates, clipped to what the
// context may draw.
class Canvas {
 public:
  // Where the services are absent, the conversion fails or the pixels can't be had, the
  // constructor returns early and get() answers null; the caller has to test for that before
  // drawing.
  Canvas(const HostLibraryServices* services, HDC dc, const RECT& rect, const RECT* update) : fServices(services), fDc(dc) {
    // Both rectangles arrive in logical coordinates and are converted in one call; without an
    // update rectangle the last two corners are unused zeros.
    POINT corners[4] = {{rect.left, rect.top}, {rect.right, rect.bottom}, {0, 0}, {0, 0}};
    if (update) corners[2] = {update->left, update->top}, corners[3] = {update->right, update->bottom};
    HostDirectPixels px{};
    if (!services || !services->logicalToDevice(dc, corners, 4) || !services->beginPixels(dc, &px)) return;
    // Set once beginPixels has succeeded, so that the destructor calls endPixels exactly when
    // there is something to end.
    fBegun = true;
    // The surface draws straight into the device context's own pixels, without a copy. The stride
    // is counted in pixels there and in bytes by Cairo, hence the factor 4.
    fSurface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(px.data), CAIRO_FORMAT_ARGB32,
                                                   px.width, px.height, px.stride * 4);
    fCairo = cairo_create(fSurface);
    // The first call asks for the number of rectangles, the second fills them in.
    int n = services->drawableRects(dc, nullptr, 0);
    std::vector<RECT> rects(size_t(std::max(n, 0)));
    services->drawableRects(dc, rects.data(), n);
    for (const RECT& r : rects) cairo_rectangle(fCairo, r.left, r.top, r.right - r.left, r.bottom - r.top);
    // The rectangles are joined into one path, so this clip is their union; with none, the path is
    // empty and nothing can be drawn. Each later cairo_clip narrows the clip further, first to the
    // drawing rectangle and then to the update rectangle.
    cairo_clip(fCairo);
    fX = corners[0].x, fY = corners[0].y;
    cairo_rectangle(fCairo, fX, fY, corners[1].x - fX, corners[1].y - fY);
    cairo_clip(fCairo);
    if (update) {
      cairo_rectangle(fCairo, corners[2].x, corners[2].y, corners[3].x - corners[2].x, corners[3].y - corners[2].y);
      cairo_clip(fCairo);
    }
  }
  // The order matters: the Cairo context goes first, then the surface is flushed so that all
  // drawing has reached the pixels, and last the pixels are handed back with endPixels.
  ~Canvas() {
    if (fCairo) cairo_destroy(fCairo);
    if (fSurface) {
      cairo_surface_flush(fSurface);
      cairo_surface_destroy(fSurface);
    }
    if (fBegun) fServices->endPixels(fDc);
  }
  cairo_t* get() const { return fCairo; }
  int32_t x() const { return fX; }
  int32_t y() const { return fY; }

 private:
  const HostLibraryServices* fServices;
  HDC fDc;
  bool fBegun = false;
  cairo_surface_t* fSurface = nullptr;
  cairo_t* fCairo = nullptr;
  int32_t fX = 0, fY = 0;
};

}  // namespace

// The two calls at the end reach back into the host for its property bits, formats and
// invalidation, so the host must be able to answer while this constructor still runs. The bits are
// fetched first.
TextServices::TextServices(ITextHost* host, const HostLibraryServices* services) : fHost(host), fServices(services) {
  fContext = pango_font_map_create_context(pango_cairo_font_map_get_default());
  // The program's own text is drawn with metrics hinted to whole pixels; lay out the same way.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(fContext, options);
  cairo_font_options_destroy(options);
  OnTxPropertyBitsChange(TXTBIT_ALLCHANGES, 0);
  DefaultFromHost();
}

TextServices::~TextServices() {
  if (fLayout) g_object_unref(fLayout);
  g_object_unref(fContext);
}

// Takes the default format from the host's character format, leaving the built-in one when the
// host has none. The face name may fill all 32 units without a terminator, so the search stops
// there. The host's colour is stored, but with autoColor set Layout draws in the window text
// colour.
void TextServices::DefaultFromHost() {
  const CHARFORMAT2W* cf = fHost->TxGetCharFormat();
  if (!cf) return;
  TextFormat format = fDocument.DefaultFormat();
  format.face.assign(cf->szFaceName, std::find(cf->szFaceName, cf->szFaceName + 32, u'\0'));
  if (cf->yHeight > 0) format.twips = cf->yHeight;
  format.bold = cf->dwEffects & CFE_BOLD;
  format.italic = cf->dwEffects & CFE_ITALIC;
  format.autoColor = true;
  format.color = cf->crTextColor;
  fDocument.SetDefaultFormat(format);
  if (const PARAFORMAT* pf = fHost->TxGetParaFormat(); pf && (pf->dwMask & PFM_ALIGNMENT)) fAlignment = pf->wAlignment;
  Invalidate(true);
}

// Both arguments are ignored: all bits are fetched anew, whichever of them changed. Wrapping,
// password and multi-line bits all shape the layout, so it is dropped as well.
TxResult TextServices::OnTxPropertyBitsChange(uint32_t, uint32_t) {
  fBits = fHost->TxGetPropertyBits(TXTBIT_ALLCHANGES);
  fHideSelection = fBits & TXTBIT_HIDESELECTION;
  Invalidate(true);
  UpdateCaret();
  return kTxOk;
}

// ---- Layout

RECT TextServices::TextRect() const {
  // The box that the text is laid out and scrolled in: the client rectangle less the host's inset
  // on each side, in the same coordinates as the mouse messages.
  RECT client{}, inset{};
  fHost->TxGetClientRect(&client);
  fHost->TxGetViewInset(&inset);
  return RECT{client.left + inset.left, client.top + inset.top, client.right - inset.right, client.bottom - inset.bottom};
}

int32_t TextServices::LayoutWidth() const {
  // -1 stands for no wrapping. A wrapping width is at least 1, so a box narrower than its insets
  // can't be taken for that.
  if (!(fBits & TXTBIT_MULTILINE) || !(fBits & TXTBIT_WORDWRAP)) return -1;
  RECT r = TextRect();
  return std::max<int32_t>(1, r.right - r.left);
}

// Pass true when text, formats or anything else that shapes the lines has changed, and false when
// only the painting differs, as for a selection or a scroll. The old layout is dropped even while
// redrawing is off; just the request to the host is held back, and WM_SETREDRAW makes it up when
// drawing comes back.
void TextServices::Invalidate(bool relayout) {
  if (relayout && fLayout) {
    g_object_unref(fLayout);
    fLayout = nullptr;
  }
  if (fRedraw) fHost->TxInvalidateRect(nullptr);
}

// Builds the layout on demand and keeps it until Invalidate(true) drops it or the wrapping width
// differs from the one it was built for. The pointer belongs to this object, so callers don't
// release it and must fetch it again after a change.
PangoLayout* TextServices::Layout() {
  int32_t width = LayoutWidth();
  if (fLayout && width == fLaidWidth) return fLayout;
  if (fLayout) g_object_unref(fLayout);
  fLaidWidth = width;
  const std::u16string& text = fDocument.Text();
  char16_t password = (fBits & TXTBIT_USEPASSWORD) ? fHost->TxGetPasswordChar() : 0;
  // A host that asks for a password field but names no character gets asterisks, since zero would
  // mean plain display below.
  if (fBits & TXTBIT_USEPASSWORD && !password) password = u'*';
  std::string utf8;
  utf8.reserve(text.size() + 16);
  // One entry more than there are characters, so that the position after the last one has an
  // offset too. For "a", "é", an emoji pair and "b" the table becomes 0, 1, 3, 3, 7, 8.
  fBytes.assign(text.size() + 1, 0);
  for (size_t i = 0; i < text.size(); ++i) {
    fBytes[i] = int32_t(utf8.size());
    char16_t c = text[i];
    if (password) {
      // The low half adds nothing, so a pair is shown as a single mask character.
      if (!IsLow(c)) AppendUtf8(utf8, password);
    } else if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
      // Joins the halves into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200,
      // which is 0x1F600.
      AppendUtf8(utf8, 0x10000 + ((uint32_t(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      fBytes[i + 1] = fBytes[i];  // both halves of a pair stand at its first byte
      ++i;
    } else if (c == u'\r' && i + 1 < text.size()) {
      // A line separator, not a paragraph break: Pango lays each paragraph out at a cost that grows with
      // the text before it, so a megabyte of short paragraphs took minutes, and as lines of one it takes
      // a second. Alignment is the whole layout's either way.
      AppendUtf8(utf8, kLineSeparator);
    } else if (c == u'\r') {
      utf8.push_back('\n');  // a final Return opens the empty last line only a paragraph break gives
    } else if (c == u'\t') {
      utf8.push_back('\t');
    } else if (c < 32 || IsHigh(c) || IsLow(c)) {
      // Pango needs valid UTF-8, which a surrogate half can't be part of; a whole pair has been
      // taken by the branch above. The replacement still stands for exactly one position, so the
      // table stays in step with the document.
      AppendUtf8(utf8, kReplacement);
    } else {
      AppendUtf8(utf8, c);
    }
  }
  // The closing entry serves a caret at the end of the text and the end of the last format run
  // below.
  fBytes[text.size()] = int32_t(utf8.size());
  pango_context_set_base_dir(fContext, fRightToLeft ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);
  fLayout = pango_layout_new(fContext);
  // For left to right each paragraph's direction follows its own text; for right to left the base
  // direction set above rules.
  pango_layout_set_auto_dir(fLayout, !fRightToLeft);
  pango_layout_set_text(fLayout, utf8.data(), int(utf8.size()));
  auto describe = [this](const TextFormat& f) {
    PangoFontDescription* d = pango_font_description_new();
    std::string face;
    for (char16_t c : f.face) AppendUtf8(face, c);
    char family[256];
    // The host may put an installed family in place of the one asked for; without that service the
    // name goes to Pango as it is.
    if (fServices && fServices->fontFamilyFor) {
      fServices->fontFamilyFor(face.c_str(), family, sizeof family);
      face = family;
    }
    pango_font_description_set_family(d, face.c_str());
    // Twips are twentieths of a point, and the absolute size makes one point one unit of the
    // drawing: 200 twips give 10 units, or 10240 in Pango's scale.
    pango_font_description_set_absolute_size(d, double(f.twips) / kTwipsPerPoint * PANGO_SCALE);
    pango_font_description_set_weight(d, f.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d, f.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return d;
  };
  PangoFontDescription* base = describe(fDocument.DefaultFormat());
  pango_layout_set_font_description(fLayout, base);
  pango_font_description_free(base);
  PangoAttrList* attrs = pango_attr_list_new();
  const std::vector<uint16_t>& formats = fDocument.FormatIndexes();
  COLORREF windowText = fHost->TxGetSysColor(kTxColorWindowText);
  // Neighbouring characters with the same format index share one run and so one set of attributes.
  // With indexes 0 0 1 1 1 the runs are 0..2 and 2..5, turned into byte ranges through the table.
  for (size_t start = 0; start < formats.size();) {
    size_t end = start;
    while (end < formats.size() && formats[end] == formats[start]) ++end;
    const TextFormat& f = fDocument.FormatOfIndex(formats[start]);
    guint first = guint(fBytes[start]), last = guint(fBytes[end]);
    auto add = [&](PangoAttribute* a) {
      // The list takes ownership of the attribute, so it is not freed here.
      a->start_index = first;
      a->end_index = last;
      pango_attr_list_insert(attrs, a);
    };
    PangoFontDescription* d = describe(f);
    add(pango_attr_font_desc_new(d));
    pango_font_description_free(d);
    if (f.underline) add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (f.strikeout) add(pango_attr_strikethrough_new(TRUE));
    COLORREF color = f.autoColor ? windowText : f.color;
    // Added for each run, even with the automatic colour, so the text doesn't take on whatever
    // colour was last set on the Cairo context.
    add(pango_attr_foreground_new(Channel(color, 0), Channel(color, 8), Channel(color, 16)));
    if (!f.autoBack) add(pango_attr_background_new(Channel(f.back, 0), Channel(f.back, 8), Channel(f.back, 16)));
    start = end;
  }
  pango_layout_set_attributes(fLayout, attrs);
  pango_attr_list_unref(attrs);
  pango_layout_set_width(fLayout, width < 0 ? -1 : width * PANGO_SCALE);
  pango_layout_set_wrap(fLayout, PANGO_WRAP_WORD_CHAR);
  // A paragraph read right to left begins at the right: its left and right are exchanged.
  const PangoAlignment start = fRightToLeft ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT;
  const PangoAlignment end = fRightToLeft ? PANGO_ALIGN_LEFT : PANGO_ALIGN_RIGHT;
  pango_layout_set_alignment(fLayout, fAlignment == PFA_RIGHT    ? end
                                      : fAlignment == PFA_CENTER ? PANGO_ALIGN_CENTER
                                                                 : start);
  if (width < 0 && (fAlignment != PFA_LEFT || fRightToLeft)) {
    // Without wrapping Pango aligns within the widest line (and starts a right-to-left one there);
    // align within the box instead.
    RECT r = TextRect();
    // The layout gets the width of the box in place of -1, so that right, centre and right-to-left
    // lines have an edge to stand against.
    pango_layout_set_width(fLayout, std::max<int32_t>(1, r.right - r.left) * PANGO_SCALE);
    pango_layout_set_wrap(fLayout, PANGO_WRAP_CHAR);
    if (!(fBits & TXTBIT_MULTILINE)) pango_layout_set_ellipsize(fLayout, PANGO_ELLIPSIZE_NONE);
  }
  return fLayout;
}

// Clamps instead of failing, so a position from a message may lie outside the text. The table is
// filled by Layout, which has to run first after a change; before any layout the answer is 0.
int32_t TextServices::ByteOf(int32_t position) const {
  if (fBytes.empty()) return 0;
  position = std::clamp<int32_t>(position, 0, int32_t(fBytes.size()) - 1);
  return fBytes[size_t(position)];
}

// Finds the first position whose offset is not below the byte, which works because the offsets
// never decrease. In the table 0, 1, 3, 3, 7, 8 byte 3 gives position 2, the high half of the pair
// and not the low one.
int32_t TextServices::PositionOfByte(int32_t byte) const {
  auto at = std::lower_bound(fBytes.begin(), fBytes.end(), byte);
  return int32_t(at - fBytes.begin());
}

// Turns a point in client coordinates into a caret position: the inset is taken off and the scroll
// added to get a point in the layout. A point outside the text gives the nearest place Pango
// finds.
int32_t TextServices::PositionAt(int32_t x, int32_t y) {
  PangoLayout* layout = Layout();
  RECT r = TextRect();
  int index = 0, trailing = 0;
  pango_layout_xy_to_index(layout, (x - r.left + fScrollX) * PANGO_SCALE, (y - r.top + fScrollY) * PANGO_SCALE, &index,
                           &trailing);
  int32_t position = PositionOfByte(index);
  // Pango answers the start of the character hit and how many code points to go on when the point
  // lies in its later half. A code point may take two positions, so a low half is stepped over
  // along with its high one.
  for (; trailing > 0 && position < fDocument.Length(); --trailing) {
    ++position;
    if (position < fDocument.Length() && IsLow(fDocument.Text()[size_t(position)])) ++position;
  }
  return position;
}

// Answers pixels in the layout's own coordinates, without inset or scroll; UpdateCaret and
// EM_POSFROMCHAR add those. Where directions meet, the strong position is the one used.
PangoRectangle TextServices::CaretRect(int32_t position) {
  PangoRectangle strong{}, weak{};
  // The layout first: making it fills the byte offsets that ByteOf reads.
  PangoLayout* layout = Layout();
  pango_layout_get_cursor_pos(layout, ByteOf(position), &strong, &weak);
  pango_extents_to_pixels(&strong, nullptr);
  return strong;
}

int32_t TextServices::LineOf(int32_t position) {
  int line = 0, x = 0;
  PangoLayout* layout = Layout();
  pango_layout_index_to_line_x(layout, ByteOf(position), 0, &line, &x);
  return line;
}

// Measured at the start of the selection, so it follows the font there. It is at least 1, which
// lets OnKeyDown divide by it.
int32_t TextServices::LineHeight() {
  PangoRectangle caret = CaretRect(fDocument.SelStart());
  return std::max(1, caret.height);
}

// Brings both offsets back into the range the layout allows, so it belongs after each change to
// them. In a multi-line box 20 high a text of 26 may scroll from 0 to 6; in a one-line box the
// offset is fixed at 3, half of the excess.
void TextServices::ClampScroll() {
  PangoRectangle logical{};
  pango_layout_get_pixel_extents(Layout(), nullptr, &logical);
  RECT r = TextRect();
  // A one-line text taller than its box (a letter from a taller fallback font) is shown centred in it,
  // whatever the caret does: scrolled to its bottom it lost its capitals' tops and the accents.
  const int32_t over = std::max(0, logical.height - int32_t(r.bottom - r.top));
  fScrollY = (fBits & TXTBIT_MULTILINE) ? std::clamp(fScrollY, 0, over) : over / 2;
  // The extra pixel leaves room for the caret behind the last character.
  fScrollX = std::clamp(fScrollX, 0, std::max(0, logical.x + logical.width + 1 - int32_t(r.right - r.left)));
}

// Vertically it scrolls just far enough to show the whole caret. Sideways it goes a third of the
// box further, so that typing does not scroll at each character: with a width of 90, no scroll and
// the caret at 100 the offset becomes 101 - 90 + 30 = 41. ClampScroll then cuts this back if the
// text ends sooner.
void TextServices::ScrollToCaret() {
  PangoRectangle caret = CaretRect(fDocument.Active());
  RECT r = TextRect();
  int32_t height = r.bottom - r.top, width = r.right - r.left;
  if (caret.y < fScrollY) fScrollY = caret.y;
  if (caret.y + caret.height > fScrollY + height) fScrollY = caret.y + caret.height - height;
  if (caret.x < fScrollX) fScrollX = std::max(0, caret.x - width / 3);
  if (caret.x + 1 > fScrollX + width) fScrollX = caret.x + 1 - width + width / 3;
  ClampScroll();
}

// ---- Editing

std::u16string TextServices::Normalise(const char16_t* text, size_t length) const {
  std::u16string out;
  out.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    char16_t c = text[i];
    if (c == 0) continue;  // NUL has no place in the text
    if (c == u'\n' || c == u'\r') {
      if (c == u'\r' && i + 1 < length && text[i + 1] == u'\n') ++i;
      if (!(fBits & TXTBIT_MULTILINE)) break;  // a one-line text ends at its first line break
      out.push_back(u'\r');
      continue;
    }
    out.push_back(c);
  }
  return out;
}

// Puts the text in place of the selection, cut to what the limit leaves. The selected characters
// are about to go, so they count as room: with a limit of 10, a length of 9 and 2 selected, 3
// characters fit. A limit set by EM_EXLIMITTEXT takes the place of the host's.
void TextServices::Replace(const std::u16string& text, bool keepUndo, bool typing) {
  int32_t limit = fLimitSet ? fLimit : fHost->TxGetMaxLength();
  int32_t room = std::max(0, limit - (fDocument.Length() - (fDocument.SelEnd() - fDocument.SelStart())));
  std::u16string placed = text.substr(0, size_t(room));
  // If the cut fell inside a pair, its high half goes too. The size test spares a high half that
  // is the last unit of the given text, as when typing delivers the two halves in separate
  // messages.
  if (!placed.empty() && IsHigh(placed.back()) && placed.size() < text.size()) placed.pop_back();
  // Nothing to place and nothing to remove: no undo step is made and the host hears of no change.
  // With a selection, an empty text goes on and deletes it.
  if (placed.empty() && fDocument.SelStart() == fDocument.SelEnd()) return;
  fDocument.ReplaceSelection(placed, keepUndo, typing);
  Changed();
}

// The old layout has to go first, because scrolling measures the caret in the new text. The
// notification comes last, when the document and the scroll offsets agree.
void TextServices::Changed() {
  Invalidate(true);
  ScrollToCaret();
  fGoalX = -1;
  fHost->TxNotify(EN_CHANGE, nullptr);
}

void TextServices::MoveCaret(int32_t active, bool extend) {
  // Extending keeps the anchor where the selection began; otherwise anchor and caret meet and the
  // selection is empty.
  fDocument.Select(extend ? fDocument.Anchor() : active, active);
  ScrollToCaret();
  Invalidate(false);
  fHost->TxNotify(EN_SELCHANGE, nullptr);
}

// Skips separators backwards and then the word before them: in "one, two" position 5 goes to 0.
int32_t TextServices::WordStart(int32_t p) const {
  const std::u16string& t = fDocument.Text();
  while (p > 0 && !IsWordChar(t[size_t(p - 1)])) --p;
  while (p > 0 && IsWordChar(t[size_t(p - 1)])) --p;
  return p;
}

// Skips the rest of the word and then the separators, to the start of the next word: in "one, two"
// position 0 goes to 5.
int32_t TextServices::WordEnd(int32_t p) const {
  const std::u16string& t = fDocument.Text();
  int32_t n = fDocument.Length();
  while (p < n && IsWordChar(t[size_t(p)])) ++p;
  while (p < n && !IsWordChar(t[size_t(p)])) ++p;
  return p;
}

int32_t TextServices::VerticalTarget(int32_t lines) {
  PangoRectangle caret = CaretRect(fDocument.Active());
  if (fGoalX < 0) fGoalX = caret.x;
  RECT r = TextRect();
  // Aims at the middle of the target line, counting in heights of the caret's own line. Above the
  // text the answer is the start, below it the end.
  int32_t y = caret.y + caret.height / 2 + lines * std::max(1, caret.height);
  PangoRectangle logical{};
  pango_layout_get_pixel_extents(Layout(), nullptr, &logical);
  if (y < 0) return 0;
  if (y >= logical.height) return fDocument.Length();
  // PositionAt expects client coordinates and undoes the inset and scroll, so they are put on
  // here.
  return PositionAt(fGoalX + r.left - fScrollX, y + r.top - fScrollY);
}

void TextServices::OnKeyDown(uint32_t key) {
  bool shift = fHost->TxIsKeyDown(VK_SHIFT), control = fHost->TxIsKeyDown(VK_CONTROL);
  int32_t active = fDocument.Active(), n = fDocument.Length();
  // An arrow without Shift on a selection goes to the selection's edge on that side and moves no
  // further.
  bool collapse = !shift && fDocument.SelStart() != fDocument.SelEnd();
  int32_t goal = fGoalX;
  switch (key) {
    case VK_LEFT:
      if (collapse) return MoveCaret(fDocument.SelStart(), false);
      // A step of 2 passes over a whole surrogate pair. At the start of the text this gives -1,
      // which the max below brings back to 0.
      active = control ? WordStart(active) : active - (active > 1 && IsLow(fDocument.Text()[size_t(active - 1)]) ? 2 : 1);
      return MoveCaret(std::max(0, active), shift);
    case VK_RIGHT:
      if (collapse) return MoveCaret(fDocument.SelEnd(), false);
      active = control ? WordEnd(active) : active + (active < n && IsHigh(fDocument.Text()[size_t(active)]) ? 2 : 1);
      return MoveCaret(std::min(n, active), shift);
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
      RECT r = TextRect();
      int32_t page = std::max(1, int32_t(r.bottom - r.top) / LineHeight());
      int32_t lines = key == VK_UP ? -1 : key == VK_DOWN ? 1 : key == VK_PRIOR ? -page : page;
      if (!(fBits & TXTBIT_MULTILINE)) return;
      // VerticalTarget may set the column, so it is read after the call and put back once the
      // caret has moved.
      active = VerticalTarget(lines);
      goal = fGoalX;
      MoveCaret(active, shift);
      fGoalX = goal;
      return;
    }
    case VK_HOME:
    case VK_END: {
      if (control || !(fBits & TXTBIT_MULTILINE)) return MoveCaret(key == VK_HOME ? 0 : n, shift);
      // The line's start and length are in UTF-8 bytes of the layout's text and need the table to
      // become positions.
      PangoLayoutLine* line = pango_layout_get_line_readonly(Layout(), LineOf(active));
      int32_t at = key == VK_HOME ? PositionOfByte(line->start_index)
                                  : PositionOfByte(line->start_index + line->length);
      return MoveCaret(at, shift);
    }
    case VK_DELETE:
      if (!Writable()) return;
      if (fDocument.SelStart() == fDocument.SelEnd()) {
        if (active >= n) return;
        // Without a selection the next character, or whole pair, is selected first, so that one
        // path through Replace deletes in both cases.
        fDocument.Select(active, std::min(n, active + (IsHigh(fDocument.Text()[size_t(active)]) ? 2 : 1)));
      }
      return Replace(u"", true, false);
    default:
      break;
  }
  if (!control) return;
  switch (key) {
    case 'A':
      fDocument.Select(0, n);
      Invalidate(false);
      break;
    case 'C': Copy(); break;
    // Cut, undo and redo go through the message path, so the keys obey the same rules as the
    // messages.
    case 'X': TxSendMessage(WM_CUT, 0, 0, nullptr); break;
    case 'V': Paste(); break;
    case 'Z': TxSendMessage(EM_UNDO, 0, 0, nullptr); break;
    case 'Y': TxSendMessage(EM_REDO, 0, 0, nullptr); break;
    default: break;
  }
}

void TextServices::OnChar(char16_t c) {
  if (!Writable()) return;
  // Backspace. An empty selection is first stretched back over one character, two positions for a
  // pair, and Replace then removes it; at the start of the text nothing happens.
  if (c == 8) {
    int32_t active = fDocument.Active();
    if (fDocument.SelStart() == fDocument.SelEnd()) {
      if (active == 0) return;
      int32_t back = active > 1 && IsLow(fDocument.Text()[size_t(active - 1)]) ? 2 : 1;
      fDocument.Select(active, active - back);
    }
    Replace(u"", true, false);
    return;
  }
  if (c == u'\r' || c == u'\n') {
    if (!(fBits & TXTBIT_MULTILINE)) return;
    c = u'\r';
  } else if (c == u'\t') {
    if (!(fBits & TXTBIT_MULTILINE)) return;
  } else if (c < 32 || c == 127) {
    return;
  }
  // The typing flag lets the document gather a run of typed characters into one undo step.
  Replace(std::u16string(1, c), true, true);
}

void TextServices::OnMouse(uint32_t message, uint32_t keys, int32_t x, int32_t y) {
  switch (message) {
    case WM_LBUTTONDOWN:
      fTracking = true;
      fTrackX = x, fTrackY = y;
      // The capture lets a drag go on outside the control, and the timer lets it scroll while the
      // mouse stands still there.
      fHost->TxSetCapture(true);
      fHost->TxSetTimer(kDragScrollTimer, kDragScrollMilliseconds);
      MoveCaret(PositionAt(x, y), keys & MK_SHIFT);
      break;
    case WM_LBUTTONDBLCLK: {
      int32_t p = PositionAt(x, y);
      // Grows both ways from the character hit as far as word characters go; unlike WordEnd it
      // leaves the following spaces out. A hit between two separators gives an empty selection.
      int32_t first = p, last = p;
      const std::u16string& t = fDocument.Text();
      while (first > 0 && IsWordChar(t[size_t(first - 1)])) --first;
      while (last < fDocument.Length() && IsWordChar(t[size_t(last)])) ++last;
      fDocument.Select(first, last);
      Invalidate(false);
      fHost->TxNotify(EN_SELCHANGE, nullptr);
      break;
    }
    case WM_MOUSEMOVE:
      if (fTracking && (keys & MK_LBUTTON)) {
        fTrackX = x, fTrackY = y;
        fDocument.Select(fDocument.Anchor(), PositionAt(x, y));
        ScrollToCaret();
        Invalidate(false);
      }
      break;
    case WM_LBUTTONUP:
      if (fTracking) fHost->TxSetCapture(false), fHost->TxKillTimer(kDragScrollTimer);
      fTracking = false;
      break;
    default:
      break;
  }
}

void TextServices::OnTimer(uint32_t id) {
  if (id != kDragScrollTimer || !fTracking) return;
  // The point stays the same, but each ScrollToCaret moves the text under it, so the same point
  // reaches a further position at the next tick. Once the position no longer changes the tick does
  // nothing.
  const int32_t active = PositionAt(fTrackX, fTrackY);
  if (active == fDocument.Active()) return;
  fDocument.Select(fDocument.Anchor(), active);
  ScrollToCaret();
  Invalidate(false);
}

// The system caret is shown just while the control has the focus, can be written to and has an
// empty selection. The last height, place and visibility are remembered so that the host is called
// only on a difference.
void TextServices::UpdateCaret() {
  if (!fFocused || fDocument.SelStart() != fDocument.SelEnd() || !Writable()) {
    if (fCaretShown) fHost->TxShowCaret(false);
    fCaretShown = false;
    return;
  }
  const PangoRectangle caret = CaretRect(fDocument.SelStart());
  const RECT text = TextRect();
  const int32_t x = text.left + caret.x - fScrollX, y = text.top + caret.y - fScrollY;
  const int32_t height = std::max(1, caret.height);
  if (height != fCaretHeight) {
    fHost->TxCreateCaret(kCaretWidth, height);
    fCaretHeight = height;
    // A newly created caret begins hidden and without a place, so the remembered state is reset to
    // force both calls below.
    fCaretShown = false;
    fCaretX = fCaretY = INT32_MIN;
  }
  if (x != fCaretX || y != fCaretY) fHost->TxSetCaretPos(x, y);
  fCaretX = x, fCaretY = y;
  if (!fCaretShown) fHost->TxShowCaret(true);
  fCaretShown = true;
}

void TextServices::Copy() {
  if (fBits & TXTBIT_USEPASSWORD) return;  // a password never leaves its field
  int32_t first = fDocument.SelStart(), last = fDocument.SelEnd();
  if (first == last) return;
  std::u16string text = fDocument.Text().substr(size_t(first), size_t(last - first));
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    // The clipboard takes "\r\n" for a line end, the reverse of Normalise: "a\rb" is copied as
    // "a\r\nb".
    if (c == u'\r') out.push_back(c), c = u'\n';
    out.push_back(c);
  }
  fHost->TxSetClipboardText(out.data(), out.size());
}

void TextServices::Paste() {
  if (!Writable()) return;
  // Asked without a buffer for the length first, then for the text; the second answer decides how
  // much is kept.
  size_t length = fHost->TxGetClipboardText(nullptr, 0);
  if (length == 0) return;
  std::u16string text(length, u'\0');
  text.resize(fHost->TxGetClipboardText(text.data(), length));
  Replace(Normalise(text.data(), text.size()), true, false);
}

// ---- Records

intptr_t TextServices::SetCharFormat(uint32_t scope, const CHARFORMAT2W* cf) {
  if (!cf || cf->cbSize < kCharFormatSize) return 0;
  TextFormat f;
  uint32_t mask = cf->dwMask;
  if (mask & CFM_FACE) f.face.assign(cf->szFaceName, std::find(cf->szFaceName, cf->szFaceName + 32, u'\0'));
  // A height is at least 20 twips, one point, so zero and negative heights can't reach the font.
  f.twips = std::max(20, cf->yHeight);
  f.bold = cf->dwEffects & CFE_BOLD;
  f.italic = cf->dwEffects & CFE_ITALIC;
  f.underline = cf->dwEffects & CFE_UNDERLINE;
  f.strikeout = cf->dwEffects & CFE_STRIKEOUT;
  f.autoColor = cf->dwEffects & CFE_AUTOCOLOR;
  f.color = cf->crTextColor;
  f.charSet = cf->bCharSet;
  if (cf->cbSize >= sizeof(CHARFORMAT2W)) {
    f.autoBack = cf->dwEffects & CFE_AUTOBACKCOLOR;
    f.back = cf->crBackColor;
  } else {
    mask &= ~CFM_BACKCOLOR;
  }
  if (mask & CFE_AUTOCOLOR) mask |= CFM_COLOR;
  // SCF_ALL is tested first and changes the text and the default together; SCF_SELECTION changes
  // the selection, or the typing format if that is empty; any other scope changes the default
  // alone.
  if (scope & SCF_ALL) {
    fDocument.ApplyFormat(0, fDocument.Length(), mask, f, true);
    fDocument.MergeDefault(mask, f);
  } else if (scope & SCF_SELECTION) {
    fDocument.ApplyFormat(fDocument.SelStart(), fDocument.SelEnd(), mask, f, true);
  } else {
    fDocument.MergeDefault(mask, f);
  }
  Invalidate(true);
  fHost->TxNotify(EN_CHANGE, nullptr);
  return 1;
}

// For a selection the answered mask names the attributes that are the same all through it; values
// outside the mask say nothing about the whole. The default is a single format, so there all of
// them count.
intptr_t TextServices::GetCharFormat(uint32_t scope, CHARFORMAT2W* cf) {
  if (!cf || cf->cbSize < kCharFormatSize) return 0;
  TextFormat f;
  uint32_t same = scope & SCF_SELECTION ? fDocument.ReadFormat(fDocument.SelStart(), fDocument.SelEnd(), &f)
                                        : fDocument.ReadFormat(0, 0, &f);
  if (!(scope & SCF_SELECTION)) f = fDocument.DefaultFormat(), same = ~0u;
  cf->dwMask = same & (CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_COLOR |
                       CFM_CHARSET | (cf->cbSize >= sizeof(CHARFORMAT2W) ? uint32_t(CFM_BACKCOLOR) : 0u));
  cf->dwEffects = (f.bold ? uint32_t(CFE_BOLD) : 0u) | (f.italic ? uint32_t(CFE_ITALIC) : 0u) |
                  (f.underline ? uint32_t(CFE_UNDERLINE) : 0u) | (f.strikeout ? uint32_t(CFE_STRIKEOUT) : 0u) |
                  (f.autoColor ? uint32_t(CFE_AUTOCOLOR) : 0u);
  cf->yHeight = f.twips;
  // The automatic colour is reported as the colour really drawn, with CFE_AUTOCOLOR telling the
  // two cases apart.
  cf->crTextColor = f.autoColor ? fHost->TxGetSysColor(kTxColorWindowText) : f.color;
  cf->bCharSet = f.charSet;
  std::fill(cf->szFaceName, cf->szFaceName + 32, u'\0');
  // At most 31 units are copied into the zeroed field, so the name keeps its terminator.
  std::copy_n(f.face.begin(), std::min<size_t>(f.face.size(), 31), cf->szFaceName);
  if (cf->cbSize >= sizeof(CHARFORMAT2W)) {
    cf->crBackColor = f.back;
    if (f.autoBack) cf->dwEffects |= CFE_AUTOBACKCOLOR;
  }
  return intptr_t(cf->dwMask);
}

intptr_t TextServices::GetText(const GETTEXTEX* request, char16_t* buffer) {
  if (!request || !buffer || request->cb < 2) return 0;
  int32_t first = 0, last = fDocument.Length();
  if (request->flags & GT_SELECTION) first = fDocument.SelStart(), last = fDocument.SelEnd();
  // The size is given in bytes and the terminator takes one unit: a buffer of 10 bytes receives up
  // to 4 characters and the zero.
  size_t room = request->cb / 2 - 1;
  size_t count = std::min(room, size_t(last - first));
  std::copy_n(fDocument.Text().begin() + first, count, buffer);
  buffer[count] = 0;
  return intptr_t(count);
}

// Serves WM_SETTEXT, EM_SETTEXTEX and EM_REPLACESEL. The text is UTF-16 ended by zero, and null
// counts as empty. Without ST_SELECTION the whole text is selected first and so replaced; a null
// request does that too and keeps the undo.
intptr_t TextServices::SetTextEx(const SETTEXTEX* request, const char16_t* text) {
  size_t length = 0;
  if (text)
    while (text[length]) ++length;
  std::u16string normal = Normalise(text ? text : u"", length);
  bool keepUndo = !request || (request->flags & ST_KEEPUNDO);
  if (!request || !(request->flags & ST_SELECTION)) fDocument.Select(0, fDocument.Length());
  // Keeps text set by the program from joining a run of typing in the undo history.
  fDocument.BreakTyping();
  Replace(normal, keepUndo, false);
  if (!request || !(request->flags & ST_SELECTION)) {
    // Replace has scrolled to the end of the new text, so caret and scroll go back to the start
    // afterwards.
    fDocument.Select(0, 0);
    fScrollX = fScrollY = 0;
  }
  Invalidate(true);
  return 1;
}

// Collects all bytes before decoding, since a chunk may end in the middle of a character or an RTF
// control word. An error from the callback sets dwError, and what came before it is still placed.
intptr_t TextServices::StreamIn(uint32_t format, EDITSTREAM* stream) {
  if (!stream || !stream->pfnCallback) return 0;
  std::string bytes;
  uint8_t chunk[kStreamChunk];
  for (;;) {
    int32_t done = 0;
    if (stream->pfnCallback(stream->dwCookie, chunk, int32_t(sizeof chunk), &done) != 0) {
      stream->dwError = 1;
      break;
    }
    if (done <= 0) break;
    // The callback's count is held to the size of the chunk, so a larger one can't read past it.
    bytes.append(reinterpret_cast<char*>(chunk), size_t(std::min<int32_t>(done, int32_t(sizeof chunk))));
    if (bytes.size() > kStreamLimit) break;
  }
  std::u16string text;
  if (format & SF_RTF) {
    text = PlainTextOfRichText(bytes);
  } else if (format & SF_UNICODE) {
    // Two bytes make one unit, the low one first: 41 00 gives "A". An odd last byte is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) text.push_back(char16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8)));
  } else {
    text = TextOfAnsi(bytes);
  }
  if (!(format & SFF_SELECTION)) fDocument.Select(0, fDocument.Length());
  Replace(Normalise(text.data(), text.size()), true, false);
  // Counts the decoded units, before Normalise and the length limit take anything away.
  return intptr_t(text.size());
}

intptr_t TextServices::StreamOut(uint32_t format, EDITSTREAM* stream) {
  if (!stream || !stream->pfnCallback) return 0;
  std::string bytes = format & SF_RTF ? RichTextOfPlainText(fDocument.Text()) : AnsiOfText(fDocument.Text());
  for (size_t at = 0; at < bytes.size();) {
    int32_t count = int32_t(std::min(kStreamChunk, bytes.size() - at)), done = 0;
    if (stream->pfnCallback(stream->dwCookie, reinterpret_cast<uint8_t*>(bytes.data() + at), count, &done) != 0 ||
        done <= 0) {
      stream->dwError = 1;
      break;
    }
    // The callback may take fewer bytes than offered; the next round goes on from there. Taking
    // none counts as an error, or the loop would not end.
    at += size_t(std::min(done, count));
  }
  return intptr_t(bytes.size());
}

// ---- Messages

TxResult TextServices::TxSendMessage(uint32_t message, TxParam wParam, TxParam lParam, intptr_t* result) {
  const TxResult answer = Dispatch(message, wParam, lParam, result);
  UpdateCaret();
  return answer;
}

TxResult TextServices::Dispatch(uint32_t message, TxParam wParam, TxParam lParam, intptr_t* result) {
  intptr_t answer = 0;
  // The length before the message is handled; cases that change the text must not use it
  // afterwards.
  int32_t n = fDocument.Length();
  switch (message) {
    case WM_SETFOCUS:
      fFocused = true;
      Invalidate(false);
      break;
    case WM_KILLFOCUS:
      fFocused = false;
      fDocument.BreakTyping();
      Invalidate(false);
      break;
    case WM_TIMER: OnTimer(uint32_t(wParam)); break;
    case WM_SETREDRAW:
      fRedraw = wParam != 0;
      if (fRedraw && fScrollPending) fScrollPending = false, ScrollToCaret();
      if (fRedraw) Invalidate(false);
      break;
    case WM_KEYDOWN: OnKeyDown(uint32_t(wParam)); break;
    case WM_CHAR: OnChar(char16_t(wParam)); break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
      // The coordinates are signed 16-bit halves: a captured mouse left of or above the control
      // gives negative ones, and 0xFFFE has to be read as -2.
      OnMouse(message, uint32_t(wParam), int16_t(lParam & 0xFFFF), int16_t((lParam >> 16) & 0xFFFF));
      break;
    case WM_MOUSEWHEEL: {
      // The signed high word holds the wheel's turn, 120 for a notch. One notch away from the user
      // takes 3 line heights off the offset, which shows earlier text.
      int32_t delta = int16_t((uint32_t(wParam) >> 16) & 0xFFFF);
      fScrollY -= delta / 120 * kWheelLines * LineHeight();
      ClampScroll();
      Invalidate(false);
      break;
    }
    case WM_CUT:
      Copy();
      // Copy refuses a password, so deleting it here would lose it without a copy.
      if (Writable() && fDocument.SelStart() != fDocument.SelEnd() && !(fBits & TXTBIT_USEPASSWORD))
        Replace(u"", true, false);
      break;
    case WM_COPY: Copy(); break;
    case WM_PASTE: Paste(); break;
    case WM_CLEAR:
      if (Writable()) Replace(u"", true, false);
      break;
    case WM_UNDO:
    case EM_UNDO:
      answer = fDocument.Undo();
      // Undo brings back text, formats and selection, so it needs the same new layout and
      // notification as an edit.
      if (answer) Changed();
      break;
    case EM_REDO:
      answer = fDocument.Redo();
      if (answer) Changed();
      break;
    case EM_CANUNDO: answer = fDocument.CanUndo(); break;
    case EM_CANREDO: answer = fDocument.CanRedo(); break;
    case EM_EMPTYUNDOBUFFER: fDocument.ForgetUndo(); break;
    case WM_SETTEXT: {
      SETTEXTEX plain{0, kCodePageUtf16};
      // The flags are 0, so the whole text is replaced and no undo is kept.
      answer = SetTextEx(&plain, reinterpret_cast<const char16_t*>(lParam));
      break;
    }
    case EM_SETTEXTEX:
      answer = SetTextEx(reinterpret_cast<const SETTEXTEX*>(wParam), reinterpret_cast<const char16_t*>(lParam));
      break;
    case EM_REPLACESEL: {
      SETTEXTEX selection{ST_SELECTION | (wParam ? ST_KEEPUNDO : 0u), kCodePageUtf16};
      answer = SetTextEx(&selection, reinterpret_cast<const char16_t*>(lParam));
      break;
    }
    case WM_GETTEXTLENGTH: answer = n; break;
    case EM_GETTEXTLENGTHEX: {
      auto* request = reinterpret_cast<const GETTEXTLENGTHEX*>(wParam);
      answer = request && (request->flags & GTL_NUMBYTES) ? intptr_t(n) * 2 : n;
      break;
    }
    case EM_GETTEXTEX:
      answer = GetText(reinterpret_cast<const GETTEXTEX*>(wParam), reinterpret_cast<char16_t*>(lParam));
      break;
    case EM_GETTEXTRANGE: {
      auto* range = reinterpret_cast<TEXTRANGEW*>(lParam);
      if (!range || !range->lpstrText) break;
      int32_t first = std::clamp(range->chrg.cpMin, 0, n);
      // A negative end means the end of the text. The caller's buffer needs room for the
      // characters and one more unit for the zero.
      int32_t last = range->chrg.cpMax < 0 ? n : std::clamp(range->chrg.cpMax, first, n);
      std::copy(fDocument.Text().begin() + first, fDocument.Text().begin() + last, range->lpstrText);
      range->lpstrText[last - first] = 0;
      answer = last - first;
      break;
    }
    case EM_SETSEL: {
      int32_t first = int32_t(wParam), last = int32_t(lParam);
      // A start of 0 with an end of -1 selects the whole text through the next line.
      if (first < 0) first = last = n;  // -1: no selection, the caret at the end
      if (last < 0) last = n;
      fDocument.Select(first, last);
      // While drawing is off the caret is brought into view once drawing is back.
      if (fRedraw) ScrollToCaret();
      else fScrollPending = true;
      Invalidate(false);
      break;
    }
    case EM_EXSETSEL: {
      auto* range = reinterpret_cast<const CHARRANGE*>(lParam);
      // Sent on as EM_SETSEL, so that the negative values and the delayed scroll work the same for
      // both.
      if (range) TxSendMessage(EM_SETSEL, range->cpMin, range->cpMax, nullptr);
      answer = fDocument.SelEnd();
      break;
    }
    case EM_EXGETSEL: {
      if (auto* range = reinterpret_cast<CHARRANGE*>(lParam)) *range = CHARRANGE{fDocument.SelStart(), fDocument.SelEnd()};
      break;
    }
    case EM_GETSEL:
      if (auto* first = reinterpret_cast<uint32_t*>(wParam)) *first = uint32_t(fDocument.SelStart());
      if (auto* last = reinterpret_cast<uint32_t*>(lParam)) *last = uint32_t(fDocument.SelEnd());
      // The packed answer has 16 bits for each end: 3..5 gives 0x00050003. For longer texts the
      // two pointers carry the full values.
      answer = (fDocument.SelStart() & 0xFFFF) | (fDocument.SelEnd() << 16);
      break;
    case EM_HIDESELECTION:
      fHideSelection = wParam != 0;
      Invalidate(false);
      break;
    case EM_GETLINECOUNT: answer = pango_layout_get_line_count(Layout()); break;
    case EM_EXLINEFROMCHAR: answer = LineOf(int32_t(lParam)); break;
    case EM_GETFIRSTVISIBLELINE: {
      RECT r = TextRect();
      // The line under the top left corner of the text box, so it follows the scroll.
      answer = LineOf(PositionAt(r.left, r.top));
      break;
    }
    case EM_CHARFROMPOS: {
      auto* point = reinterpret_cast<const POINT*>(lParam);
      answer = point ? PositionAt(point->x, point->y) : 0;
      break;
    }
    case EM_POSFROMCHAR: {
      auto* point = reinterpret_cast<POINT*>(wParam);
      if (!point) break;
      PangoRectangle caret = CaretRect(int32_t(lParam));
      RECT r = TextRect();
      *point = POINT{caret.x + r.left - fScrollX, caret.y + r.top - fScrollY};
      break;
    }
    case EM_LINESCROLL:
      fScrollY += int32_t(lParam) * LineHeight();
      // Sideways one unit counts as half a line height, standing in for the width of a character.
      fScrollX += int32_t(wParam) * LineHeight() / 2;
      ClampScroll();
      Invalidate(false);
      answer = 1;
      break;
    case EM_SCROLLCARET: ScrollToCaret(), Invalidate(false); break;
    case EM_GETSCROLLPOS:
      if (auto* point = reinterpret_cast<POINT*>(lParam)) *point = POINT{fScrollX, fScrollY};
      answer = 1;
      break;
    case EM_SETSCROLLPOS:
      if (auto* point = reinterpret_cast<const POINT*>(lParam)) {
        fScrollX = point->x, fScrollY = point->y;
        ClampScroll();
        Invalidate(false);
      }
      answer = 1;
      break;
    case EM_GETRECT:
      if (auto* r = reinterpret_cast<RECT*>(lParam)) *r = TextRect();
      break;
    case EM_EXLIMITTEXT:
      // Zero or less means 65536. Text already longer is not cut; Replace just finds no room for
      // more.
      fLimit = lParam <= 0 ? 65536 : int32_t(std::min<TxParam>(lParam, INT32_MAX));
      fLimitSet = true;
      break;
    case EM_SETBKGNDCOLOR:
      answer = fBackground;
      // A wParam of 0 means use the colour in lParam, anything else the system's window colour.
      // The answer is the colour held before.
      fBackgroundSet = wParam == 0;
      fBackground = COLORREF(lParam);
      Invalidate(false);
      break;
    case EM_SETCHARFORMAT: answer = SetCharFormat(uint32_t(wParam), reinterpret_cast<const CHARFORMAT2W*>(lParam)); break;
    case EM_GETCHARFORMAT: answer = GetCharFormat(uint32_t(wParam), reinterpret_cast<CHARFORMAT2W*>(lParam)); break;
    case EM_SETPARAFORMAT: {
      auto* pf = reinterpret_cast<const PARAFORMAT*>(lParam);
      if (pf && (pf->dwMask & PFM_ALIGNMENT)) {
        // There is one alignment for the whole text, so the selection plays no part.
        fAlignment = pf->wAlignment;
        Invalidate(true);
        answer = 1;
      }
      break;
    }
    case EM_SETBIDIOPTIONS:
      if (auto* bidi = reinterpret_cast<const BIDIOPTIONS*>(lParam); bidi && (bidi->wMask & kBidiRightToLeft)) {
        fRightToLeft = (bidi->wEffects & kBidiRightToLeft) != 0;
        Invalidate(true);
        answer = 1;
      }
      break;
    case EM_GETBIDIOPTIONS:
      if (auto* bidi = reinterpret_cast<BIDIOPTIONS*>(lParam)) {
        bidi->wMask = kBidiRightToLeft;
        bidi->wEffects = fRightToLeft ? kBidiRightToLeft : 0;
      }
      break;
    case EM_GETPARAFORMAT:
      if (auto* pf = reinterpret_cast<PARAFORMAT*>(lParam)) {
        pf->dwMask = PFM_ALIGNMENT;
        pf->wAlignment = uint16_t(fAlignment);
      }
      break;
    case EM_SETOPTIONS: {
      uint32_t value = uint32_t(lParam);
      switch (uint32_t(wParam)) {
        case ECOOP_SET: fOptions = value; break;
        case ECOOP_OR: fOptions |= value; break;
        case ECOOP_AND: fOptions &= value; break;
        case ECOOP_XOR: fOptions ^= value; break;
        default: break;
      }
      answer = fOptions;
      break;
    }
    case EM_GETOPTIONS: answer = fOptions; break;
    case EM_SETZOOM:
      fZoomNumerator = int32_t(wParam), fZoomDenominator = int32_t(lParam);
      answer = 1;
      break;
    case EM_GETZOOM:
      if (auto* num = reinterpret_cast<int32_t*>(wParam)) *num = fZoomNumerator;
      if (auto* den = reinterpret_cast<int32_t*>(lParam)) *den = fZoomDenominator;
      answer = 1;
      break;
    case EM_STREAMIN: answer = StreamIn(uint32_t(wParam), reinterpret_cast<EDITSTREAM*>(lParam)); break;
    case EM_STREAMOUT: answer = StreamOut(uint32_t(wParam), reinterpret_cast<EDITSTREAM*>(lParam)); break;
    default:
      // Leaves *result untouched, so the host can pass the message on to its default handling.
      return kTxNotHandled;
  }
  if (result) *result = answer;
  return kTxOk;
}

// ---- Drawing and measuring

TxResult TextServices::TxGetNaturalSize(int32_t width, int32_t* outWidth, int32_t* outHeight) {
  // Works on a copy, because a trial width set on the cached layout would spoil later drawing and
  // hit testing.
  PangoLayout* layout = pango_layout_copy(Layout());
  if ((fBits & TXTBIT_MULTILINE) && (fBits & TXTBIT_WORDWRAP)) pango_layout_set_width(layout, std::max(1, width) * PANGO_SCALE);
  PangoRectangle logical{};
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  // Left-aligned lines can still begin away from the edge within a set width. Their offset is
  // added so that the size counts from the left edge: lines from 12 with a width of 50 need 62.
  if (pango_layout_get_width(layout) >= 0 && fAlignment == PFA_LEFT) logical.width += logical.x, logical.x = 0;
  g_object_unref(layout);
  if (outWidth) *outWidth = logical.width;
  if (outHeight) *outHeight = logical.height;
  return kTxOk;
}

TxResult TextServices::TxDraw(HDC dc, const RECT* bounds, const RECT* update) {
  RECT client{};
  fHost->TxGetClientRect(&client);
  RECT area = bounds ? *bounds : client;
  // An empty area counts as drawn, and no pixels are asked for.
  if (area.right <= area.left || area.bottom <= area.top) return kTxOk;
  Canvas canvas(fServices, dc, area, update);
  cairo_t* cr = canvas.get();
  if (!cr) return kTxFail;
  if (fHost->TxGetBackStyle() == TXTBACK_OPAQUE) {
    SetColor(cr, fBackgroundSet ? fBackground : fHost->TxGetSysColor(kTxColorWindow));
    cairo_paint(cr);
  }
  RECT text = TextRect();
  // Moves the origin to the layout's top left corner: the area's device position plus the inset,
  // less the scroll. All coordinates below are the layout's own.
  cairo_translate(cr, canvas.x() + (text.left - client.left) - fScrollX, canvas.y() + (text.top - client.top) - fScrollY);
  PangoLayout* layout = Layout();
  pango_cairo_update_context(cr, fContext);
  // The selection stays visible without the focus unless it is to be hidden then.
  bool showSelection = fFocused || !fHideSelection;
  int32_t selFirst = ByteOf(fDocument.SelStart()), selLast = ByteOf(fDocument.SelEnd());
  int32_t top = fScrollY, bottom = fScrollY + (area.bottom - area.top);
  COLORREF highlight = fHost->TxGetSysColor(kTxColorHighlight);
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  do {
    int y0 = 0, y1 = 0;
    pango_layout_iter_get_line_yrange(iter, &y0, &y1);
    y0 /= PANGO_SCALE, y1 /= PANGO_SCALE;
    // In a do-while loop continue still runs the condition, which steps to the next line; lines
    // above the area are passed over that way, and the first line below it ends the loop.
    if (y1 < top) continue;
    if (y0 > bottom) break;
    PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
    PangoRectangle logical{};
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    int baseline = pango_layout_iter_get_baseline(iter) / PANGO_SCALE;
    if (showSelection && selFirst < selLast) {
      int* ranges = nullptr;
      int count = 0;
      // A line with text in both directions can show one selection as several separate stretches.
      // Pango allocates the array, and it has to be released with g_free.
      pango_layout_line_get_x_ranges(line, selFirst, selLast, &ranges, &count);
      SetColor(cr, highlight);
      for (int i = 0; i < count; ++i) {
        double x0 = double(logical.x + ranges[2 * i]) / PANGO_SCALE, x1 = double(logical.x + ranges[2 * i + 1]) / PANGO_SCALE;
        cairo_rectangle(cr, x0, y0, std::max(1.0, x1 - x0), y1 - y0);
      }
      // The highlight is filled before the glyphs, or it would cover them.
      cairo_fill(cr);
      g_free(ranges);
    }
    cairo_move_to(cr, double(logical.x) / PANGO_SCALE, baseline);
    // The glyphs take their colour from the foreground attributes set in Layout, not from the
    // highlight colour still set on the context.
    pango_cairo_show_layout_line(cr, line);
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  return kTxOk;
}
