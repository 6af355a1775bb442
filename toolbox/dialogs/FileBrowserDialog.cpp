// The browser is a porting-layer dialog whose buttons, name field and check box are ordinary items
// and whose path bar, list, status line and type chooser are user items it draws itself. Its filter
// procedure sees every event of the modal loop first: it reads the folder a batch at a time on the
// null events (so a huge folder lists while the user already works), and takes the clicks, keys and
// wheel turns that belong to its own parts.
#include "toolbox/dialogs/FileBrowserDialog.h"

#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "platform/display/DisplayNative.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbShapes.h"
#include "platform/porting/TbTextConversion.h"
#include "platform/porting/TbUserSettings.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/dialogs/DialogDrawing.h"
#include "toolbox/dialogs/DialogItemList.h"
#include "toolbox/dialogs/DialogsState.h"
#include "toolbox/dialogs/FolderListing.h"
#include "toolbox/dialogs/InterfaceFont.h"
#include "toolbox/dialogs/PathChooser.h"
#include "toolbox/graphics/GraphicsGlobals.h"
#include "toolbox/graphics/LookCodes.h"
#include "toolbox/graphics/ToolboxColors.h"
#include "toolbox/graphics/VLookHandler.h"
#include "toolbox/values/VEngine.h"

namespace fs = std::filesystem;

namespace {

constexpr int16_t kWidth = 560;
constexpr int16_t kHeight = 386;
// This is also the count Navigate reads before its first drawing, so a folder of 1500 names is
// listed whole at once, while one of 5000 needs two further null events.
constexpr int32_t kBatch = 2000;  // names read per null event: a few milliseconds

// Item numbers follow the order in which MakeDialog puts the items, counted from 1, so a change
// here needs the same change there. The last one also serves as the count of items.
enum : int16_t {
  kAcceptItem = 1,
  kCancelItem = 2,
  kNameItem = 3,
  kExtraItem = 4,
  kLabelItem = 5,
  kHiddenItem = 6,
  kPromptItem = 7,
  kPathBarItem = 8,
  kListItem = 9,
  kStatusItem = 10,
  kFilterItem = 11,
};

// Rectangles are written top, left, bottom, right, in the dialog's own coordinates. Drawing, hit
// testing and the item list all read these values, so a part moved here moves for the eye and the
// mouse together.
constexpr FileBrowserGeometry kGeometry{
    .pathBar = {30, 12, 50, 548},
    .list = {56, 12, 296, 548},
    .rowHeight = 16,
    .filter = {322, 372, 344, 548},
    .hiddenBox = {354, 12, 372, 200},
    .accept = {354, 468, 374, 548},
    .cancel = {354, 380, 374, 460},
    .extra = {354, 220, 374, 360},
};
constexpr TbRect kPrompt{8, 12, 26, 548};
constexpr TbRect kStatus{300, 12, 316, 548};
constexpr TbRect kLabel{324, 12, 342, 72};
constexpr TbRect kName{324, 78, 342, 360};
constexpr int16_t kScrollWidth = 14;

// These are compared with the low byte of a key event's message, so the arrows and Home or End
// arrive as control characters and can be told apart from text typed into the name field.
constexpr char kCharBackspace = 8;
constexpr char kCharTab = 9;
constexpr char kCharReturn = 13;
constexpr char kCharEnter = 3;
constexpr char kCharLeft = 0x1C;
constexpr char kCharRight = 0x1D;
constexpr char kCharUp = 0x1E;
constexpr char kCharDown = 0x1F;
constexpr char kCharPageUp = 0x0B;
constexpr char kCharPageDown = 0x0C;
constexpr char kCharHome = 0x01;
constexpr char kCharEnd = 0x04;

using namespace dialog_drawing;

}  // namespace

// One object serves one showing of the dialog. Run makes the window, starts in a folder and loops
// on TbModalDialog, whose events reach Filter first. The end can come from an item hit seen by Run
// or from a click or key handled inside Filter; both go through fDone and fAnswer, which Run reads
// after the loop. Rows are indexes into a listing that still grows, so whatever must outlast a
// batch is kept by name.
class FileBrowser {
 public:
  // The request's filter number counts from 1 and fFilter from 0: a default of 2 among three
  // filters gives index 1. Zero, a negative number or one past the end leaves the first filter.
  // The test for at least 1 comes before the cast, which would turn a negative number into a huge
  // one.
  FileBrowser(FileBrowserKind kind, const FileDialogRequest& request) : fKind(kind), fRequest(request) {
    if (request.defaultFilter >= 1 && size_t(request.defaultFilter) <= request.filters.size())
      fFilter = size_t(request.defaultFilter - 1);
  }
  // Run disposes of the dialog itself and clears the pointer, so this acts only when the object
  // goes away with its dialog still made.
  ~FileBrowser() {
    if (fDialog) TbDisposeDialog(fDialog);
  }
  FileBrowser(const FileBrowser&) = delete;
  FileBrowser& operator=(const FileBrowser&) = delete;

  TbOSErr Run(FileDialogAnswer* answer);
  bool Filter(TbEventRecord* event, int16_t* itemHit);

 private:
  bool MakeDialog();
  void StartAt();
  void Navigate(const std::string& folder);
  void ApplyFilter();
  void ReadOnce();
  std::string WithFilterExtension(const std::string& name) const;

  void DrawAll();
  void DrawLabels();
  void DrawPathBar();
  void DrawList();
  void DrawStatus();
  void DrawFilterChooser();
  void DrawFocus();
  // The list is 240 high; less its frame of 2 that is 238, and 238 / 16 gives 14 whole rows.
  int32_t VisibleRows() const { return (kGeometry.list.bottom - kGeometry.list.top - 2) / kGeometry.rowHeight; }

