/*
 * Builds, copies, moves, scales, measures and converts the objects of a form. Objects are linked
 * in chains, and a holder deletes its members with itself. A change of bounds runs up the `group`
 * links so that enclosing groups recompute their union, while groups pass moves and scaling down
 * to their members. Cloning fills an empty object through CopyFieldsTo, where a class copies its
 * own fields after its base's. Style sheets and size constraints rest on font metrics taken in the
 * current port.
 */
#include "design/formobjects/LayoutObjects.h"

#include <algorithm>
#include <cstring>

#include "design/formobjects/PluginAreaServices.h"
#include "design/formobjects/PropertyNumbers.h"
#include "design/formobjects/StyleSheetServices.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"

namespace {

// The font's metrics in the current port, whose own text settings are left as they were; the
// width of the text when one is given.
void MeasureFont(const FontAttributes& font, int16_t* lineHeight, int16_t* baseline, const std::string* text = nullptr,
                 int16_t* width = nullptr) {
  // Metrics come from the port's text settings, so the font has to be set there first. The old
  // font, size and face are read before that and put back at the end, when there is a port.
  TbPort* port = TbGetPort();
  int16_t savedFont = 0, savedSize = 0;
  uint8_t savedFace = 0;
  if (port) TbGetPortText(port, &savedFont, &savedSize, &savedFace);
  if (font.styleSheet != kNoStyleSheet) {
    Installed<StyleSheetServices>().applyStyleSheetFont(font.styleSheet, font.style);
  } else {
    TbTextFont(font.font);
    TbTextSize(font.size);
    TbTextFace(uint8_t(font.style));
  }
  // With ascent 9, leading 1 and descent 3 the baseline is 10 and the line height 14, one pixel
  // more than the three together.
  TbFontInfo info{};
  TbGetFontInfo(&info);
  *baseline = int16_t(info.ascent + info.leading);
  *lineHeight = int16_t(info.ascent + info.leading + info.descent + 1);
  if (text && width) {
    // The width is asked for with a length byte in front, so a longer text is measured by its
    // first 255 characters only.
    unsigned char p[256];
    p[0] = uint8_t(std::min<size_t>(text->size(), 255));
    std::memcpy(p + 1, text->data(), p[0]);
    *width = TbStringWidth(p);
  }
  if (port) {
    TbTextFont(savedFont);
    TbTextSize(savedSize);
    TbTextFace(savedFace);
  }
}

}  // namespace

// The line height is written without a test, so `lineHeight` must point to something.
int16_t TextWidthInFont(const FontAttributes& font, const std::string& text, int16_t* lineHeight) {
  int16_t baseline = 0, width = 0;
  MeasureFont(font, lineHeight, &baseline, &text, &width);
  return width;
}

namespace {

void AtLeastOne(int16_t* width, int16_t* height) {
  if (*width <= 0) *width = 1;
  if (*height <= 0) *height = 1;
}

// Whole lines of that height, at least one.
void SnapToLines(int16_t* height, int16_t line) {
  // A height of 40 with lines of 14 becomes 28, a height of 10 becomes 14; without a usable line
  // height nothing changes.
  if (line <= 0) return;
  *height = *height < line ? line : int16_t(line * (*height / line));
}

// A text whose line height goes from `before` to `after` keeps its number of lines and what is left over.
void KeepWholeLines(TbRect* bounds, int16_t before, int16_t after) {
  if (before <= 0 || after <= 0) return;
  // The top stays and the bottom moves: 45 high with lines going from 14 to 16 is 3 lines and 3
  // over, so 3 * 16 + 3 = 51.
  const int32_t h = bounds->bottom - bounds->top;
  bounds->bottom = int16_t(std::clamp<int32_t>(bounds->top + (h / before) * after + h % before, -32000, 32000));
}

// The style sheet's font and size taken by a text (its own face stays); the style sheet's line
// height, 0 when it names none.
int16_t TakeStyleSheet(FontAttributes& font, int16_t styleSheet) {
  const StyleSheetServices& sheets = Installed<StyleSheetServices>();
  // The number is stored before the lookup, so it stays with the text even when the style sheet
  // isn't found and 0 is returned.
  font.styleSheet = styleSheet;
  int16_t number = 1, size = 0;
  uint8_t face = 0;
  if (!sheets.styleSheetFont(styleSheet, &number, &size, &face)) return 0;
  font.font = number;
  // A style sheet without a size leaves the text its own.
  if (size > 0) font.size = size;
  return sheets.styleSheetLineHeight(styleSheet);
}

// The kinds an object may turn into, by family. ConvertedToKind reads a list up to its closing -1,
// so a list without it would be read past its end.
constexpr int16_t kShapeKinds[] = {kKindRect, kKindRoundRect, kKindOval, kKindMatrix, -1};
constexpr int16_t kPictureKinds[] = {kKindPicture, kKindLibraryPicture, -1};
constexpr int16_t kTextKinds[] = {kKindText, kKindGroupBox, -1};
constexpr int16_t kEntryKinds[] = {kKindField, 13, -1};
constexpr int16_t kChoiceKinds[] = {14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, -1};
constexpr int16_t kListKinds[] = {25, 26, kKindListBox, -1};
constexpr int16_t kGaugeKinds[] = {27, 28, 29, 30, -1};
constexpr int16_t kAreaKinds[] = {32, 33, 34, -1};

}  // namespace

