/*
 * Prints the structure in one job with two parts: first the window's own drawing cut into pages,
 * then a text listing of the tables and their subtables. PrintStructureCommand makes a session and
 * PrintStructure hands it to a Listing, which keeps the page geometry, the painter and the running
 * height fY for its steps. A failed page or job sets fStopped, which the loops test, so that
 * control still reaches the one place where the job ends. The drawing borrows the live window's
 * scroll origin and selection, so the structure window has to be open.
 */
#include "design/structure/StructurePrinting.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "design/structure/StructureRecords.h"
#include "design/structure/StructureState.h"
#include "design/structure/StructureWindow.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/dialogs/ErrorMessages.h"
#include "platform/porting/TbPortDrawing.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/graphics/VPrintSession.h"
#include "toolbox/graphics/VPrinterPainter.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/ValueCodes.h"

namespace {

// Columns, in points from the page's printable left edge.
constexpr int32_t kNameX = 4, kNameEnd = 220, kTypeX = 224, kTypeEnd = 320, kAttributesX = 324, kRightBorder = 549,
                  kBandWidth = 550, kBandHeight = 20, kHeaderHeight = 40, kRowHeight = 14, kTableGap = 40;
constexpr int16_t kKindNames = 22, kAlphaItem = 19, kInvisibleTexts = 179, kInvisibleItem = 2;
constexpr int16_t kBandTexts = 20, kBandItem = 1, kSeparatorTexts = 103, kSeparatorItem = 3;
constexpr int16_t kTitles = 33, kStructureTitle = 10, kErrorMessages = 50;

// The session measures in hundredths of a millimetre, 2540 to the inch, and the layout in points,
// 72 to the inch: 21000 gives 595, the fraction dropped. The product is made in 64 bits so that a
// large paper size cannot overflow.
int32_t Points(int32_t hundredths) { return int32_t(int64_t(hundredths) * 72 / 2540); }

// The listed strings are length-prefixed: text[0] holds the length and the characters start at
// text[1], so 256 bytes hold the longest one.
std::string Text(int16_t list, int16_t item) {
  unsigned char text[256];
  GetIndexedString(text, list, item);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// VText counts its characters from 1, hence the loop from 1 up to and including the length.
std::u16string FromMac(const std::string& text) {
  VText converted;
  converted.FromChars(text.data(), 0, int32_t(text.size()), kCharSetMac);
  std::u16string out;
  for (int32_t i = 1; i <= converted.GetLength(); ++i) out += converted.GetUniChar(i);
  return out;
}

// A field type's item of the kind names (0 none).
int16_t TypeItem(uint8_t type) {
  // These are positions in the string list, not type codes, and they do not run in step with the
  // types. A type without an item gives 0, and its row then shows no type.
  switch (type) {
    case kFieldAlpha: return kAlphaItem;
    case kFieldReal: return 20;
    case kFieldDate: return 21;
    case kFieldText: return 22;
    case kFieldPicture: return 23;
    case kFieldSubtable: return 24;
    case kFieldInteger: return 33;
    case kFieldLong: return 34;
    case kFieldTime: return 37;
    case kFieldBoolean: return 38;
    case kFieldBlob: return 41;
    default: return type == 25 ? 40 : 0;
  }
}

class Listing {
 public:
  // Turns paper and margins into the printable area. fWidth is a width but fBottom is a position
  // from the paper's top. With paper 21000 wide and margins of 500, the left edge is 14 and the
  // width 595 - 14 - 14 = 567, enough for the 550 of a table's band.
  explicit Listing(VPrintSession& session) : fSession(session) {
    int32_t width = 0, height = 0, left = 0, top = 0, right = 0, bottom = 0;
    session.GetPaperSizeScaled(&width, &height);
    session.GetMarginsScaled(&left, &top, &right, &bottom);
    fLeft = Points(left);
    fTop = Points(top);
    fWidth = Points(width) - fLeft - Points(right);
    fBottom = Points(height) - Points(bottom);
  }

  // True means that the whole job went through. Once StartJob has given a painter, EndJob is
  // reached even after a stop; without a painter there is no job to end.
  bool Run() {
    VText name;
    const std::string title = Title();
    name.FromChars(title.data(), 0, int32_t(title.size()), kCharSetMac);
    fPainter = fSession.StartJob(&name);
    if (!fPainter) return false;
    PrintDrawing();
    // When PrintDrawing returned early, fPage is still 0 and this call uses the job's own first
    // page instead of asking for another.
    if (!fStopped) StartListingPage();
    for (int16_t t = 1; t <= DescriptorTableCount() && !fStopped; ++t)
      if (TableBox* box = BoxOfTable(t)) PrintTableListing(*box, 0);
    fSession.EndJob();
    return !fSession.JobFailed() && !fStopped;
  }

 private:
  // The window's title names the structure in every page's header.
  static std::string Title() {
    if (TbWindowPtr window = TheStructureView().window) {
      unsigned char title[256];
      TbGetWTitle(window, title);
      if (title[0] > 0) return std::string(reinterpret_cast<const char*>(title + 1), title[0]);
    }
    return Text(kTitles, kStructureTitle);
  }

  // The window's drawing cut into pages: columns of the page's width, rows of its height under the
  // header. Each page is drawn window-sized piece by piece and copied onto it; the window's scroll
  // origin and selection come back afterwards.
  void PrintDrawing() {
    StructureView& view = TheStructureView();
    const TbRect extent = StructureExtent();
    const int32_t pageWidth = fWidth, pageHeight = fBottom - fTop - kHeaderHeight;
    const TbRect content = ContentRect();
    const int32_t tileWidth = content.right - content.left, tileHeight = content.bottom - content.top;
    // Leaves before any view state is changed, so nothing has to be restored. The tile sizes are
    // also the steps of the loops below, which would not advance with a zero.
    if (pageWidth <= 0 || pageHeight <= 0 || tileWidth <= 0 || tileHeight <= 0) return;
    const int16_t savedH = view.originH, savedV = view.originV;
    const SelectionKind savedSelection = view.selection;
    view.selection = SelectionKind::kNone;
    view.printing = true;
    // The added one covers the remainder and gives at least one page for an empty extent: 1200
    // points on pages 567 wide make 1200 / 567 + 1 = 3 columns.
    const int32_t columns = extent.right / pageWidth + 1, rows = extent.bottom / pageHeight + 1;
    bool first = true;
    for (int32_t column = 0; column < columns && !fStopped; ++column) {
      for (int32_t row = 0; row < rows && !fStopped; ++row) {
        if (first) {
          // The job opens with its first page already begun, so this one gets a number and a
          // header without a NextPage.
          ++fPage;
          PrintPageHeader();
        } else {
          StartListingPage();
        }
        first = false;
        if (fStopped) break;
        for (int32_t y = 0; y < pageHeight && !fStopped; y += tileHeight) {
          for (int32_t x = 0; x < pageWidth && !fStopped; x += tileWidth) {
            // The scroll origin is a 16-bit value; the cap at 32000 keeps the conversion from
            // wrapping to a negative origin on a very large structure.
            view.originH = int16_t(std::min<int32_t>(column * pageWidth + x, 32000));
            view.originV = int16_t(std::min<int32_t>(row * pageHeight + y, 32000));
            // Drawing reaches only what is invalid.
            InvalidateStructure();
            DrawStructure();
            // The last piece of a row or column is cut to what is left of the page: with a page
            // 567 wide and a window 400 wide, the pieces are 400 and then 167 points.
            CopyPiece(content, std::min(tileWidth, pageWidth - x), std::min(tileHeight, pageHeight - y),
                      fLeft + x, fTop + kHeaderHeight + y);
          }
        }
        if (fSession.JobFailed()) fStopped = true;
      }
    }
    // The loops end with a break or a condition, not a return, so the view is put back here after
    // a stopped job too. The last invalidation makes the window redraw at its own origin.
    view.printing = false;
    view.originH = savedH;
    view.originV = savedV;
    view.selection = savedSelection;
    InvalidateStructure();
  }

  // Width and height are in window units, toX and toY in page points. The source is shifted by the
  // port's origin, since the window's content need not start at the device context's corner.
  void CopyPiece(const TbRect& content, int32_t width, int32_t height, int32_t toX, int32_t toY) {
    TbPoint origin{};
    HDC dc = TbPreparePortHDC(&TheStructureView().window->port, &origin);
    if (!dc) return;
    VPainter window(dc, false);
    const VRect from(content.left - origin.h, content.top - origin.v, width, height);
    // The copy lands in the page's device units: the painter's scale is applied here.
    const double sx = fPainter->GetScaleX(), sy = fPainter->GetScaleY();
    const VRect to(int32_t(toX * sx), int32_t(toY * sy), int32_t(width * sx), int32_t(height * sy));
    window.CopyBits(from, *fPainter, to, 0);
  }
  // x counts from the printable left edge, while the baseline is a full page position that already
  // includes fTop. Line follows the same convention.
  void Draw(const std::string& text, int32_t x, int32_t baseline) {
    const std::u16string u = FromMac(text);
    fPainter->MovePenTo(fLeft + x, baseline, true);
    fPainter->DrawTextRun(u.data(), int32_t(u.size()), kCharSetUnicode, 0);
  }
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { fPainter->DrawLineCoords(fLeft + x1, y1, fLeft + x2, y2); }

  // The page ended and the next begun (the first is the job's own), with its header.
  void StartListingPage() {
    // fPage is 0 only before the first page, where NextPage would leave the job's own page empty.
    if (fPage > 0 && !fSession.NextPage()) {
      fStopped = true;
      return;
    }
    // The painter is fetched again for each page begun here, so a pointer kept from before the
    // page break must not be used.
    fPainter = fSession.GetPrinterPainter();
    if (!fPainter) {
      fStopped = true;
      return;
    }
    ++fPage;
    PrintPageHeader();
  }

  // The title centred, the page number at the right and the date at the left, a line under them.
  void PrintPageHeader() {
    // Font size and weight are set anew because the painter may have changed with the page. The
    // header leaves bold off, which the rows of a table continued on this page rely on.
    fPainter->SetFontSize(10, false);
    fPainter->SetBold(true);
    const std::string title = Title();
    // The centring takes six points per character instead of measuring: a title of 20 characters
    // on a width of 567 starts at (567 - 120) / 2 = 223. A title too long for the page starts at
    // the left edge.
    Draw(title, std::max<int32_t>(0, (fWidth - int32_t(title.size()) * 6) / 2), fTop + 25);
    fPainter->SetBold(false);
    const std::string page = std::to_string(fPage);
    Draw(page, std::max<int32_t>(0, fWidth - 30 - int32_t(page.size()) * 6), fTop + 25);
    char date[64];
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%B %d, %Y", std::localtime(&now));
    Draw(date, 10, fTop + 25);
    Line(0, fTop + kHeaderHeight - 5, fWidth, fTop + kHeaderHeight - 5);
    fY = fTop + kHeaderHeight;
  }

  // One table's band and rows, then its subtables.
  void PrintTableListing(const TableBox& box, int depth) {
    TbHandle d = box.descriptor;
    const int16_t fields = DescriptorFieldCount(d);
    // Ten fields need 20 + 140 + 20 = 180 points. The second condition keeps a table taller than a
    // page from ejecting a page that holds just its header; such a table is split by the row loop
    // instead.
    if (fY + kBandHeight + fields * kRowHeight + 20 > fBottom && fY > fTop + kHeaderHeight) StartListingPage();
    if (fStopped) return;
    fPainter->FrameRectCoords(fLeft, fY, kBandWidth, kBandHeight);
    fPainter->SetBold(true);
    const std::string name(reinterpret_cast<const char*>(box.name + 1), box.name[0]);
    const std::string band = Text(kBandTexts, kBandItem) + Text(kSeparatorTexts, kSeparatorItem) + name;
    Draw(band, std::max<int32_t>(4, (kBandWidth - int32_t(band.size()) * 6) / 2), fY + 13);
    fPainter->SetBold(false);
    fY += kBandHeight;
    // Where the column lines of the current page start. It moves on after a page break, so that
    // each page's lines span its own rows.
    int32_t columnsFrom = fY;
    for (int16_t f = 1; f <= fields && !fStopped; ++f) {
      if (fY + kRowHeight > fBottom) {
        // The lines of the finished part have to be drawn before the page ends, as the new page
        // gets another painter and another fY.
        Columns(columnsFrom, fY);
        StartListingPage();
        if (fStopped) return;
        columnsFrom = fY;
      }
      unsigned char field[32];
      DescriptorFieldName(d, f, field);
      Draw(std::string(reinterpret_cast<const char*>(field + 1), field[0]), kNameX, fY + 11);
      const uint8_t type = FieldType(d, f);
      if (const int16_t item = TypeItem(type)) {
        std::string shown = Text(kKindNames, item);
        if (type == kFieldAlpha) shown += " " + std::to_string(FieldWord(d, f, kFieldEntryAlphaLength));
        Draw(shown, kTypeX, fY + 11);
      }
      // A subtable field carries no attributes of its own, so its column stays blank; its fields
      // follow in a listing of their own.
      if (type != kFieldSubtable) Draw(Attributes(FieldFlagsOf(d, f)), kAttributesX, fY + 11);
      fY += kRowHeight;
      if (fSession.JobFailed()) fStopped = true;
    }
    Columns(columnsFrom, fY);
    fY += 4;
    if (fBottom - fY < kTableGap) StartListingPage();
    else fY += kTableGap;
    // Its subtables after it, in field order.
    for (TableBox* sub : box.subtables)
      if (sub && !fStopped && depth < 8) PrintTableListing(*sub, depth + 1);
  }

  // Draws the four vertical lines and the closing one over a stretch of rows. The band's frame
  // supplies the top edge; without rows there is nothing to draw.
  void Columns(int32_t from, int32_t to) {
    if (to <= from) return;
    for (int32_t x : {0, kNameEnd, kTypeEnd, kRightBorder}) Line(x, from, x, to);
    Line(0, to, kRightBorder, to);
  }

  // The words come out in the order of this array, not in bit order, with a comma between them but
  // none before the first. A word missing from the string list is left out together with its
  // comma.
  static std::string Attributes(uint16_t flags) {
    struct Attribute {
      uint16_t bit;
      int16_t list, item;
    } const order[] = {
        {kFlagInvisible, kInvisibleTexts, kInvisibleItem}, {kFlagChoiceListOnly, kKindNames, 25},
        {kFlagIndexed, kKindNames, 26},   {kFlagUnique, kKindNames, 27},
        {kFlagMandatory, kKindNames, 28}, {kFlagEnterable, kKindNames, 29},
        {kFlagModifiable, kKindNames, 30},
    };
    std::string out;
    for (const Attribute& a : order) {
      const std::string word = Text(a.list, a.item);
      if ((flags & a.bit) && !word.empty()) out += (out.empty() ? "" : ", ") + word;
    }
    return out;
  }

  // The session belongs to the caller and must outlive the listing.
  VPrintSession& fSession;
  VPainter* fPainter = nullptr;
  int32_t fLeft = 0, fTop = 0, fWidth = 0, fBottom = 0, fY = 0, fPage = 0;
  bool fStopped = false;
};

}  // namespace

// A cancelled dialog returns false without a message; the error is shown only when the session
// itself reports a failed job.
bool PrintStructure(VPrintSession& session, bool askDialog) {
  if (!TheStructureView().window) return false;
  if (askDialog && !session.PrintDialog(nullptr)) return false;
  Listing listing(session);
  const bool printed = listing.Run();
  if (!printed && session.JobFailed()) ShowErrorMessage(kErrorMessages, -1);
  return printed;
}

bool PrintStructureCommand() {
  VPrintSession session;
  return PrintStructure(session, true);
}