  bool TakeMouse(const TbEventRecord& event);
  bool TakeKey(const TbEventRecord& event, int16_t* itemHit);
  void ClickRow(int32_t row, const TbEventRecord& event);
  void Select(int32_t row, bool intoField);
  void Mark(int32_t row, int16_t modifiers);
  bool Marked(int32_t index) const;
  void Scroll(int32_t rows);
  void NextFilter(int step);
  void Complete();
  void Say(const std::string& message);

  std::string TypedName() const;
  void SetTypedName(const std::string& name);
  std::string Resolve(const std::string& name) const;
  bool Accept();
  bool AcceptWithExtra();
  void Answer(const std::string& path, bool extra);
  bool SeveralFiles() const { return fKind == FileBrowserKind::kOpen && fRequest.severalFiles; }

  FileBrowserKind fKind;
  // Held by reference, so the request has to outlive the browser; BrowseForFile meets this by
  // running the browser within its own call.
  const FileDialogRequest& fRequest;
  TbDialogPtr fDialog = nullptr;
  FolderListing fListing;
  // The row in the shown listing, -1 for none. It is looked up again from fSelectedName after a
  // batch, a filter change or a change of the hidden files, and is -1 when the name is no longer
  // shown.
  int32_t fSelected = -1;
  std::string fSelectedName;  // kept across batches, which move rows
  // The first row drawn. Callers may leave it too large, since DrawList brings it back into range
  // before using it.
  int32_t fTop = 0;
  size_t fFilter = 0;
  // While not empty it takes the place of the item count in the status line. Navigate clears it.
  std::string fMessage;
  // These two belong together and are set only by SetTypedName; TypedName compares the field with
  // the text to learn whether the user has changed it.
  std::string fFieldName;           // the bytes of the name last put in the field
  unsigned char fFieldText[256] = {0};  // and the field's text for it
  uint32_t fLastClickTicks = 0;
  int32_t fLastClickRow = -1;
  struct Segment {
    TbRect rect;
    std::string path;
  };
  // The boxes of the path bar as last drawn, each with the folder it leads to. DrawPathBar
  // rebuilds them and TakeMouse looks clicks up in them.
  std::vector<Segment> fSegments;
  int16_t fFocus = kNameItem;  // Tab moves it to the buttons; Space presses the one it is on
  bool fDone = false;
  bool fExtraChosen = false;
  // Empty means that no file was chosen, which Run reports as cancelled.
  std::string fAnswer;
  std::set<std::string> fMarked;  // the files chosen together, by name (rows move while a folder reads)
  std::vector<std::string> fMoreAnswers;
};

namespace {

// The modal filter is a plain function with no argument for an object, so the running browser is
// found through this slot of the dialogs state. It returns a reference because Run both sets and
// restores the slot.
FileBrowser*& ActiveBrowser() { return CurrentDialogsState().fileBrowser; }

bool BrowserFilter(TbDialogPtr, TbEventRecord* event, int16_t* itemHit) {
  FileBrowser* browser = ActiveBrowser();
  return browser && browser->Filter(event, itemHit);
}

}  // namespace

// ---- making and running

bool FileBrowser::MakeDialog() {
  unsigned char accept[256], cancel[256], extra[256], hidden[256], empty[1] = {0};
  DialogTextOfNative(fKind == FileBrowserKind::kOpen ? "Open" : fKind == FileBrowserKind::kSave ? "Save" : "Choose",
                     accept);
  DialogTextOfNative("Cancel", cancel);
  DialogTextOfNative("Show hidden files", hidden);
  if (!DialogTextOfNative(fRequest.extraButton, extra)) extra[0] = 0;
  // Room for the worst case: the count word, 16 bytes for each of 11 items and six texts of up to
  // 256 bytes, 1714 bytes in all. The handle is cut to the length really written further down.
  TbHandle items = TbNewHandleClear(2 + 11 * 16 + 6 * 256);
  if (!items) return false;
  uint8_t* at = reinterpret_cast<uint8_t*>(*items);
  // A dialog item list begins with its number of items less one, here 10 for 11 items.
  PutDialogBig16(at, kFilterItem - 1);
  PutDialogItem(at, kTbButtonItem, kGeometry.accept, accept);
  PutDialogItem(at, kTbButtonItem, kGeometry.cancel, cancel);
  PutDialogItem(at, kTbEditTextItem, kName, empty);
  // Without an extra button an empty, disabled user item holds the place, so the items after it
  // keep their numbers. DrawFocus passes over it because it is not a button.
  if (fRequest.extraButton.empty()) {
    PutDialogItem(at, kTbUserItem | kTbItemDisabled, TbRect{0, 0, 0, 0}, empty);
  } else {
    PutDialogItem(at, kTbButtonItem, kGeometry.extra, extra);
  }
  PutDialogItem(at, kTbUserItem | kTbItemDisabled, kLabel, empty);
  PutDialogItem(at, kTbCheckBoxItem, kGeometry.hiddenBox, hidden);
  // The order in the braces is that of items 7 to 11 and must stay so.
  for (const TbRect& rect : {kPrompt, kGeometry.pathBar, kGeometry.list, kStatus, kGeometry.filter})
    PutDialogItem(at, kTbUserItem, rect, empty);
  TbSetHandleSize(items, int32_t(at - reinterpret_cast<uint8_t*>(*items)));
  const TbRect bounds = FileBrowserBounds();
  fDialog = TbNewDialog(&bounds, nullptr, true, 1, kTbInFrontOfAll, false, 0, items);
  TbDisposeHandle(items);
  return fDialog != nullptr;
}