// Members are deleted in turn by their own destructors, so a whole tree goes with its top object.
LayoutObject::~LayoutObject() { DeleteChain(firstMember); }

void DeleteChain(LayoutObject* first) {
  while (first) {
    // The link is read first, as it is gone once the object is deleted.
    LayoutObject* following = first->next;
    delete first;
    first = following;
  }
}

// The object's old links are overwritten, not undone: it must be out of its former chain before it
// comes here, or its old neighbours would still point to it.
void AppendToChain(LayoutObject*& first, LayoutObject*& last, LayoutObject* object, LayoutObject* holder) {
  object->next = nullptr;
  object->previous = last;
  object->group = holder;
  if (last) last->next = object;
  else first = object;
  last = object;
}

void UnlinkFromChain(LayoutObject*& first, LayoutObject*& last, LayoutObject* object) {
  // With no neighbour on a side, the chain's end moves only if it really is this object, so an
  // unlinked object leaves `first` and `last` alone. The `group` link is kept.
  if (object->previous) object->previous->next = object->next;
  else if (first == object) first = object->next;
  if (object->next) object->next->previous = object->previous;
  else if (last == object) last = object->previous;
  object->next = object->previous = nullptr;
}

void DeleteMember(LayoutObject* holder, LayoutObject* object) {
  if (!holder || !object) return;
  // Only direct members are looked through, by identity; an object deeper down or of another
  // holder is left alone. The group's bounds aren't recomputed here.
  for (LayoutObject* o = holder->firstMember; o; o = o->next) {
    if (o != object) continue;
    UnlinkFromChain(holder->firstMember, holder->lastMember, o);
    delete o;
    return;
  }
}

// A deep copy: the class's empty object, its fields, then a clone of each member in the same
// order. The links and the selection aren't among the copied fields, so the result stands alone
// and unselected by this copy.
std::unique_ptr<LayoutObject> LayoutObject::Clone() const {
  std::unique_ptr<LayoutObject> copy = MakeEmpty();
  if (!copy) return nullptr;
  CopyFieldsTo(*copy);
  for (const LayoutObject* m = firstMember; m; m = m->next) {
    std::unique_ptr<LayoutObject> member = m->Clone();
    // One member that can't be cloned gives up the whole copy; the members already appended are
    // deleted with it.
    if (!member) return nullptr;
    // From here the chain owns the member, which is freed by the copy's destructor.
    AppendToChain(copy->firstMember, copy->lastMember, member.release(), copy.get());
  }
  return copy;
}

void LayoutObject::CopyFieldsTo(LayoutObject& to) const {
  to.bounds = bounds;
  to.foreColor = foreColor;
  to.backColor = backColor;
  to.lookNumber = lookNumber;
  to.borderStyle = borderStyle;
  to.resizing = resizing;
  to.name = name;
  to.editor = editor;
  to.layer = layer;
  to.displayOption = displayOption;
  to.optionFlag = optionFlag;
  to.userEditable = userEditable;
  to.themes = themes;
  to.olderRecord = olderRecord;
}

TbRect LayoutObject::GetOuterBounds() const {
  TbRect r = bounds;
  // Border styles 1 and 2 take one pixel on each side, 3 to 5 take two, others none: with style 4,
  // left 10 and right 50 become 8 and 52.
  const int16_t grow = borderStyle >= 1 && borderStyle <= 2 ? 1 : borderStyle >= 3 && borderStyle <= 5 ? 2 : 0;
  r.top = int16_t(r.top - grow);
  r.left = int16_t(r.left - grow);
  r.bottom = int16_t(r.bottom + grow);
  r.right = int16_t(r.right + grow);
  return r;
}

void LayoutObject::MoveBy(int16_t dh, int16_t dv) {
  bounds.left = int16_t(bounds.left + dh);
  bounds.right = int16_t(bounds.right + dh);
  bounds.top = int16_t(bounds.top + dv);
  bounds.bottom = int16_t(bounds.bottom + dv);
  GroupBoundsChanged();
}

namespace {

// A coordinate or size by the percentage, truncated toward zero and kept in the 16-bit range.
int16_t Scaled(int32_t value, int16_t percent) {
  // The product is taken in 32 bits, where a 16-bit value times a 16-bit percentage fits. -15 at
  // 50 percent gives -7.
  return int16_t(std::clamp<int32_t>(value * percent / 100, -32000, 32000));
}

// A text size of no style sheet, by the percentage; at least 1.
void ScaleFontSize(FontAttributes& font, int16_t percent) {
  // Text under a style sheet keeps its size, which the style sheet rules. A size of 9 at 50
  // percent gives 4, a size of 1 stays 1.
  if (font.styleSheet == kNoStyleSheet) font.size = std::max<int16_t>(Scaled(font.size, percent), 1);
}

}  // namespace

