/*
 * Draws and runs buttons and pop-up menus whose faces are cells of one picture cut into columns
 * and rows. FormatChanged reads the record's format into fSettings, which drawing, presses and
 * animation share. Picture supplies the picture, CellOf turns the object's value and state into a
 * cell number, and PictureCellRect turns that into the part DrawPictureCell paints. Cells count
 * from 1, but a button's value counts from 0 and a menu's from 1, so shared code must know which
 * it serves. A press moves a button on through Step, while a menu opens at one press and chooses
 * at the next.
 */
#include "forms/runtime/VFormObject_PictureButton.h"

#include <algorithm>
#include <cstring>

#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/VFormContext.h"
#include "language/core/LanguageTask.h"
#include "language/core/NamedVariables.h"
#include "platform/porting/TbTime.h"
#include "platform/host/HostBlit.h"
#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPictures.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbResources.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr char kFormatSeparator = ';';
constexpr char kLozenge = char(215);
constexpr uint32_t kOptionWrap = 0x02, kOptionRollOver = 0x10, kOptionBackToFirst = 0x20,
                   kOptionDisabledCell = 0x80;
constexpr TbTypeCode kPictType = TbFourCC("PICT");
constexpr int32_t kPictHeader = 10;  // size, then the frame: top, left, bottom, right

// Empty text or text without a leading number gives 0, and the clamp to a million either way keeps
// the narrowing to 32 bits exact.
int32_t NumberItem(const std::string& text) {
  if (text.empty()) return 0;
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 10);
  return int32_t(std::clamp<long>(n, -1000000, 1000000));
}

// The frame a picture's header gives (host order), moved to the origin.
TbRect PictureFrame(TbHandle picture) {
  // A missing picture or one too short for its header gives an empty rectangle, so callers need no
  // test of their own before using the size.
  if (!picture || TbGetHandleSize(picture) < kPictHeader) return TbRect{};
  int16_t words[4];
  std::memcpy(words, *picture + 2, sizeof words);
  return TbRect{0, 0, int16_t(words[2] - words[0]), int16_t(words[3] - words[1])};
}

// Cuts a length into count parts whose sizes differ by at most one, with no gap between them. From
// 0 to 10 in 3 parts the edges are 0, 3, 6 and 10, since each part takes its share of what is
// left. The index must be below count, or remaining reaches 0 and the division fails.
int32_t Division(int32_t from, int32_t to, int32_t count, int32_t index, int32_t* end) {
  int32_t edge = from, remaining = count;
  for (int32_t i = 0; i < index; ++i, --remaining) edge += (to - edge) / remaining;
  *end = edge + (to - edge) / remaining;
  return edge;
}

}  // namespace

// A button reads columns;rows;picture;options;ticks, and a menu reads
// columns;rows;picture;horizontal margin;vertical margin;options. So "3;2;?5;16;10" gives a button
// 3 columns, 2 rows, picture ?5, option 0x10 and 10 ticks.
void VPictureButtonInfoBlock::ParseSettings(const std::string& format, bool menuLayout) {
  std::vector<std::string> items(1);
  for (char c : format) {
    if (c == kFormatSeparator) items.emplace_back();
    else items.back().push_back(c);
  }
  // Missing items become empty strings, so items[5] can be read even from an empty format, and
  // NumberItem makes them 0.
  items.resize(std::max<size_t>(items.size(), 6));
  VPictureButtonInfoBlock s;  // every setting read anew
  s.columns = NumberItem(items[0]);
  s.rows = NumberItem(items[1]);
  s.pictureName = items[2];
  // The one-character prefix becomes the two characters ReadPictureVariable looks for. The cut to
  // 31 comes afterwards, so the prefix counts towards it.
  if (!s.pictureName.empty() && s.pictureName[0] == kLozenge) s.pictureName.replace(0, 1, "<>");
  if (s.pictureName.size() > 31) s.pictureName.resize(31);
  if (menuLayout) {
    s.horizontalMargin = NumberItem(items[3]);
    s.verticalMargin = NumberItem(items[4]);
    s.options = uint32_t(NumberItem(items[5]));
  } else {
    s.options = uint32_t(NumberItem(items[3]));
    s.animationTicks = std::max(0, NumberItem(items[4]));
  }
  *this = s;
}