// The caller's folder, else the one last browsed, else the working folder; a proposed name that
// holds a folder moves there.
void FileBrowser::StartAt() {
  std::error_code error;
  std::string folder = fRequest.initialFolder;
  const std::string& last = LiveDialogTables().lastBrowsedFolder;
  if (folder.empty() || !fs::is_directory(folder, error)) folder = last;
  if (folder.empty() || !fs::is_directory(folder, error)) folder = fs::current_path(error).string();
  std::string name = fRequest.proposedName;
  if (name.find('/') != std::string::npos) {
    // Joining paths lets an absolute name replace the folder: "/tmp/a.txt" moves to /tmp whatever
    // the folder was, while "sub/a.txt" moves to sub below it. If that folder does not exist, the
    // name stays whole and the starting folder is kept.
    const fs::path proposed = fs::path(folder) / name;
    if (fs::is_directory(proposed.parent_path(), error)) {
      folder = proposed.parent_path().string();
      name = proposed.filename().string();
    }
  }
  Navigate(folder);
  if (fKind == FileBrowserKind::kSave) name = WithFilterExtension(name);
  if (fKind != FileBrowserKind::kFolder) SetTypedName(name);
}

// A name to save under is proposed with the extension of the first type unless it has it already.
std::string FileBrowser::WithFilterExtension(const std::string& name) const {
  // With the extension txt, "report" becomes "report.txt", while "report.TXT" is left as it is
  // because case is ignored. An empty name stays empty, so the field does not open with a bare
  // extension.
  if (name.empty() || fRequest.filters.empty()) return name;
  const FileDialogFilter& first = fRequest.filters.front();
  if (first.allFiles || first.extension.empty()) return name;
  const std::string ending = "." + first.extension;
  if (name.size() >= ending.size() &&
      strncasecmp(name.c_str() + name.size() - ending.size(), ending.c_str(), ending.size()) == 0)
    return name;
  return name + ending;
}

// The one way into a folder: clicks, keys, typed folder names and the start all come here. It
// drops the selection, the marks, the scroll position and the message, since they speak of the old
// folder. The parameter may refer to a string in fSegments, which DrawAll empties, so it must not
// be read after the path has been made.
void FileBrowser::Navigate(const std::string& folder) {
  std::error_code error;
  fs::path absolute = fs::absolute(folder, error);
  if (error) absolute = folder;
  // The path is tidied by its text alone, without following links: "/usr/lib/.." gives "/usr/".
  // The slash at the end is then removed, except for the root, because Resolve and the path bar
  // add or split at slashes themselves.
  std::string path = absolute.lexically_normal().string();
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  fSelected = -1;
  fSelectedName.clear();
  fMarked.clear();
  fTop = 0;
  fMessage.clear();
  // What may be shown is settled before the folder is opened and its first batch read.
  fListing.SetFoldersOnly(fKind == FileBrowserKind::kFolder);
  ApplyFilter();
  // Only a folder that opened is remembered, so the next browser does not start in one that
  // failed.
  if (fListing.Open(path)) {
    LiveDialogTables().lastBrowsedFolder = path;
    fListing.ReadMore(kBatch);
  }
  if (!fListing.GetError().empty())
    fMessage = "The folder \"" + fs::path(path).filename().string() + "\" cannot be read: " + fListing.GetError();
  DrawAll();
}

void FileBrowser::ApplyFilter() {
  FolderFilter filter;
  if (fFilter < fRequest.filters.size()) {
    const FileDialogFilter& chosen = fRequest.filters[fFilter];
    // A filter without an extension counts as all files. The further extensions are added only
    // when opening, as a name to save can take just the chosen one.
    filter.allFiles = chosen.allFiles || chosen.extension.empty();
    if (!filter.allFiles) {
      filter.extensions.push_back(chosen.extension);
      if (fKind == FileBrowserKind::kOpen)
        filter.extensions.insert(filter.extensions.end(), chosen.moreExtensions.begin(), chosen.moreExtensions.end());
    }
  }
  fListing.SetFilter(filter);
}

void FileBrowser::ReadOnce() {
  fListing.ReadMore(kBatch);
  // New names can push the selected row up or down, so its index is found again by name. Without
  // this the highlight would slip to another file as the folder fills.
  if (!fSelectedName.empty()) fSelected = fListing.FindShown(fSelectedName);
  // A message already standing is kept, so a reading error does not replace what the user was last
  // told.
  if (!fListing.GetError().empty() && fMessage.empty())
    fMessage = "The folder cannot be read to its end: " + fListing.GetError();
  DrawList();
  DrawStatus();
}

TbOSErr FileBrowser::Run(FileDialogAnswer* answer) {
  *answer = FileDialogAnswer{};
  if (!MakeDialog()) return kFileDialogCancelled;
  // The browser that was active before is put back after the loop, so one browser run inside
  // another does not leave the outer one without its filter.
  FileBrowser* outer = ActiveBrowser();
  ActiveBrowser() = this;
  StartAt();
  while (!fDone) {
    int16_t hit = 0;
    TbModalDialog(BrowserFilter, &hit);
    // Set when a click or key inside Filter has already ended the dialog. Leaving here, before the
    // item is looked at, keeps Accept from running a second time and asking again about replacing
    // a file.
    if (fDone) break;
    if (hit == kAcceptItem) {
      // A false answer from Accept keeps the dialog open: it has entered a folder, shown a message
      // or had its question declined.
      if (Accept()) break;
    } else if (hit == kCancelItem || hit == 0) {
      break;
    } else if (hit == kExtraItem) {
      if (AcceptWithExtra()) break;
    } else if (hit == kHiddenItem) {
      // The modal loop only reports the hit on the check box; its value is turned over here. The
      // listing then changes its rows, so the selection is looked up by name and the list goes
      // back to its top.
      const int16_t shown = TbGetDialogItemValue(fDialog, kHiddenItem) ? 0 : 1;
      TbSetDialogItemValue(fDialog, kHiddenItem, shown);
      fListing.SetShowHidden(shown != 0);
      fSelected = fSelectedName.empty() ? -1 : fListing.FindShown(fSelectedName);
      fTop = 0;
      DrawAll();
    }
  }
  ActiveBrowser() = outer;
  TbDisposeDialog(fDialog);
  fDialog = nullptr;
  // Set before the test for an empty answer, because the extra button ends without a path. The
  // caller gets the cancelled code in that case and has to look at extraChosen to tell it from
  // Cancel.
  answer->extraChosen = fExtraChosen;
  if (fAnswer.empty()) return kFileDialogCancelled;
  answer->path = fAnswer;
  answer->morePaths = fMoreAnswers;
  if (!fRequest.filters.empty()) answer->chosenFilter = int16_t(fFilter + 1);
  return 0;
}