// Edges are scaled, not sizes, so objects that share an edge still share it. A width may round
// differently: 3 to 6 at 50 percent becomes 1 to 3, a width of 2.
void LayoutObject::Scale(int16_t percent, bool) {
  bounds = TbRect{Scaled(bounds.top, percent), Scaled(bounds.left, percent), Scaled(bounds.bottom, percent),
                  Scaled(bounds.right, percent)};
  GroupBoundsChanged();
}

// Without `pictures` only the position follows the percentage: a left edge of 101 goes to 50 at 50
// percent, and the width stays.
void ImageObject::Scale(int16_t percent, bool pictures) {
  if (pictures) {
    LayoutObject::Scale(percent, pictures);
    return;
  }
  // Moved, its size kept.
  const int16_t top = Scaled(bounds.top, percent), left = Scaled(bounds.left, percent);
  MoveBy(int16_t(left - bounds.left), int16_t(top - bounds.top));
}

void TextObject::Scale(int16_t percent, bool pictures) {
  LayoutObject::Scale(percent, pictures);
  ScaleFontSize(font, percent);
}

void EditableObject::Scale(int16_t percent, bool pictures) {
  LayoutObject::Scale(percent, pictures);
  ScaleFontSize(font, percent);
}

// A group with members has no size of its own to scale: its bounds are taken again from the scaled
// members, which also allows for pictures that kept their size. Only an empty group scales its own
// rectangle.
void GroupObject::Scale(int16_t percent, bool pictures) {
  if (!firstMember) {
    LayoutObject::Scale(percent, pictures);
    return;
  }
  for (LayoutObject* m = firstMember; m; m = m->next) m->Scale(percent, pictures);
  ComputeBounds();
  GroupBoundsChanged();
}

void LayoutObject::SetBounds(const TbRect& r) {
  bounds = r;
  GroupBoundsChanged();
}

void LayoutObject::MarkUserCreated() {
  userEditable = true;
  // A switch the object already has isn't added a second time.
  for (int32_t right = kFirstThemeSwitch; right < kLastThemeSwitch; ++right)
    if (!HasRight(right)) themes.push_back(right);
}

bool LayoutObject::HasRight(int32_t right) const {
  return std::find(themes.begin(), themes.end(), right) != themes.end();
}

void LayoutObject::GroupBoundsChanged() {
  // From the inside out, because an outer group's union reads the bounds the inner one has just
  // got. Holders that aren't groups are passed over, but the climb goes on through them.
  for (LayoutObject* g = group; g; g = g->group)
    if (g->IsGroup()) static_cast<GroupObject*>(g)->ComputeBounds();
}

bool LayoutObject::ContainsPoint(TbPoint p) const {
  // One pixel of margin on each side makes thin objects easier to hit: with left 10 and right 20,
  // columns 9 to 20 count.
  return p.h >= bounds.left - 1 && p.h < bounds.right + 1 && p.v >= bounds.top - 1 && p.v < bounds.bottom + 1;
}

bool LayoutObject::IntersectsRect(const TbRect& r) const {
  // Rectangles that only touch don't intersect, as the comparisons are strict.
  return std::max(r.left, bounds.left) < std::min(r.right, bounds.right) &&
         std::max(r.top, bounds.top) < std::min(r.bottom, bounds.bottom);
}

TbRect LayoutObject::KnobRect(const TbRect& b, int16_t knob) {
  constexpr int16_t kHalf = 2;
  const int16_t midH = int16_t((b.left + b.right) / 2), midV = int16_t((b.top + b.bottom) / 2);
  // Clockwise from the top-left corner: corners and the middles of the sides.
  const int16_t hs[8] = {b.left, midH, b.right, b.right, b.right, midH, b.left, b.left};
  const int16_t vs[8] = {b.top, b.top, b.top, midV, b.bottom, b.bottom, b.bottom, midV};
  // The test comes before the tables are indexed; a number outside 1 to 8 gives an empty
  // rectangle, which contains no point.
  if (knob < 1 || knob > 8) return TbRect{0, 0, 0, 0};
  const int16_t h = hs[knob - 1], v = vs[knob - 1];
  // Five pixels square about the point: for h = 100 the columns are 98 to 102, the right edge
  // being exclusive.
  return TbRect{int16_t(v - kHalf), int16_t(h - kHalf), int16_t(v + kHalf + 1), int16_t(h + kHalf + 1)};
}

int16_t LayoutObject::FindKnobAt(TbPoint p) const {
  for (int16_t k = 1; k <= 8; ++k) {
    // An object that isn't freely resizable offers only knob 5, the bottom-right corner.
    if (!IsFreelyResizable() && k != 5) continue;
    const TbRect r = KnobRect(bounds, k);
    // The lowest number wins where the knobs of a small object overlap; 0 means that no knob was
    // hit.
    if (p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom) return k;
  }
  return 0;
}