// Cells run along each row first: with 3 columns and 2 rows on a picture 90 wide and 40 high, cell
// 5 is row 1, column 1, from 30 to 60 across and 20 to 40 down. A cell outside 1 to columns * rows
// gives false and leaves out untouched.
bool PictureCellRect(int32_t cell, const TbRect& picture, int32_t columns, int32_t rows, TbRect* out) {
  if (columns < 1 || rows < 1 || cell < 1 || cell > columns * rows) return false;
  const int32_t row = (cell - 1) / columns, column = (cell - 1) % columns;
  int32_t right = 0, bottom = 0;
  const int32_t left = Division(picture.left, picture.right, columns, column, &right);
  const int32_t top = Division(picture.top, picture.bottom, rows, row, &bottom);
  *out = TbRect{int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)};
  return true;
}

// The inverse of PictureCellRect, built on the same Division so that both agree on the edges. The
// picture's own right and bottom edges lie outside it.
int32_t PictureCellAtPoint(const TbRect& picture, int32_t columns, int32_t rows, int32_t notFound, TbPoint point) {
  if (columns < 1 || rows < 1 || point.v < picture.top || point.v >= picture.bottom || point.h < picture.left ||
      point.h >= picture.right)
    return notFound;
  int32_t row = 0, column = 0, end = 0;
  // A point on a boundary belongs to the earlier row or column.
  while (row < rows - 1 && (Division(picture.top, picture.bottom, rows, row, &end), point.v > end)) ++row;
  // With edges 0, 3, 6 and 10, h = 3 stays in column 0 and h = 4 moves to column 1. The last
  // column needs no test, as the point is already known to be inside.
  while (column < columns - 1 && (Division(picture.left, picture.right, columns, column, &end), point.h > end))
    ++column;
  return 1 + row * columns + column;
}

VFormObject_PictureMenuButtonBase::VFormObject_PictureMenuButtonBase(VFormContext* context, RuntimeObjectRecord* record, int32_t page)
    : VFormObject_Control(context, record, page) {
  FormatChanged();
}

VFormObject_PictureMenuButtonBase::~VFormObject_PictureMenuButtonBase() {
  // Only the copy made from a resource belongs to this object; a variable's picture is never
  // disposed of here.
  if (fResourcePicture) TbDisposeHandle(fResourcePicture);
}

void VFormObject_PictureMenuButtonBase::FormatChanged() {
  fSettings.ParseSettings(GetRecord()->format, IsMenu());
  // The new format may name another picture, so the old copy goes and the next call of Picture
  // fetches again. The field must be nulled, since Picture takes any non-null handle as current.
  if (fResourcePicture) TbDisposeHandle(fResourcePicture);
  fResourcePicture = nullptr;
  ReleaseOwnedObject();
}

// A picture by resource is copied once; one by variable is the variable's at each call.
TbHandle VFormObject_PictureMenuButtonBase::Picture() const {
  const std::string& ref = fSettings.pictureName;
  if (ref.empty()) return nullptr;
  // ':' and '?' choose between two resource sources, with the number after them; any other name is
  // a variable. The handle is lent in each case, and callers must not dispose of it.
  if (ref[0] == ':' || ref[0] == '?') {
    if (!fResourcePicture) {
      const int16_t number = int16_t(NumberItem(ref.substr(1)));
      TbHandle found = ref[0] == ':' ? TbGetResource(kPictType, number) : GetPseudoResource(kPictType, number, false);
      // TbHandToHand puts the copy's handle in place of the one found. If that fails the field
      // stays null and the next call tries again.
      if (found && TbHandToHand(&found) == 0) fResourcePicture = found;
    }
    return fResourcePicture;
  }
  return ReadPictureVariable();
}

TbHandle VFormObject_PictureMenuButtonBase::ReadPictureVariable() const {
  const std::string& ref = fSettings.pictureName;
  if (ref.empty()) return nullptr;
  const bool interprocess = ref.compare(0, 2, "<>") == 0;
  const std::string name = interprocess ? ref.substr(2) : ref;
  unsigned char p[32];
  ToPString(name, p, 31);
  const uint8_t scope = interprocess ? kScopeInterprocess : kScopeProcess;
  LangValue value;
  bool found = false;
  // A variable table supplied by the context settles the matter: a name missing from it is not
  // looked up in the running task.
  if (VQ9Variables* table = GetContext()->GetObjectVariables(scope)) found = table->GetVariable(p, value);
  else if (CurrentLanguageTask()) found = ReadVariable(nullptr, scope, p, value);
  return found && value.tag == kLangPicture ? value.sized.handle : nullptr;
}