// ---- drawing

void FileBrowser::DrawAll() {
  if (!fDialog) return;
  // The ordinary items are drawn first and the browser's own parts over them; the focus rings come
  // last, around buttons that are already there.
  TbDrawDialog(fDialog);
  DrawLabels();
  DrawPathBar();
  DrawList();
  DrawStatus();
  DrawFilterChooser();
  DrawFocus();
}

void FileBrowser::DrawLabels() {
  DialogDrawingPort port(fDialog);
  FillWith(kLabel, kLookColorFace, kRGBLightGrey);
  TextColor(kLookColorText);
  TbMoveTo(kLabel.left, Baseline(kLabel));
  DrawFitted(fKind == FileBrowserKind::kFolder ? u"Folder:" : u"Name:", kLabel.right - kLabel.left);
  FillWith(kPrompt, kLookColorFace, kRGBLightGrey);
  const char* standard = fKind == FileBrowserKind::kOpen   ? "Open the file:"
                         : fKind == FileBrowserKind::kSave ? "Save the file as:"
                                                           : "Choose a folder:";
  TextColor(kLookColorText);
  TbMoveTo(kPrompt.left, Baseline(kPrompt));
  DrawFitted(Utf16Of(fRequest.prompt.empty() ? standard : fRequest.prompt.c_str()), kPrompt.right - kPrompt.left);
}

// The root first, always at the left; then as many of the last segments as fit, after an ellipsis
// that stands for (and climbs to) those left out.
void FileBrowser::DrawPathBar() {
  DialogDrawingPort port(fDialog);
  const TbRect& bar = kGeometry.pathBar;
  FillWith(bar, kLookColorFace, kRGBLightGrey);
  fSegments.clear();
  std::vector<std::string> paths;
  const std::string& folder = fListing.GetFolder();
  // Collects each folder on the way down: "/usr/local/lib" gives "/usr", "/usr/local" and
  // "/usr/local/lib". The search starts after the leading slash, so the root gives no entry and is
  // placed separately.
  for (size_t at = folder.find('/', 1); at != std::string::npos; at = folder.find('/', at + 1))
    paths.push_back(folder.substr(0, at));
  if (folder != "/") paths.push_back(folder);
  auto widthOf = [](const std::u16string& text) { return int16_t(TbUnicodeTextWidth(text.data(), int32_t(text.size())) + 12); };
  const std::u16string root = u"/";
  const std::u16string ellipsis = u"\u2026";
  // Space for the root and the ellipsis is set aside before anything is measured, with 4 for the
  // two gaps after them. The ellipsis is counted even if it turns out not to be needed.
  int16_t room = int16_t(bar.right - bar.left - widthOf(root) - widthOf(ellipsis) - 4);
  size_t first = paths.size();
  while (first > 0) {
    const int16_t width = widthOf(ShownFolderName(fs::path(paths[first - 1]).filename().string()));
    // The last segment is taken however wide it is, so the current folder is shown; place then
    // narrows its box to what is left of the bar.
    if (width > room && first < paths.size()) break;
    room = int16_t(room - width - 2);
    --first;
  }
  int16_t left = bar.left;
  auto place = [&](const std::u16string& text, const std::string& path, bool current) {
    const int16_t width = std::min(widthOf(text), int16_t(bar.right - left));
    const TbRect box{bar.top, left, bar.bottom, int16_t(left + width)};
    if (current) FillWith(box, kLookColorSelection, kRGBWhite);
    FrameWith(box, kLookColorShadowEdge);
    TextColor(current ? kLookColorSelectedText : kLookColorButtonText);
    TbMoveTo(int16_t(box.left + 6), Baseline(box));
    DrawFitted(text, int16_t(width - 12));
    fSegments.push_back(Segment{box, path});
    left = int16_t(box.right + 2);
  };
  place(root, "/", folder == "/");
  // The box leads to the deepest folder left out, so one click climbs just above the first segment
  // shown.
  if (first > 0) place(ellipsis, paths[first - 1], false);
  for (size_t i = first; i < paths.size(); ++i)
    place(ShownFolderName(fs::path(paths[i]).filename().string()), paths[i], i + 1 == paths.size());
}