void LayoutObject::SetLayer(int16_t l) {
  // A layer out of range is ignored and the old one stays.
  if (l >= 0 && l < kLayerCount) layer = uint8_t(l);
}

void LayoutObject::SetName(const std::string& s) {
  name.clear();
  // Control characters and 127 are dropped before the length is counted. The cast matters where
  // char is signed: bytes from 128 up would compare as negative and be lost.
  for (char c : s)
    if (uint8_t(c) >= 32 && uint8_t(c) != 127 && name.size() < size_t(kLongestLayoutName)) name += c;
}

// The counterpart of TakeAttributes. Copies and shape conversions go through the pair, so an
// attribute added to one has to be added to the other or it is lost on the way.
DrawAttributes DrawingObject::Attributes() const {
  DrawAttributes a;
  std::copy(fillPattern, fillPattern + 8, a.fillPattern);
  std::copy(linePattern, linePattern + 8, a.linePattern);
  a.lineWidth = lineWidth;
  a.lineHeight = lineHeight;
  a.foreColor = foreColor;
  a.backColor = backColor;
  a.fillShown = fillShown;
  a.lineShown = lineShown;
  a.hairline = hairline;
  return a;
}

void DrawingObject::TakeAttributes(const DrawAttributes& a) {
  std::copy(a.fillPattern, a.fillPattern + 8, fillPattern);
  std::copy(a.linePattern, a.linePattern + 8, linePattern);
  lineWidth = a.lineWidth;
  lineHeight = a.lineHeight;
  foreColor = a.foreColor;
  backColor = a.backColor;
  fillShown = a.fillShown;
  lineShown = a.lineShown;
  hairline = a.hairline;
}

void DrawingObject::SetLineWidth(int16_t width, int16_t height) {
  // A zero in either direction makes a hairline, stored as 1 by 1: a call with 3 and 0 doesn't
  // keep the 3.
  if (width != 0 && height != 0) {
    lineWidth = width;
    lineHeight = height;
    hairline = false;
  } else {
    hairline = true;
    lineWidth = lineHeight = 1;
  }
}

// The cast isn't checked: `to` must be a DrawingObject, as the object made for a clone or a shape
// conversion is. The overrides below need a target of their own class in the same way.
void DrawingObject::CopyFieldsTo(LayoutObject& to) const {
  LayoutObject::CopyFieldsTo(to);
  static_cast<DrawingObject&>(to).TakeAttributes(Attributes());
}

void MatrixObject::CopyFieldsTo(LayoutObject& to) const {
  DrawingObject::CopyFieldsTo(to);
  auto& m = static_cast<MatrixObject&>(to);
  m.rows = rows;
  m.columns = columns;
}

void ImageObject::CopyFieldsTo(LayoutObject& to) const {
  LayoutObject::CopyFieldsTo(to);
  auto& p = static_cast<ImageObject&>(to);
  p.picture = picture;
  p.transparent = transparent;
  p.pictureFormat = pictureFormat;
}

void LibraryImageObject::CopyFieldsTo(LayoutObject& to) const {
  ImageObject::CopyFieldsTo(to);
  auto& p = static_cast<LibraryImageObject&>(to);
  p.libraryName = libraryName;
  p.libraryNumber = libraryNumber;
}

TextObject::TextObject(LayoutEditor* e) : LayoutObject(e) {}

void TextObject::CopyFieldsTo(LayoutObject& to) const {
  LayoutObject::CopyFieldsTo(to);
  auto& t = static_cast<TextObject&>(to);
  std::copy(fillPattern, fillPattern + 8, t.fillPattern);
  t.font = font;
  t.text = text;
  t.fillShown = fillShown;
  t.textOption = textOption;
  if (IsText() && ClassCode() == kCodeGroupBox)
    static_cast<GroupBoxObj&>(to).titleOption = static_cast<const GroupBoxObj*>(this)->titleOption;
}

void GroupObject::ComputeBounds() {
  // An empty group keeps the bounds it had.
  if (!firstMember) return;
  // The union starts from the first member, not from the old bounds, so a group can shrink too.
  // Borders aren't counted: the members' plain bounds are used.
  TbRect r = firstMember->bounds;
  for (const LayoutObject* m = firstMember->next; m; m = m->next) {
    r.top = std::min(r.top, m->bounds.top);
    r.left = std::min(r.left, m->bounds.left);
    r.bottom = std::max(r.bottom, m->bounds.bottom);
    r.right = std::max(r.right, m->bounds.right);
  }
  bounds = r;
}

void GroupObject::MoveBy(int16_t dh, int16_t dv) {
  if (!firstMember) {
    LayoutObject::MoveBy(dh, dv);
    return;
  }
  // Members do the moving and the group's rectangle follows from them. A nested group passes the
  // move on in the same way.
  for (LayoutObject* m = firstMember; m; m = m->next) m->MoveBy(dh, dv);
  ComputeBounds();
  GroupBoundsChanged();
}