// Counts the cells a press can reach. Six cells with both a disabled and a roll-over cell leave 4,
// so values run from 0 to 3; the roll-over cell is set aside only while more than 2 remain, and
// the result is never below 1.
int32_t VFormObject_PictureMenuButtonBase::SwitchableCells() const {
  int32_t n = fSettings.columns * fSettings.rows;
  if (n <= 1) n = 2;
  if (fSettings.options & kOptionDisabledCell) --n;
  if ((fSettings.options & kOptionRollOver) && n > 2) --n;
  return std::max(n, 1);
}

// An animated button steps to its next cell once its ticks have passed, wrapping over the cells
// that are neither the disabled nor the roll-over one; not while the mouse is over it.
bool VFormObject_PictureMenuButtonBase::AnimationStep(uint32_t now) {
  if (IsMenu() || IsDisabled() || fSettings.animationTicks <= 0 || fMouseInside || GetRecord()->IsHidden()) return false;
  // The first call only starts the clock, so the first cell is shown for its full time.
  if (!fAnimationStarted) {
    fAnimationStarted = true;
    fLastStep = now;
    return false;
  }
  // Ticks are compared by their difference, which survives their wrap.
  if (now - fLastStep <= uint32_t(fSettings.animationTicks)) return false;
  // The clock restarts from now, so a long pause yields one step and not a burst to catch up.
  fLastStep = now;
  int32_t cells = fSettings.columns * fSettings.rows;
  if (fSettings.options & kOptionDisabledCell) --cells;
  if (fSettings.options & kOptionRollOver) --cells;
  cells = std::max(cells, 1);
  // With 4 cells the value goes 0, 1, 2, 3, 0. A negative value counts as 0, and so moves to 1.
  SetLongValue((std::max(GetLongValue(), 0) + 1) % cells);
  Invalidate();
  return true;
}

void VFormObject_PictureButton::Idle(bool mouseDown) {
  VFormObject_Control::Idle(mouseDown);
  IdlePictureButton();
}

void VFormObject_PictureMenuButtonBase::IdlePictureButton() { AnimationStep(TbTickCount()); }

int32_t VFormObject_PictureMenuButtonBase::ShownCell() const { return CellOf(!IsMenu()); }

// Of 6 cells with a disabled one, cell 6 shows when disabled and cell 5 under the mouse. Otherwise
// value 2 is cell 3 for a button and cell 2 for a menu.
int32_t VFormObject_PictureMenuButtonBase::CellOf(bool pictureButton) const {
  const int32_t last = fSettings.columns * fSettings.rows;
  if (IsDisabled() && (fSettings.options & kOptionDisabledCell)) return last;
  // The roll-over cell is the last, or the one before the disabled cell.
  if (fMouseInside && !IsDisabled() && pictureButton) return (fSettings.options & kOptionDisabledCell) ? last - 1 : last;
  return GetLongValue() + (pictureButton ? 1 : 0);
}

// The cell is drawn into an offscreen world over what the painter drew, the whole picture placed so
// that the cell lands on the destination, clipped to it; the picture's bitmap is the object's own,
// played again only when the picture or its size changes.
void VFormObject_PictureMenuButtonBase::DrawPictureCell(VPainter& painter, const TbRect& destination, int32_t cell, bool dim) const {
  TbHandle picture = Picture();
  const TbRect frame = PictureFrame(picture);
  TbRect source{};
  // A cell that does not exist ends here too, such as cell 0 from a menu whose value is still 0; a
  // grey frame marks the place.
  if (!picture || !PictureCellRect(cell, frame, fSettings.columns, fSettings.rows, &source)) {
    painter.SetLineRGB(RGB(128, 128, 128));
    painter.FrameRectCoords(destination.left, destination.top, destination.right - destination.left,
                            destination.bottom - destination.top);
    return;
  }
  const int32_t H = destination.bottom - destination.top, W = destination.right - destination.left;
  const int32_t h = std::max(source.bottom - source.top, 1), w = std::max(source.right - source.left, 1);
  // Scales the whole picture by the ratio of destination to cell. For the cell from 30 to 60 of a
  // picture 90 wide, drawn from 100 to 160, the picture runs from 40 to 220: twice its width, with
  // the cell exactly on the destination.
  const TbRect whole{int16_t(destination.top - source.top * H / h), int16_t(destination.left - source.left * W / w),
                     int16_t(destination.bottom + (frame.bottom - source.bottom) * H / h),
                     int16_t(destination.right + (frame.right - source.right) * W / w)};
  HDC target = painter.GetDC();
  TbGWorldPtr world = nullptr;
  if (!target || W <= 0 || H <= 0 || TbNewGWorld(&world, 32, &destination, nullptr, nullptr, 0) != 0) return;
  BitBlt(TbGetPortHDCOf(&world->port), destination.left, destination.top, W, H, target, destination.left,
         destination.top, SRCCOPY);
  // The current port is shared state, so it is put back before the world is disposed of; otherwise
  // it would point at a port that is gone.
  TbPort* saved = TbGetPort();
  TbSetPort(&world->port);
  TbClipRect(&destination);
  DrawCachedPicture(painter, picture, nullptr, whole, false);
  TbSetPort(saved);
  BitBlt(target, destination.left, destination.top, W, H, TbGetPortHDCOf(&world->port), destination.left,
         destination.top, SRCCOPY);
  TbDisposeGWorld(world);
  if (dim) {
    // Every other pixel cleared: the disabled look.
    painter.SetFillRGB(RGB(255, 255, 255));
    // Odd rows start one pixel later, which makes a checkerboard instead of vertical stripes.
    for (int32_t v = destination.top; v < destination.bottom; ++v)
      for (int32_t x = destination.left + (v & 1); x < destination.right; x += 2) painter.PaintRectCoords(x, v, 1, 1);
  }
}