void FileBrowser::DrawList() {
  DialogDrawingPort port(fDialog);
  const TbRect& list = kGeometry.list;
  FillWith(list, kLookColorFieldBackground, kRGBWhite);
  FrameWith(list, kLookColorShadowEdge);
  const int32_t rows = VisibleRows();
  const int32_t count = fListing.CountShown();
  // The one place where the scroll position is held to the end of the list. A list shorter than
  // the view gives a negative limit, which the outer max turns into 0.
  fTop = std::max(0, std::min(fTop, count - rows));
  const TbRect inner{int16_t(list.top + 1), int16_t(list.left + 1), int16_t(list.bottom - 1),
                     int16_t(list.right - kScrollWidth)};
  // Keeps long names and the selection's fill out of the scroll bar; the clip is widened again
  // before the track is drawn.
  TbClipRect(&inner);
  for (int32_t r = 0; r < rows && fTop + r < count; ++r) {
    const int32_t index = fTop + r;
    const FolderEntry& entry = fListing.GetShown(index);
    const TbRect row{int16_t(inner.top + r * kGeometry.rowHeight), inner.left,
                     int16_t(inner.top + (r + 1) * kGeometry.rowHeight), inner.right};
    const bool selected = Marked(index);
    if (selected) FillWith(row, kLookColorSelection, kRGBDarkGrey);
    // A folder's mark: a small tab over a box, in the text's colour.
    TextColor(selected ? kLookColorSelectedText : kLookColorText);
    if (entry.isFolder) {
      const TbRect tab{int16_t(row.top + 3), int16_t(row.left + 4), int16_t(row.top + 5), int16_t(row.left + 9)};
      const TbRect box{int16_t(row.top + 5), int16_t(row.left + 4), int16_t(row.bottom - 3), int16_t(row.left + 16)};
      TbPaintRect(&tab);
      TbFrameRect(&box);
    }
    TbMoveTo(int16_t(row.left + 22), Baseline(row));
    DrawFitted(entry.shown, int16_t(row.right - row.left - 26));
  }
  TbClipRect(&list);
  // The scroll bar: its track and a thumb as large as the share of rows shown.
  const TbRect track{int16_t(list.top + 1), int16_t(list.right - kScrollWidth), int16_t(list.bottom - 1),
                     int16_t(list.right - 1)};
  FillWith(track, kLookColorScrollTrack, kRGBLightGrey);
  if (count > rows) {
    const int32_t height = track.bottom - track.top;
    // With 14 of 100 rows in a track of 238 the thumb is 238 * 14 / 100 = 33 high. At the last
    // position, fTop 86, it starts 238 - 33 = 205 below the track's top and so ends exactly at its
    // bottom. The least height of 12 keeps it visible in huge folders.
    const int32_t thumbHeight = std::max<int32_t>(12, height * rows / count);
    const int32_t thumbTop = track.top + (height - thumbHeight) * fTop / std::max(1, count - rows);
    const TbRect thumb{int16_t(thumbTop), int16_t(track.left + 2), int16_t(thumbTop + thumbHeight),
                       int16_t(track.right - 2)};
    FillWith(thumb, kLookColorFace, kRGBDarkGrey);
    FrameWith(thumb, kLookColorShadowEdge);
  }
}

void FileBrowser::DrawStatus() {
  DialogDrawingPort port(fDialog);
  FillWith(kStatus, kLookColorFace, kRGBLightGrey);
  std::string text = fMessage;
  if (text.empty()) {
    const int32_t count = fListing.CountShown();
    text = std::to_string(count) + (count == 1 ? " item" : " items");
    if (!fListing.IsComplete()) text += ", reading (" + std::to_string(fListing.CountRead()) + " names so far)";
  }
  TextColor(fMessage.empty() ? kLookColorText : kLookColorDisabledText);
  TbMoveTo(kStatus.left, Baseline(kStatus));
  DrawFitted(Utf16Of(text.c_str()), kStatus.right - kStatus.left);
}

void FileBrowser::DrawFilterChooser() {
  DialogDrawingPort port(fDialog);
  const TbRect& box = kGeometry.filter;
  FillWith(box, kLookColorFace, kRGBLightGrey);
  // Choosing a folder has no types, so the box is only cleared; TakeMouse ignores clicks there for
  // the same kind.
  if (fKind == FileBrowserKind::kFolder) return;
  FrameWith(box, kLookColorShadowEdge);
  std::string text = "All files";
  if (fFilter < fRequest.filters.size()) text = fRequest.filters[fFilter].description;
  // The arrow shows only when there is another type to go to, the same condition under which
  // NextFilter acts.
  if (fRequest.filters.size() > 1) text += "  \u25BE";
  TextColor(kLookColorButtonText);
  TbMoveTo(int16_t(box.left + 6), Baseline(box));
  DrawFitted(Utf16Of(text.c_str()), int16_t(box.right - box.left - 12));
}

// A button that Tab reached wears a ring; the name field shows its own insertion point.
void FileBrowser::DrawFocus() {
  DialogDrawingPort port(fDialog);
  for (int16_t item : {kAcceptItem, kCancelItem, kExtraItem}) {
    int16_t kind = 0;
    TbRect rect;
    // The mask takes off the disabled bit, leaving the item's type.
    if (!TbGetDialogItem(fDialog, item, &kind, &rect) || (kind & 0x7F) != kTbButtonItem) continue;
    TbInsetRect(&rect, -3, -3);
    // The other buttons get a ring in the face colour, which wipes out the one they may have worn
    // before.
    TbRGBColor color = item == fFocus ? LookColor(kLookColorSelection, kRGBDarkGrey) : LookColor(kLookColorFace, kRGBLightGrey);
    TbRGBForeColor(&color);
    TbFrameRect(&rect);
  }
}

void FileBrowser::Say(const std::string& message) {
  fMessage = message;
  DrawStatus();
}

// ---- events

bool FileBrowser::Filter(TbEventRecord* event, int16_t* itemHit) {
  switch (event->what) {
    case kTbNullEvent:
      if (!fListing.IsComplete()) ReadOnce();
      return false;
    case kTbUpdateEvt:
      // Updates of other windows are left alone. For this one the drawing stands between
      // TbBeginUpdate and TbEndUpdate, which mark the area as drawn; otherwise the same update
      // would keep coming back.
      if (TbWindowFromMessage(event->message) != fDialog) return false;
      TbBeginUpdate(fDialog);
      DrawAll();
      TbEndUpdate(fDialog);
      event->what = kTbNullEvent;
      return false;
    case kTbMouseDown:
      if (TakeMouse(*event)) event->what = kTbNullEvent;
      // A double click can have chosen a file. The hit only serves to end the modal call, as Run
      // looks at fDone first.
      return fDone ? (*itemHit = kAcceptItem, true) : false;
    case kTbKeyDown:
    case kTbAutoKey:
      if (TakeKey(*event, itemHit)) {
        if (fDone) return true;
        event->what = kTbNullEvent;
      }
      return false;
    case kTbWheelEvent:
      // The low 16 bits are a signed turn: 1 moves the list three rows up, -1 three rows down.
      Scroll(-int32_t(int16_t(event->message)) * 3);
      event->what = kTbNullEvent;
      return false;
    default:
      return false;
  }
}