TbRect SubFormObject::GetOuterBounds() const {
  TbRect r = LayoutObject::GetOuterBounds();
  // 16 pixels more on the right, added after the border and without regard to any option.
  r.right = int16_t(r.right + 16);
  return r;
}

void SubFormObject::InitNew() {
  // Bits 8 to 12 and 14 are set, 0x5F00 together; earlier flags are replaced, not added to.
  subFormFlags = (1 << 8) | (1 << 9) | (1 << 10) | (1 << 11) | (1 << 12) | (1 << 14);
  actionCode = 12;
  entryActionCode = 0;
  displayChoice = 2;
}

void SubFormObject::CopyFieldsTo(LayoutObject& to) const {
  LayoutObject::CopyFieldsTo(to);
  auto& s = static_cast<SubFormObject&>(to);
  s.subFormFlags = subFormFlags;
  s.tableNumber = tableNumber;
  s.detailFormName = detailFormName;
  s.listFormName = listFormName;
  s.sizeOption = sizeOption;
  s.actionCode = actionCode;
  s.entryActionCode = entryActionCode;
  s.displayChoice = displayChoice;
  s.previewPicture = previewPicture;
  s.previewKey = previewKey;
}

EditableObject::EditableObject(LayoutEditor* e) : LayoutObject(e) {
  flags[kObjectFlagEnterable] = flags[kObjectFlag248] = flags[kObjectFlagNot260] = true;
}

TbRect EditableObject::GetOuterBounds() const {
  constexpr int16_t kScrollBar = 16;
  TbRect r = LayoutObject::GetOuterBounds();
  // The bars lie outside the bounds: with border style 1 and a vertical bar the right edge goes
  // out by 1 + 16 = 17.
  if (flags[kObjectFlagVerticalBar]) r.right = int16_t(r.right + kScrollBar);
  if (flags[kObjectFlagHorizontalBar]) r.bottom = int16_t(r.bottom + kScrollBar);
  return r;
}

// Clones carry only what is listed here and in the subclasses, so a field added to the class needs
// its line as well.
void EditableObject::CopyFieldsTo(LayoutObject& to) const {
  LayoutObject::CopyFieldsTo(to);
  auto& e = static_cast<EditableObject&>(to);
  e.font = font;
  std::copy(flags, flags + kObjectFlagCount, e.flags);
  e.objectMethod = objectMethod;
  e.extraWord = extraWord;
  e.helpTip = helpTip;
  e.helpTipParts[0] = helpTipParts[0];
  e.helpTipParts[1] = helpTipParts[1];
  e.entryControls = entryControls;
  e.events[0] = events[0];
  e.events[1] = events[1];
  e.hasStoredEvents = hasStoredEvents;
  e.format = format;
  e.keyboardLayout = keyboardLayout;
  e.transparent = transparent;
}

void FieldObject::CopyFieldsTo(LayoutObject& to) const {
  EditableObject::CopyFieldsTo(to);
  auto& f = static_cast<FieldObject&>(to);
  f.fieldNumber = fieldNumber;
  f.tableNumber = tableNumber;
  f.fieldOption = fieldOption;
}

void VarObject::CopyFieldsTo(LayoutObject& to) const {
  EditableObject::CopyFieldsTo(to);
  auto& v = static_cast<VarObject&>(to);
  v.variableName = variableName;
  // The type is copied as it is. SetKind would reset the events and the choice data of the copy.
  v.objectType = objectType;
  v.optionValue = optionValue;
  v.interprocess = interprocess;
  v.optionByte1 = optionByte1;
  v.optionByte2 = optionByte2;
  v.flag511 = flag511;
  v.flag510 = flag510;
  v.shortcutModifiers[0] = shortcutModifiers[0];
  v.shortcutModifiers[1] = shortcutModifiers[1];
  v.shortcutKey = shortcutKey;
  v.scrollBarHidden = scrollBarHidden;
  v.dataType = dataType;
  v.choiceData = choiceData;
}

void VLayoutGrid::CopyFieldsTo(LayoutObject& to) const {
  EditableObject::CopyFieldsTo(to);
  auto& g = static_cast<VLayoutGrid&>(to);
  g.chunkData = chunkData;
  g.gridChunks = gridChunks;
}

int16_t KindOfObjectType(uint32_t t) {
  // Object types 0 to 31 to their kinds; 15, 31 and the rest have none.
  static constexpr int16_t kKinds[32] = {13, 13, 14, 22, 20, 28, 25, 16, 17, 24, 35, 100, 33, 34, 32, 0,
                                         31, 29, 15, 21, 23, 28, 19, 26, 30, 27, 28, 18, 14, 36, 38, 0};
  // Several types may share a kind: 5, 21 and 26 all give 28.
  return t < 32 ? kKinds[t] : 0;
}