void VFormObject_PictureMenuButtonBase::MouseEnter() {
  // The roll-over look needs more than 2 cells besides the disabled one: 3 cells will do, but 3
  // with a disabled cell will not. Setting fMouseInside also halts AnimationStep.
  int32_t cells = std::max(fSettings.columns * fSettings.rows, 2);
  if (fSettings.options & kOptionDisabledCell) --cells;
  if (IsMenu() || !(fSettings.options & kOptionRollOver) || cells <= 2) return;
  fMouseInside = true;
  Invalidate();
}

void VFormObject_PictureMenuButtonBase::MouseLeave() {
  if (!fMouseInside) return;
  fMouseInside = false;
  Invalidate();
}

void VFormObject_PictureMenu::Draw(VPainter& painter) {
  if (!GetRecord()->IsHidden()) DrawPictureMenuObject(painter);
}

void VFormObject_PictureButton::Draw(VPainter& painter) {
  if (!GetRecord()->IsHidden()) DrawPictureButtonObject(painter);
}

void VFormObject_PictureMenuButtonBase::DrawPictureChoiceObject(VPainter& painter, const TbRect& destination,
                                                                bool pictureButton) const {
  // A picture with its own disabled cell shows that one, so dimming is kept for pictures without
  // it.
  const bool dim = IsDisabled() && !(fSettings.options & kOptionDisabledCell);
  DrawPictureCell(painter, destination, CellOf(pictureButton), dim);
}

void VFormObject_PictureMenuButtonBase::DrawPictureButtonObject(VPainter& painter) const {
  const ObjectRect place = GetWindowRect();
  DrawPictureChoiceObject(painter, TbRect{place.top, place.left, place.bottom, place.right}, true);
}

// The menu's closed face is its chosen cell; open, the picture of its cells.
void VFormObject_PictureMenuButtonBase::DrawPictureMenuObject(VPainter& painter) const {
  const ObjectRect place = GetWindowRect();
  DrawPictureChoiceObject(painter, TbRect{place.top, place.left, place.bottom, place.right}, false);
  if (fMenuOpen) DrawMenu(painter);
}

// The open menu lies below the object at the picture's own size. With the object's bottom at 50
// and a vertical margin of 4 the picture starts at 56, and the box DrawMenu puts round it at 52.
TbRect VFormObject_PictureMenuButtonBase::MenuPictureRect() const {
  const ObjectRect place = GetWindowRect();
  const TbRect frame = PictureFrame(Picture());
  const int16_t top = int16_t(place.bottom + 2 + fSettings.verticalMargin), left = int16_t(place.left + 2 + fSettings.horizontalMargin);
  return TbRect{top, left, int16_t(top + frame.bottom), int16_t(left + frame.right)};
}

void VFormObject_PictureMenuButtonBase::DrawMenu(VPainter& painter) const {
  const TbRect r = MenuPictureRect();
  const int32_t mh = fSettings.horizontalMargin, mv = fSettings.verticalMargin;
  DrawLookElementIn(painter, kElementTextField, kElementNormal, std::string(),
                    ObjectRect{int16_t(r.top - mv), int16_t(r.left - mh), int16_t(r.bottom + mv), int16_t(r.right + mh)});
  TbHandle picture = Picture();
  if (!picture) return;
  const int32_t cells = fSettings.columns * fSettings.rows;
  for (int32_t cell = 1; cell <= cells; ++cell) {
    TbRect shown{};
    // The same size as the menu's picture but with its origin at 0, as PictureCellRect works on it
    // here; the menu's corner is added back afterwards.
    const TbRect local{0, 0, int16_t(r.bottom - r.top), int16_t(r.right - r.left)};
    if (!PictureCellRect(cell, local, fSettings.columns, fSettings.rows, &shown)) continue;
    TbRect at{int16_t(r.top + shown.top), int16_t(r.left + shown.left), int16_t(r.top + shown.bottom),
              int16_t(r.left + shown.right)};
    DrawPictureCell(painter, at, cell, false);
    if (cell == currentItem) {
      painter.SetLineRGB(RGB(128, 128, 128));
      painter.FrameRectCoords(at.left - 1, at.top - 1, at.right - at.left + 2, at.bottom - at.top + 2);
    }
  }
}