bool FileBrowser::TakeMouse(const TbEventRecord& event) {
  TbWindowPtr window = nullptr;
  if (TbFindWindow(event.where, &window) != kTbInContent || window != fDialog) return false;
  TbPoint local = event.where;
  TbPortGlobalToLocal(&fDialog->port, &local);
  const TbRect& list = kGeometry.list;
  if (Inside(local, list)) {
    if (local.h >= list.right - kScrollWidth) {
      // The bar has no dragging: a click in its upper half goes back one page, in its lower half
      // forward one page, wherever the thumb is.
      Scroll(local.v < (list.top + list.bottom) / 2 ? -VisibleRows() : VisibleRows());
      return true;
    }
    // The 1 is the list's frame. A click at v = 90 with fTop 10 gives (90 - 56 - 1) / 16 = 2,
    // hence row 12.
    const int32_t row = fTop + (local.v - list.top - 1) / kGeometry.rowHeight;
    if (row < fListing.CountShown()) ClickRow(row, event);
    return true;
  }
  if (Inside(local, kGeometry.pathBar)) {
    for (const Segment& segment : fSegments) {
      if (Inside(local, segment.rect)) {
        Navigate(segment.path);
        // The loop has to stop here, as Navigate has redrawn the bar and rebuilt the very segments
        // being walked.
        break;
      }
    }
    return true;
  }
  if (Inside(local, kGeometry.filter)) {
    if (fKind != FileBrowserKind::kFolder) NextFilter((event.modifiers & kTbShiftKey) ? -1 : 1);
    return true;
  }
  if (Inside(local, kName) && fFocus != kNameItem) {
    fFocus = kNameItem;
    DrawFocus();
  }
  // The click is not used up, so the dialog still gets it for the name field, the buttons and the
  // check box.
  return false;
}

void FileBrowser::ClickRow(int32_t row, const TbEventRecord& event) {
  // Two clicks count as one double click only on the same row. After a double click the row is
  // forgotten, so a quick third click starts afresh.
  const bool twice = row == fLastClickRow && event.when - fLastClickTicks <= TbGetDoubleClickTime();
  fLastClickRow = twice ? -1 : row;
  fLastClickTicks = event.when;
  // Mark must come before Select, because it reads the old fSelected as the start of a Shift range
  // and as the file a first Ctrl click adds to. The second click of a pair is marked without
  // modifiers, leaving just that file.
  if (SeveralFiles()) Mark(row, twice ? 0 : event.modifiers);
  Select(row, true);
  if (!twice) return;
  const FolderEntry& entry = fListing.GetShown(row);
  if (entry.isFolder) {
    Navigate(fListing.GetFolder() + (fListing.GetFolder() == "/" ? "" : "/") + entry.name);
  } else if (fKind == FileBrowserKind::kOpen) {
    Answer(Resolve(entry.name), false);
  } else if (fKind == FileBrowserKind::kSave) {
    Accept();
  }
}

void FileBrowser::Select(int32_t row, bool intoField) {
  const int32_t count = fListing.CountShown();
  if (count == 0) return;
  // Rows out of range are brought to the nearest end, so the key handling can pass fSelected - 1
  // or a whole page beyond the list.
  row = std::max(0, std::min(row, count - 1));
  fSelected = row;
  const FolderEntry& entry = fListing.GetShown(row);
  fSelectedName = entry.name;
  const int32_t rows = VisibleRows();
  // Scrolls only as far as needed: with 14 rows visible from 0, selecting row 20 makes 7 the first
  // row, and 20 the last.
  if (row < fTop) fTop = row;
  if (row >= fTop + rows) fTop = row - rows + 1;
  // A folder's name is not put in the field, so a name typed for saving survives a walk through
  // the folders.
  if (intoField && !entry.isFolder && fKind != FileBrowserKind::kFolder) SetTypedName(entry.name);
  DrawList();
}

// A plain click chooses the one file; Ctrl adds or takes one, Shift the files from the last one
// chosen to this one. Folders are entered, never chosen.
void FileBrowser::Mark(int32_t row, int16_t modifiers) {
  const FolderEntry& entry = fListing.GetShown(row);
  if (modifiers & kTbCmdKey) {
    if (entry.isFolder) return;
    // After moving with the arrows nothing is marked though one file is selected. A first Ctrl
    // click takes that file in too, so both are chosen, as the user sees it.
    if (fMarked.empty() && fSelected >= 0 && !fListing.GetShown(fSelected).isFolder)
      fMarked.insert(fListing.GetShown(fSelected).name);
    // Erasing tells whether the name was there; if it was not, it is added.
    if (!fMarked.erase(entry.name)) fMarked.insert(entry.name);
    return;
  }
  if ((modifiers & kTbShiftKey) && fSelected >= 0) {
    fMarked.clear();
    for (int32_t r = std::min(row, fSelected); r <= std::max(row, fSelected); ++r)
      if (!fListing.GetShown(r).isFolder) fMarked.insert(fListing.GetShown(r).name);
    return;
  }
  fMarked.clear();
  if (!entry.isFolder) fMarked.insert(entry.name);
}