int16_t VarObject::GetKind() const {
  // A plug-in area is of its declared area's kind.
  if (objectType == kObjectTypePluginArea) return PluginAreaKindOf(format);
  return KindOfObjectType(objectType);
}

// Events 4 to 8, 19, 20 and 23, which a variable of any type starts with.
constexpr uint32_t kDefaultVariableEvents = 0x009801F0;

// Not a strict inverse of KindOfObjectType: a type 5 gives kind 28, which comes back as type 26.
// Kind 13 has no row and gets its type 0 from the last line, as does a kind that isn't known.
uint32_t ObjectTypeOfKind(int16_t kind) {
  static constexpr struct {
    int16_t kind;
    uint8_t type;
  } kTypes[] = {{14, 2},  {15, 18}, {16, 7},  {17, 8},  {18, 27}, {19, 22}, {20, 4},  {21, 19}, {22, 3},
                {23, 20}, {24, 9},  {25, 6},  {26, 23}, {27, 25}, {28, 26}, {29, 17}, {30, 24}, {31, 16},
                {32, 14}, {33, 12}, {34, 13}, {35, 10}, {36, 29}, {38, 30}, {39, 31}};
  if (kind >= 100) return 11;
  for (const auto& t : kTypes)
    if (t.kind == kind) return t.type;
  return 0;
}

void VarObject::SetKind(int16_t kind) {
  const uint32_t type = ObjectTypeOfKind(kind);
  // An area of another plug-in keeps its type: it is named by its format.
  if (kind >= kKindPluginArea) format = kind == kKindPluginArea ? std::string() : PluginAreaKindName(kind);
  // Kinds from 100 up share type 11, so a change between two plug-in areas ends here with only the
  // format changed; events, data type and choice data stay.
  if (type == objectType) return;
  objectType = type;
  choiceData.clear();
  // The data type the new kind can show.
  if (kind >= 100) {
    dataType = 9;
  } else if (kind == 13 || kind == 25 || kind == 27 || kind == 28 || kind == 30) {
    // These kinds keep the data type unless it is 5, 7, 10 or above 11, which falls back to 0.
    if (dataType == 5 || dataType == 7 || (dataType >= 10 && dataType != 11)) dataType = 0;
  } else if (kind == 26 || kind == 31) {
    // Only 0 and 2 are kept here.
    if (dataType != 0 && dataType != 2) dataType = 0;
  } else if (kind == 29) {
    dataType = 3;
  } else if (kind == 35) {
    dataType = 10;
  } else if (kind >= 13 && kind <= 36) {
    // What is left of the range: kinds 14 to 24, 32 to 34 and 36. The range also covers kinds
    // handled above, so this test has to come last. Kinds 38 and 39 keep their data type.
    dataType = 9;
  }
  // A change of type drops the events chosen before, since the new type starts with the default
  // ones.
  events[0] = kDefaultVariableEvents;
  events[1] = 0;
}

// The object itself isn't changed: the result is a new object outside any chain, or null when the
// conversion isn't offered. Groups, the object's own kind and kinds not in its list are refused
// before anything is made.
std::unique_ptr<LayoutObject> LayoutObject::ConvertedToKind(int16_t kind) const {
  const int16_t* kinds = GetConvertibleKinds();
  if (IsGroup() || !kinds || kind == GetKind()) return nullptr;
  bool listed = false;
  for (const int16_t* k = kinds; *k != -1; ++k) listed = listed || *k == kind;
  if (!listed) return nullptr;
  // A field made from a variable: what data objects share, no keyboard layout, and texts entered by
  // the flag of their kind; the editor binds it to a field of the variable's data type.
  if (kind == kKindField && IsVariable()) {
    const auto& variable = static_cast<const VarObject&>(*this);
    auto field = std::make_unique<FieldObject>(editor);
    variable.CopyDataFieldsTo(*field);
    field->keyboardLayout = 0;
    // A variable of data type 2 is the only one that sets this flag on the field.
    if (variable.dataType == 2) field->flags[kObjectFlag272] = true;
    return field;
  }
  // The variable kinds are one class: the copy takes the kind's object type.
  if (IsVariable()) {
    // The list box is in the list of kinds 25 and 26 but isn't reached by changing the object
    // type, so it gives null here.
    std::unique_ptr<LayoutObject> copy = kind >= 13 && kind != kKindListBox ? Clone() : nullptr;
    if (copy) static_cast<VarObject&>(*copy).SetKind(kind);
    return copy;
  }
  // A variable made from a field shows a variable of the field's name; the editor gives it the
  // field's data type.
  if (kind == 13 && IsField()) {
    auto variable = std::make_unique<VarObject>(editor);
    static_cast<const EditableObject&>(*this).CopyDataFieldsTo(*variable);
    // The type is set directly, here to 0. SetKind might also replace the events, choice data and
    // data type.
    variable->objectType = ObjectTypeOfKind(kind);
    variable->flag510 = false;
    // The field's object name becomes the variable's name, cut to the longest layout name.
    variable->variableName = name.substr(0, kLongestLayoutName);
    return variable;
  }
  // A picture kept in the form and a library picture share the picture's fields; the editor fetches
  // the picture from the library or adds it there.
  if ((kind == kKindPicture || kind == kKindLibraryPicture) && IsPicture()) {
    std::unique_ptr<ImageObject> picture;
    if (kind == kKindPicture) picture = std::make_unique<ImageObject>(editor);
    else picture = std::make_unique<LibraryImageObject>(editor);
    static_cast<const ImageObject&>(*this).CopyPictureFieldsTo(*picture);
    return picture;
  }
  static constexpr struct {
    int16_t kind;
    TbTypeCode chunk;
  } kClasses[] = {{kKindRect, TbFourCC("RECT")},    {kKindRoundRect, TbFourCC("RRCT")}, {kKindOval, TbFourCC("OVAL")},
                  {kKindMatrix, TbFourCC("GRID")},  {kKindText, TbFourCC("TEXT")},      {kKindGroupBox, TbFourCC("GRPB")}};
  std::unique_ptr<LayoutObject> made;
  for (const auto& c : kClasses)
    if (c.kind == kind) made = NewObjectOfChunk(c.chunk, editor);
  // A listed kind that has no class in the table ends here.
  if (!made) return nullptr;
  if (const auto* drawing = dynamic_cast<const DrawingObject*>(this)) {
    auto* to = dynamic_cast<DrawingObject*>(made.get());
    if (!to) return nullptr;
    // The base version is named on purpose: the virtual one would be that of the source's class,
    // and a matrix's would write rows and columns into a target that may be a rectangle. The
    // drawing attributes follow separately.
    LayoutObject::CopyFieldsTo(*to);
    to->TakeAttributes(drawing->Attributes());
    return made;
  }
  // A static text and a group box share the text's fields.
  if (IsText() && made->IsText()) {
    CopyFieldsTo(*made);
    return made;
  }
  return nullptr;
}