// Takes in the margins and the 2-pixel gap, not just the picture. It does not depend on fMenuOpen,
// so it can be called before or after that flag changes.
void VFormObject_PictureMenuButtonBase::InvalidateMenu() const {
  const TbRect r = MenuPictureRect();
  GetContext()->InvalidateFormRect(ObjectRect{GetRecord()->rect.top, int16_t(r.left - fSettings.horizontalMargin - 2),
                                              int16_t(r.bottom + fSettings.verticalMargin + 2),
                                              int16_t(r.right + fSettings.horizontalMargin + 2)});
}

// The open menu hangs outside the object's rectangle, so without this test the press that chooses
// a cell would not count as a hit on the object.
bool VFormObject_PictureMenuButtonBase::HitTestVisible(int16_t v, int16_t h) const {
  if (VFormObject::HitTestVisible(v, h)) return true;
  const TbRect r = MenuPictureRect();
  return fMenuOpen && v >= r.top && v < r.bottom && h >= r.left && h < r.right;
}

// With 4 switchable cells, value 3 goes to 0 when wrapping and stays at 3 otherwise; exactly 2
// cells without wrapping simply alternate between 0 and 1.
void VFormObject_PictureMenuButtonBase::Step() {
  const int32_t n = SwitchableCells(), start = GetLongValue(), direction = 1;
  int32_t target = start;
  if (n == 2 && !(fSettings.options & kOptionWrap)) target = start == 0 ? 1 : 0;
  else if (fSettings.options & kOptionWrap) target = start + direction >= n ? 0 : start + direction < 0 ? n - 1 : start + direction;
  else target = std::clamp(start + direction, 0, n - 1);
  // From 0 the step to 1 is turned back into 0, and the value is stored even though it did not
  // change.
  if (target != start && (fSettings.options & kOptionBackToFirst)) target = 0;
  if (target != start || (fSettings.options & kOptionBackToFirst)) SetLongValue(target);
}

void VFormObject_PictureMenu::HandleMouseDown(int32_t, int16_t v, int16_t h) {
  // A disabled menu, or one whose picture cannot be had, ignores the press and so never opens.
  if (!IsDisabled() && Picture()) TrackPictureMenu(v, h);
}

void VFormObject_PictureButton::HandleMouseDown(int32_t clickCount, int16_t, int16_t) {
  if (!IsDisabled() && Picture()) TrackPictureButton(clickCount);
}

void VFormObject_PictureMenuButtonBase::TrackPictureButton(int32_t clickCount) {
  const int32_t before = GetLongValue();
  // An animated button is moved by its clock and not by presses, but a press on it still reports a
  // click. An unanimated one resting on its last cell, with neither wrapping nor return to the
  // first, reports nothing.
  if (fSettings.animationTicks == 0) Step();
  if (GetLongValue() != before || fSettings.animationTicks > 0 || (fSettings.options & kOptionBackToFirst))
    ClickAction(clickCount > 1 ? kEventDoubleClicked : kEventClicked);
  Invalidate();
}

void VFormObject_PictureMenuButtonBase::TrackPictureMenu(int16_t v, int16_t h) {
  if (!fMenuOpen) {
    fMenuOpen = true;
    // Remembers the choice in force at opening, which DrawMenu frames while the menu is open.
    currentItem = int16_t(GetLongValue());
    InvalidateMenu();
    return;
  }
  const TbRect r = MenuPictureRect();
  const int32_t cell = PictureCellAtPoint(r, fSettings.columns, fSettings.rows, 0, TbPoint{v, h});
  InvalidateMenu();
  fMenuOpen = false;
  // A press outside the cells, the object's own face included, closes the menu with the value kept
  // and no event.
  if (cell == 0) return;
  // Choosing the cell already in force stores nothing but still reports the click.
  if (cell != GetLongValue()) SetLongValue(cell);
  ClickAction(kEventClicked);
}