// Drawn as chosen: the files chosen together when there are, else the row selected.
bool FileBrowser::Marked(int32_t index) const {
  if (!SeveralFiles() || fMarked.empty()) return index == fSelected;
  return fMarked.count(fListing.GetShown(index).name) > 0;
}

void FileBrowser::Scroll(int32_t rows) {
  fTop = std::max(0, fTop + rows);
  DrawList();
}

void FileBrowser::NextFilter(int step) {
  const size_t count = fRequest.filters.size();
  if (count < 2) return;
  // Adding the count first keeps a step back from falling below zero: from index 0 of 3 a step of
  // -1 gives (0 + 3 - 1) % 3 = 2. The cast of -1 relies on unsigned arithmetic wrapping round.
  fFilter = (fFilter + count + size_t(step)) % count;
  ApplyFilter();
  fSelected = fSelectedName.empty() ? -1 : fListing.FindShown(fSelectedName);
  fTop = 0;
  // The name to save under takes the extension of the new type, as the type list of a save dialog does.
  const FileDialogFilter& chosen = fRequest.filters[fFilter];
  if (fKind == FileBrowserKind::kSave && !chosen.allFiles && !chosen.extension.empty()) {
    std::string name = TypedName();
    const size_t dot = name.find('.');
    if (dot != std::string::npos) name.resize(dot);
    SetTypedName((name.empty() ? "*" : name) + "." + chosen.extension);
  }
  DrawList();
  DrawStatus();
  DrawFilterChooser();
}

void FileBrowser::Complete() {
  const std::string typed = TypedName();
  const size_t slash = typed.rfind('/');
  if (slash != std::string::npos) return;  // a path typed is completed by typing it
  // The listing works out the longer name; it is then looked up as a row, which succeeds only if
  // the completed text is the whole name of an entry shown.
  std::string completed = fListing.Complete(typed);
  const int32_t row = fListing.FindShown(completed);
  if (row >= 0 && fListing.GetShown(row).isFolder && fKind == FileBrowserKind::kFolder) Select(row, false);
  if (completed != typed) {
    SetTypedName(completed);
    if (row >= 0) Select(row, false);
  }
}

bool FileBrowser::TakeKey(const TbEventRecord& event, int16_t* itemHit) {
  const char c = char(event.message & 0xFF);
  // Chords with the command modifier are left to the dialog.
  if (event.modifiers & kTbCmdKey) return false;
  // Keys that move the selection choose the one file they reach.
  if (c == kCharUp || c == kCharDown || c == kCharPageUp || c == kCharPageDown || c == kCharHome || c == kCharEnd)
    fMarked.clear();
  switch (c) {
    case kCharUp: Select(fSelected < 0 ? 0 : fSelected - 1, true); return true;
    case kCharDown: Select(fSelected + 1, true); return true;
    case kCharPageUp: Select(fSelected - VisibleRows(), true); return true;
    case kCharPageDown: Select(std::max(0, fSelected) + VisibleRows(), true); return true;
    case kCharHome: Select(0, true); return true;
    case kCharEnd: Select(fListing.CountShown() - 1, true); return true;
    case kCharLeft:
      // These two arrows climb and enter folders and are used up even when there is nowhere to go,
      // so they do not move the insertion point in the name field.
      if (fListing.GetFolder() != "/") Navigate(fs::path(fListing.GetFolder()).parent_path().string());
      return true;
    case kCharRight:
      if (fSelected >= 0 && fListing.GetShown(fSelected).isFolder)
        Navigate(Resolve(fListing.GetShown(fSelected).name));
      return true;
    case kCharTab: {
      const std::string before = TypedName();
      if (fFocus == kNameItem) Complete();
      // Tab completes first and moves the focus only when the name did not change, so a second Tab
      // after a completion goes on to the buttons.
      if (fFocus == kNameItem && TypedName() != before) {
        fMarked.clear();  // the name completed is the one chosen
        return true;
      }
      // Nothing to complete: the keys go on to the buttons, in the order the hand reaches them.
      std::vector<int16_t> order{kNameItem};
      if (!fRequest.extraButton.empty()) order.push_back(kExtraItem);
      order.push_back(kCancelItem);
      order.push_back(kAcceptItem);
      const auto at = std::find(order.begin(), order.end(), fFocus);
      // After the last button the focus returns to the name field.
      fFocus = (at == order.end() || at + 1 == order.end()) ? order.front() : *(at + 1);
      DrawFocus();
      return true;
    }
    case ' ':
      if (fFocus == kNameItem) return false;
      if (fFocus == kCancelItem) {
        fDone = true;
        *itemHit = kCancelItem;
        return true;
      }
      // When accepting fails, fDone stays false and Filter swallows the key, so the dialog remains
      // open with the message or the folder entered.
      if (fFocus == kExtraItem ? AcceptWithExtra() : Accept()) *itemHit = kAcceptItem;
      return true;
    case kCharReturn:
    case kCharEnter:
      if (fFocus == kCancelItem) {
        fDone = true;
        *itemHit = kCancelItem;
        return true;
      }
      if (fFocus == kExtraItem ? AcceptWithExtra() : Accept()) *itemHit = kAcceptItem;
      return true;
    case kCharBackspace:
    default:
      // Typing changes the name, so files chosen together no longer apply; left in place, they
      // would override the typed name in Accept. The key itself goes on to the field.
      fMarked.clear();
      if (fFocus != kNameItem) {
        fFocus = kNameItem;
        DrawFocus();
      }
      return false;
  }
}

// ---- the name and the answer

std::string FileBrowser::TypedName() const {
  unsigned char text[256];
  TbGetDialogItemText(fDialog, kNameItem, text);
  // The length byte is compared along with the characters. An unchanged field gives back the
  // name's own bytes, which the shown text may not be able to express; an edited one is converted
  // from what it shows.
  if (std::equal(text, text + text[0] + 1, fFieldText)) return fFieldName;
  return NativeOfDialogText(text);
}