// Gives an object with its class's initial values, owned by the caller. An unknown code gives
// null, so the result must be tested. Codes have four characters, which is why "VAR " ends in a
// space.
std::unique_ptr<LayoutObject> NewObjectOfChunk(TbTypeCode chunk, LayoutEditor* editor) {
  switch (chunk) {
    case TbFourCC("RECT"): return std::make_unique<RectObject>(editor);
    case TbFourCC("RRCT"): return std::make_unique<RoundRectObject>(editor);
    case TbFourCC("OVAL"): return std::make_unique<OvalObject>(editor);
    case TbFourCC("LINE"): return std::make_unique<LineObject>(editor);
    case TbFourCC("GRID"): return std::make_unique<MatrixObject>(editor);
    case TbFourCC("PICT"): return std::make_unique<ImageObject>(editor);
    case TbFourCC("SPIC"): return std::make_unique<LibraryImageObject>(editor);
    case TbFourCC("TEXT"): return std::make_unique<TextObject>(editor);
    case TbFourCC("GRPB"): return std::make_unique<GroupBoxObj>(editor);
    case TbFourCC("GRUP"): return std::make_unique<GroupObject>(editor);
    case TbFourCC("MULT"): return std::make_unique<SubFormObject>(editor);
    case TbFourCC("FILD"): return std::make_unique<FieldObject>(editor);
    case TbFourCC("VAR "): return std::make_unique<VarObject>(editor);
    case TbFourCC("GDTL"): return std::make_unique<VLayoutGrid>(editor);
    default: return nullptr;
  }
}

void LayoutObject::ConstrainSize(int16_t* width, int16_t* height, bool) const { AtLeastOne(width, height); }

void LayoutObject::FitToContent() {
  int16_t width = int16_t(bounds.right - bounds.left), height = int16_t(bounds.bottom - bounds.top);
  // Without snapping, so the height isn't cut to whole lines. Only the height is taken from the
  // result; the left, top and right edges stay.
  ConstrainSize(&width, &height, false);
  SetBounds(TbRect{bounds.top, bounds.left, int16_t(bounds.top + height), bounds.right});
}

const int16_t* LayoutObject::GetConvertibleKinds() const {
  const int16_t kind = GetKind();
  switch (kind) {
    case kKindRect:
    case kKindRoundRect:
    case kKindOval:
    case kKindMatrix: return kShapeKinds;
    case kKindPicture:
    case kKindLibraryPicture: return kPictureKinds;
    case kKindText:
    case kKindGroupBox: return kTextKinds;
    case kKindField:
    case 13: return kEntryKinds;
    default: break;
  }
  // Ranges are tested after the named kinds. A list includes the object's own kind, which
  // ConvertedToKind refuses by itself.
  if (kind >= 14 && kind <= 24) return kChoiceKinds;
  if (kind == 25 || kind == 26) return kListKinds;
  if (kind >= 27 && kind <= 30) return kGaugeKinds;
  if (kind >= 32 && kind <= 34) return kAreaKinds;
  if (kind == 35 || kind >= kKindPluginArea) return PluginAreaKinds();
  return nullptr;
}

// -1 in both stands for an object without text metrics; classes with a font override this.
void LayoutObject::GetTextMetrics(int16_t* lineHeight, int16_t* baseline) const { *lineHeight = *baseline = -1; }

void LineObject::ConstrainSize(int16_t* width, int16_t* height, bool) const {
  // A line may be flat in one direction, never a point.
  if (*width == 0 && *height == 0) *height = 1;
}

void TextObject::GetTextMetrics(int16_t* lineHeight, int16_t* baseline) const {
  MeasureFont(font, lineHeight, baseline);
}

void TextObject::SetStyleSheet(int16_t styleSheet) {
  int16_t before = font.lineHeight, baseline = 0;
  // The old line height has to be found before the font is changed below. The stored one counts
  // only if a style sheet was already in use; otherwise the text is measured.
  if (font.styleSheet == kNoStyleSheet || before <= 0) GetTextMetrics(&before, &baseline);
  const int16_t after = TakeStyleSheet(font, styleSheet);
  // A style sheet that gives no line height leaves the bounds as they are. Otherwise the lines are
  // kept: 28 high with lines of 14 becomes 36 with lines of 18.
  if (after > 0) {
    // A group box's title is one line whatever its height.
    if (GetKind() != kKindGroupBox && after != before) {
      TbRect r = bounds;
      KeepWholeLines(&r, before, after);
      SetBounds(r);
    }
    // Kept as the old height for the next change of style sheet.
    font.lineHeight = after;
  }
  FitToContent();
}

void TextObject::ConstrainSize(int16_t* width, int16_t* height, bool snap) const {
  AtLeastOne(width, height);
  // A minimum of one pixel holds in both cases; whole lines are asked for only when snapping, and
  // only then is the font measured.
  if (!snap) return;
  int16_t line = 0, baseline = 0;
  GetTextMetrics(&line, &baseline);
  SnapToLines(height, line);
}

void GroupBoxObj::ConstrainSize(int16_t* width, int16_t* height, bool) const {
  AtLeastOne(width, height);
  int16_t line = 0, baseline = 0, title = 0;
  // The title is measured in the box's own font, so a longer title or a larger font raises the
  // minimum size.
  MeasureFont(font, &line, &baseline, &text, &title);
  // With a line of 14 the box is at least 19 high, and with titleOption 0 a title 60 wide needs a
  // width of 74. Other title options set no width.
  if (*height < line + 5) *height = int16_t(line + 5);
  if (titleOption == 0 && *width < title + 14) *width = int16_t(title + 14);
}

void SubFormObject::ConstrainSize(int16_t* width, int16_t* height, bool) const {
  // A minimum of 25 by 20, which also takes care of zero and negative sizes.
  if (*width < 25) *width = 25;
  if (*height < 20) *height = 20;
}

void EditableObject::GetTextMetrics(int16_t* lineHeight, int16_t* baseline) const {
  MeasureFont(font, lineHeight, baseline);
}

bool EditableObject::FollowsStyleLines() const {
  if (IsField()) return true;
  // Types 0 and 1 are the two that KindOfObjectType maps to kind 13.
  return IsVariable() && static_cast<const VarObject*>(this)->objectType <= 1;
}

void EditableObject::SetStyleSheet(int16_t styleSheet) {
  int16_t before = font.lineHeight, baseline = 0;
  if (font.styleSheet == kNoStyleSheet || before <= 0) GetTextMetrics(&before, &baseline);
  const int16_t after = TakeStyleSheet(font, styleSheet);
  // Other variables, such as those of kind 14, take the style sheet's font but keep their height
  // and their stored line height.
  if (after > 0 && FollowsStyleLines()) {
    if (after != before) {
      TbRect r = bounds;
      KeepWholeLines(&r, before, after);
      SetBounds(r);
    }
    font.lineHeight = after;
  }
  FitToContent();
}

void EditableObject::ConstrainSize(int16_t* width, int16_t* height, bool snap) const {
  AtLeastOne(width, height);
  if (!snap) return;
  int16_t line = 0, baseline = 0;
  GetTextMetrics(&line, &baseline);
  SnapToLines(height, line);
}

void VarObject::ConstrainSize(int16_t* width, int16_t* height, bool snap) const {
  AtLeastOne(width, height);
  // Only types 0, 1, 6 and 23, that is kinds 13, 25 and 26, hold lines to snap to; the rest keep
  // any height from 1 up.
  if (!snap || !(objectType == 0 || objectType == 1 || objectType == 6 || objectType == 23)) return;
  int16_t line = 0, baseline = 0;
  // A measured line of 14 counts as 13 here, so a height of 40 becomes 39, three lines.
  GetTextMetrics(&line, &baseline);
  // Without the extra pixel a field's line has.
  SnapToLines(height, int16_t(line - 1));
}