// A name outside the dialog's characters is shown as near as they come and kept in its bytes.
void FileBrowser::SetTypedName(const std::string& name) {
  fFieldName = name;
  if (!DialogTextOfNative(TbUtf16ToUtf8(ShownFolderName(name)), fFieldText)) fFieldText[0] = 0;
  TbSetDialogItemText(fDialog, kNameItem, fFieldText);
}

std::string FileBrowser::Resolve(const std::string& name) const {
  // An absolute name stands for itself. The root needs its own case, or "a" there would become
  // "//a".
  if (!name.empty() && name[0] == '/') return name;
  const std::string& folder = fListing.GetFolder();
  return folder == "/" ? "/" + name : folder + "/" + name;
}

bool FileBrowser::Accept() {
  std::error_code error;
  const std::string name = TypedName();
  if (fKind == FileBrowserKind::kFolder) {
    // A typed name goes first, then the selected row, and with neither the folder being shown is
    // the one chosen.
    std::string chosen = fListing.GetFolder();
    if (!name.empty()) {
      chosen = Resolve(name);
    } else if (fSelected >= 0) {
      chosen = Resolve(fListing.GetShown(fSelected).name);
    }
    if (!fs::is_directory(chosen, error)) {
      Say("There is no folder \"" + name + "\" here.");
      return false;
    }
    Answer(fs::path(chosen).lexically_normal().string(), false);
    return true;
  }
  if (name.empty()) {
    if (fSelected >= 0 && fListing.GetShown(fSelected).isFolder) {
      Navigate(Resolve(fListing.GetShown(fSelected).name));
    } else {
      Say(fKind == FileBrowserKind::kOpen ? "Choose a file or type its name." : "Type the name to save under.");
    }
    return false;
  }
  const std::string path = Resolve(name);
  // Naming a folder enters it in both the open and the save dialog. The field is emptied
  // afterwards, since "src" left there would mean src inside src at the next Return.
  if (fs::is_directory(path, error)) {
    Navigate(path);
    SetTypedName("");
    return false;
  }
  if (fKind == FileBrowserKind::kOpen) {
    // Links are followed to what they point at; devices and pipes are refused like missing files.
    if (!fs::is_regular_file(path, error)) {
      Say("There is no file \"" + name + "\" here.");
      return false;
    }
    // The typed name is the answer first and is replaced below only if marked files are shown.
    // Marked names that the filter now hides are left out.
    Answer(path, false);
    // The files chosen together, in the list's order, the first one answered and the others after it.
    if (SeveralFiles() && !fMarked.empty()) {
      std::vector<std::string> paths;
      for (int32_t r = 0; r < fListing.CountShown(); ++r)
        if (fMarked.count(fListing.GetShown(r).name)) paths.push_back(Resolve(fListing.GetShown(r).name));
      if (!paths.empty()) {
        fAnswer = paths.front();
        fMoreAnswers.assign(paths.begin() + 1, paths.end());
      }
    }
    return true;
  }
  // The name may hold folders of its own, as in "sub/new.txt", so the parent is checked before a
  // path is handed out that could not be created.
  if (!fs::is_directory(fs::path(path).parent_path(), error)) {
    Say("The folder of \"" + name + "\" does not exist.");
    return false;
  }
  if (fs::exists(path, error)) {
    unsigned char question[256];
    // A file name that cannot be turned into dialog text gets a question without the name, so the
    // user is still asked.
    if (!DialogTextOfNative("\"" + fs::path(path).filename().string() + "\" already exists. Replace it?", question))
      DialogTextOfNative("The file already exists. Replace it?", question);
    if (!ShowConfirmDialog(fDialog, question)) return false;
  }
  Answer(path, false);
  return true;
}

// The extra button ends the dialog without a file: the caller asks for what it stands for.
bool FileBrowser::AcceptWithExtra() {
  fAnswer.clear();
  fMoreAnswers.clear();
  fExtraChosen = true;
  fDone = true;
  return true;
}

void FileBrowser::Answer(const std::string& path, bool extra) {
  fAnswer = path;
  // A chosen folder is answered with a slash at its end: "/usr/lib" gives "/usr/lib/", while the
  // root keeps its single one. The path must not be empty, as its last character is read.
  if (fKind == FileBrowserKind::kFolder && fAnswer.back() != '/') fAnswer += '/';
  fExtraChosen = extra;
  fDone = true;
}

const FileBrowserGeometry& GetFileBrowserGeometry() { return kGeometry; }

TbRect FileBrowserBounds() {
  const DisplayRect screen = DisplayGetScreenBounds();
  // A third of the free height goes above the window, but at least the menu bar and 24 more. On a
  // screen of 1024 by 768 the third is (768 - 386) / 3 = 127 and the left edge (1024 - 560) / 2 =
  // 232. On a screen 400 high the third is only 4, so the menu bar's limit decides. A screen
  // narrower than the dialog puts it at the left edge.
  const int16_t top = int16_t(std::max<int>(screen.top + DisplayMenuBarHeight() + 24,
                                            screen.top + (screen.bottom - screen.top - kHeight) / 3));
  const int16_t left = int16_t(std::max<int>(screen.left, screen.left + (screen.right - screen.left - kWidth) / 2));
  return TbRect{top, left, int16_t(top + kHeight), int16_t(left + kWidth)};
}

// Both are needed: alerts have to be allowed and the display has to be the SDL one.
bool FileBrowserOnDesktop() { return AlertsAllowed() && DisplayScreenKind() == DisplayKind::kSdl; }

TbOSErr BrowseForFile(FileBrowserKind kind, const FileDialogRequest& request, FileDialogAnswer* answer) {
  FileBrowser browser(kind, request);
  return browser.Run(answer);
}
