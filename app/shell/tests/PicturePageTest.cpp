// The toolkit's picture page on a structure's picture library: the preferences it makes, reads and
// writes back, the list by name or number, the selection that loads a picture (read-only while
// another user edits it) and stores the edits of the one left, the cell view and its settings dialog,
// another user's deletion followed, and the page's own deletion, properties, copy and paste.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <unistd.h>

#include "app/shell/RuntimeMenuBars.h"
#include "forms/runtime/FormEditCommands.h"
#include "design/toolkit/IconEditorArea.h"
#include "design/toolkit/IconEditorData.h"
#include "design/toolkit/IconEditorView.h"
#include "design/toolkit/IconPictChooserPlugIn.h"
#include "design/toolkit/IconSelection.h"
#include "design/toolkit/PictureEditorDialogs.h"
#include "design/toolkit/DesignToolkitState.h"
#include "design/toolkit/PictureLibrary.h"
#include "design/toolkit/ToolkitHooks.h"
#include "design/toolkit/ToolkitPicturePage.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbScrap.h"
#include "language/callback/ModuleMgr.h"
#include "tests/ComponentBlocks.h"
#include "tests/DialogProcess.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogArrays.h"
#include "toolbox/graphics/PictureFiles.h"
#include "toolbox/graphics/VImageData.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/graphics/VPictureRecorder.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/values/PictureValueServices.h"
#include "toolbox/values/VValue.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VKeySwitch.h"

namespace {

constexpr int32_t kTrailer = 6;
constexpr uint8_t kEscape = 27, kEscapeCode = 0x35, kReturn = 13, kReturnCode = 0x24;

// A stored picture (a language picture without its zero tail) of the size.
TbHandle StoredPicture(int32_t width, int32_t height) {
  VPictureRecorder recorder(nullptr, 0, 0, width, height, true);
  recorder.SetBackRGB(0xFFFFFF);
  recorder.EraseRectCoords(0, 0, width, height);
  std::unique_ptr<VPicture> picture(recorder.EndRecordingAsPicture());
  TbHandle language = picture && picture->GetPicture() ? PictureValueToHandle(*picture->GetPicture()) : nullptr;
  if (!language) return nullptr;
  TbSetHandleSize(language, TbGetHandleSize(language) - kTrailer);
  return language;
}

std::pair<int32_t, int32_t> StoredSize(int16_t number) {
  TbHandle stored = GetPseudoResource(kLibraryPictureType, number, true);
  if (!stored) return {0, 0};
  const int32_t size = TbGetHandleSize(stored);
  TbHandle language = TbNewHandleClear(size + kTrailer);
  std::memcpy(*language, *stored, size_t(size));
  std::unique_ptr<VValue> value(PictureValueFromHandle(language, size + kTrailer, false, false));
  TbDisposeHandle(language);
  auto* image = dynamic_cast<VImageData*>(value.get());
  if (!image) return {-1, -1};
  value.release();
  VPicture picture(image);
  return {picture.GetWidth(), picture.GetHeight()};
}

struct Picture {
  const char* name;
  int16_t number;
  int32_t width, height;
};

void MakeLibrary(const std::vector<Picture>& pictures) {
  TbHandle index = TbNewHandleClear(int32_t(2 + 34 * pictures.size()));
  const auto count = int16_t(pictures.size());
  std::memcpy(*index, &count, 2);
  for (size_t i = 0; i < pictures.size(); ++i) {
    char* at = *index + 2 + 34 * i;
    at[0] = char(std::strlen(pictures[i].name));
    std::memcpy(at + 1, pictures[i].name, std::strlen(pictures[i].name));
    std::memcpy(at + 32, &pictures[i].number, 2);
    ASSERT_TRUE(AddPseudoResource(StoredPicture(pictures[i].width, pictures[i].height), kLibraryPictureType,
                                  pictures[i].number));
  }
  ASSERT_TRUE(AddPseudoResource(index, kPictureIndexType, kPictureIndexNumber));
}

std::vector<std::string> ListedNames(const ToolKitPictLibWindow& page, VResLib& store) {
  std::vector<std::string> names;
  for (int16_t i : page.ListedIndexes()) {
    unsigned char name[32];
    store.GetName(i, name);
    names.emplace_back(reinterpret_cast<char*>(name + 1), name[0]);
  }
  return names;
}

// The page opened modally; the steps run once it is open, then it closes as the Close button does.
class ScriptedPage : public ToolKitPictLibWindow {
 public:
  explicit ScriptedPage(std::function<void(ScriptedPage&)> steps) : fSteps(std::move(steps)) {}
  using ToolKitPictLibWindow::MenuCommand;
  bool AfterOpen() override {
    const bool opened = ToolKitPictLibWindow::AfterOpen();
    SetTimer(1, 0);
    return opened;
  }
  void TimerFired(int16_t page) override {
    if (fDone) return ToolKitPictLibWindow::TimerFired(page);
    fDone = true;
    fSteps(*this);
    DisplayInjectKeyDown(kEscape, kEscapeCode);
  }
  void Select(int16_t number) { EXPECT_TRUE(SelectPictureNumber(number)) << number; }
  void LoseFocus(const char* name) { FocusLost(name, 1); }
  // The new size as the resize dialogs would answer it.
  bool askedCells = false;
  int32_t askedWidth = 0, askedHeight = 0, answerWidth = 0, answerHeight = 0;
  int16_t answerMode = 0;
  bool AskNewSize(bool cells, int32_t width, int32_t height, int32_t* newWidth, int32_t* newHeight,
                  int16_t* mode) override {
    askedCells = cells;
    askedWidth = width;
    askedHeight = height;
    *newWidth = answerWidth;
    *newHeight = answerHeight;
    *mode = answerMode;
    return true;
  }
  // The insertion or removal as its dialog would answer it.
  CellChange answerChange;
  bool AskCellChange(bool, int16_t columns, int16_t rows, int16_t column, int16_t row, CellChange* change) override {
    askedColumns = columns;
    askedRows = rows;
    askedCell = {column, row};
    *change = answerChange;
    return true;
  }
  std::pair<int16_t, int16_t> askedCell;
  // The cell settings as the dialog would answer them.
  int16_t askedColumns = 0, askedRows = 0, answerColumns = 2, answerRows = 2;
  bool AskCellSettings(int16_t columns, int16_t rows, int16_t* newColumns, int16_t* newRows, int16_t* column,
                       int16_t* row, bool* cellView) override {
    askedColumns = columns;
    askedRows = rows;
    *newColumns = answerColumns;
    *newRows = answerRows;
    *column = *row = 0;
    *cellView = true;
    return true;
  }

 private:
  std::function<void(ScriptedPage&)> fSteps;
  bool fDone = false;
};

class PicturePageTest : public DialogProcessFixture {
 protected:
  void SetUp() override {
    DialogProcessFixture::SetUp();
    SetAlertsAllowed(false);
    ASSERT_GT(structure.File(), 0);
    MakeLibrary({{"Zebra", 2, 40, 30}, {"apple", 5, 20, 10}, {"Mango", 9, 30, 30}});
    ASSERT_NE(CreatePictureCellInfo(9, 1, 0, 1, 1), nullptr);  // made by the editor
  }
  void RunPage(std::function<void(ScriptedPage&)> steps) {
    RunWithEvents([&] {
      ScriptedPage page(steps);
      page.Open(0, 1);
    });
  }
  static std::string PrefsBytes() {
    TbHandle prefs = GetPseudoResource(kPictureLibraryPrefsType, 1, true);
    return prefs ? std::string(*prefs, size_t(TbGetHandleSize(prefs))) : std::string();
  }

  TemporaryStructure structure;
};

TEST_F(PicturePageTest, ThePreferencesAreMadeReadAndWrittenBackInTheSecondVersion) {
  struct Case {
    const char* why;
    std::string stored;  // empty: none
    int16_t display;
    int32_t sort;
    std::vector<std::string> order;
  };
  auto prefs = [](const char* version, int16_t display, int32_t sort, int32_t kept) {
    std::string bytes(20, '\0');
    std::memcpy(bytes.data(), version, 4);
    std::memcpy(bytes.data() + 4, &display, 2);
    const int16_t redraw = 1;
    std::memcpy(bytes.data() + 6, &redraw, 2);
    std::memcpy(bytes.data() + 8, &kept, 4);
    std::memcpy(bytes.data() + 16, &sort, 4);
    return bytes;
  };
  const Case cases[] = {
      {"none: thumbnails by name", "", 0, 0, {"apple", "Mango", "Zebra"}},
      {"the first version keeps its display and sorts by name", prefs("1000", 1, 1, 77), 1, 0, {"apple", "Mango", "Zebra"}},
      {"the second version sorts by number", prefs("2000", 0, 1, 0), 0, 1, {"Zebra", "apple", "Mango"}},
  };
  for (const Case& c : cases) {
    RemovePseudoResourceByID(kPictureLibraryPrefsType, 1, true);
    if (!c.stored.empty()) {
      TbHandle h = TbNewHandle(int32_t(c.stored.size()));
      std::memcpy(*h, c.stored.data(), c.stored.size());
      ASSERT_TRUE(AddPseudoResource(h, kPictureLibraryPrefsType, 1));
    }
    {
      ToolKitPictLibWindow page;
      EXPECT_EQ(page.Prefs().displayMode, c.display) << c.why;
      EXPECT_EQ(page.Prefs().sortMode, c.sort) << c.why;
      EXPECT_EQ(ListedNames(page, page.Store()), c.order) << c.why;
    }
    const std::string written = PrefsBytes();
    ASSERT_EQ(written.size(), 20u) << c.why;
    EXPECT_EQ(written.substr(0, 4), "2000") << c.why << ": always the second version";
    if (c.stored.size() == 20) EXPECT_EQ(written.substr(8, 8), c.stored.substr(8, 8)) << c.why << ": kept values";
  }
}

TEST_F(PicturePageTest, LeavingAPictureStoresItsEditsWithoutAQuestionAndMarksItEdited) {
  RunPage([](ScriptedPage& page) {
    EXPECT_EQ(page.GetData(), nullptr) << "no picture numbered 0: nothing loaded";
    page.Select(2);
    ASSERT_NE(page.GetData(), nullptr);
    EXPECT_EQ(page.GetData()->GetFullWidth(), 40);
    TbHandle info = GetPseudoResource(kPictureCellInfoType, 2, true);
    ASSERT_NE(info, nullptr) << "a picture without cell description gets one";
    EXPECT_EQ(ReadPictureCellInfo(info).editMark, 0);
    EXPECT_EQ(ReadPictureCellInfo(info).columns, 1);
    ASSERT_NE(page.GetView(), nullptr);
    // A picture never edited as pixels asks first; the user agrees.
    SetAlertsAllowed(true);
    DisplayInjectKeyDown(kReturn, kReturnCode);
    ASSERT_EQ(page.GetView()->RequestEdit(), 2);
    SetAlertsAllowed(false);
    ASSERT_TRUE(page.GetData()->Resize(24, 12, 1));
    page.Select(9);
    EXPECT_EQ(page.EditedIndex(), page.Store().IndexOfNumber(9));
    EXPECT_EQ(StoredSize(2), std::make_pair(24, 12)) << "the edits stored into the picture left";
    EXPECT_EQ(ReadPictureCellInfo(GetPseudoResource(kPictureCellInfoType, 2, true)).editMark, 1);
    EXPECT_EQ(StoredSize(9), std::make_pair(30, 30)) << "the new one as it was";
    EXPECT_FALSE(page.Store().IsLocked(page.Store().IndexOfNumber(2))) << "its lock given back";
    ASSERT_EQ(page.GetView()->RequestEdit(), 1);
    EXPECT_TRUE(page.Store().IsLocked(page.Store().IndexOfNumber(9))) << "editing holds the picture's lock";
    ASSERT_TRUE(page.GetData()->Resize(12, 12, 1));
    page.LoseFocus("r_edit");
    EXPECT_EQ(StoredSize(9), std::make_pair(12, 12)) << "the editor losing the focus stores the edits";
    EXPECT_EQ(page.GetData()->GetFullWidth(), 12) << "and shows the picture as stored";
    ASSERT_EQ(page.GetView()->RequestEdit(), 1);
    ASSERT_TRUE(page.GetData()->Resize(15, 15, 1));
  });
  EXPECT_EQ(StoredSize(9), std::make_pair(15, 15)) << "closing the page stores the picture shown";
}

TEST_F(PicturePageTest, TheCellViewTakesThePicturesGridAndTheSettingsChangeIt) {
  // Both made by the editor: one of a single cell, one of a grid of no columns.
  ASSERT_NE(CreatePictureCellInfo(2, 1, 0, 1, 1), nullptr);
  ASSERT_NE(CreatePictureCellInfo(5, 1, 0, 1, 0), nullptr);
  RunPage([](ScriptedPage& page) {
    page.Select(2);
    page.SetCellView(true);
    EXPECT_EQ(page.askedColumns, 0) << "a grid of one cell is not asked";
    EXPECT_TRUE(page.InCellView());
    EXPECT_TRUE(page.GetData()->IsMatrixOn());
    page.answerColumns = 2;
    page.answerRows = 2;
    page.EditCellSettings();
    EXPECT_EQ(page.askedColumns, 1) << "the settings open on the grid shown";
    const PictureCellInfo cells = ReadPictureCellInfo(GetPseudoResource(kPictureCellInfoType, 2, true));
    EXPECT_EQ(cells.columns, 2);
    EXPECT_EQ(cells.rows, 2);
    int16_t rows = 0, columns = 0, width = 0, height = 0;
    page.GetData()->GetMatrixInfo(&columns, &rows, true);
    EXPECT_EQ(std::make_pair(columns, rows), std::make_pair(int16_t(2), int16_t(2)));
    page.SetCellView(false);
    EXPECT_FALSE(page.InCellView());
    page.askedColumns = 0;
    page.answerColumns = 7;
    page.SetCellView(true);
    EXPECT_EQ(page.askedColumns, 0) << "the grid kept while off is used again";
    page.GetData()->GetMatrixInfo(&columns, &rows, true);
    EXPECT_EQ(columns, 2);
    page.LoseFocus("r_edit");
    EXPECT_TRUE(page.InCellView()) << "the focus gone to the page's buttons keeps the cell view";
    page.GetData()->GetMatrixInfo(&columns, &rows, true);
    EXPECT_EQ(columns, 2);

    page.Select(5);
    EXPECT_FALSE(page.InCellView()) << "another picture starts out of the cell view";
    page.answerColumns = 4;
    page.answerRows = 1;
    page.SetCellView(true);
    EXPECT_EQ(page.askedColumns, 3) << "a grid of no columns is asked, 3 x 3 proposed";
    EXPECT_EQ(ReadPictureCellInfo(GetPseudoResource(kPictureCellInfoType, 5, true)).columns, 4);
    page.GetData()->GetMatrixInfo(&columns, &rows, true);
    EXPECT_EQ(std::make_pair(columns, rows), std::make_pair(int16_t(4), int16_t(1)));
    EXPECT_FALSE(page.CellGeometry(page.Store().IndexOfNumber(5), &rows, &columns, &width, &height))
        << "its cell flag is not set";
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(int16_t(20), int16_t(10)));
  });
}

TEST_F(PicturePageTest, AnotherUsersDeletionOfTheSelectedPictureMovesToTheNextOne) {
  RunPage([](ScriptedPage& page) {
    page.Select(9);  // Mango: apple, Mango, Zebra by name
    ToolKitPictLibWindow::ResourceChanged(kLibraryPictureType, 9, 3);
    EXPECT_EQ(page.Store().IndexOfNumber(9), -1);
    EXPECT_EQ(page.SelectedNumber(), 2) << "the next by name";
    ASSERT_NE(page.GetData(), nullptr);
    EXPECT_EQ(page.GetData()->GetFullWidth(), 40) << "the next one loaded";
    ToolKitPictLibWindow::ResourceChanged(kLibraryPictureType, 2, 3);
    EXPECT_EQ(page.SelectedNumber(), 5) << "the last one gone: the one before";
  });
}

TEST_F(PicturePageTest, AnotherUsersRenameIsShownSortedAndAnAdditionWaitsForTheNextOpening) {
  RunPage([](ScriptedPage& page) {
    page.Select(5);
    TbHandle index = GetPseudoResource(kPictureIndexType, kPictureIndexNumber, true);
    ASSERT_NE(index, nullptr);
    std::memcpy(*index + 2 + 34, "" "Zzzzz", 6);  // apple, the second entry, renamed
    ToolKitPictLibWindow::ResourceChanged(kPictureIndexType, kPictureIndexNumber, 1);
    EXPECT_EQ(ListedNames(page, page.Store()), (std::vector<std::string>{"Mango", "Zebra", "Zzzzz"}));
    EXPECT_EQ(page.SelectedNumber(), 5) << "the selection kept";
    EXPECT_EQ(page.ShownCount(), 3);
    // Another user's new picture: the index grows, the list stays until the page opens again.
    TbSetHandleSize(index, 2 + 34 * 4);
    const int16_t four = 4, number = 12;
    std::memcpy(*index, &four, 2);
    std::memcpy(*index + 2 + 34 * 3, "" "New", 4);
    std::memcpy(*index + 2 + 34 * 3 + 32, &number, 2);
    EXPECT_EQ(page.Store().CheckIndexChange(), 3);
    ToolKitPictLibWindow::ResourceChanged(kPictureIndexType, kPictureIndexNumber, 1);
    EXPECT_EQ(page.ShownCount(), 3) << "nothing new shown";
  });
}

TEST_F(PicturePageTest, ResizingTakesTheWholePictureOrInTheCellViewEveryCell) {
  ASSERT_NE(CreatePictureCellInfo(2, 1, 0, 1, 1), nullptr);  // made by the editor
  RunPage([](ScriptedPage& page) {
    page.Select(2);  // 40 x 30
    page.answerWidth = 16;
    page.answerHeight = 8;
    page.answerMode = 1;
    page.ResizePicture();
    EXPECT_FALSE(page.askedCells);
    EXPECT_EQ(std::make_pair(page.askedWidth, page.askedHeight), std::make_pair(40, 30));
    EXPECT_EQ(page.GetData()->GetFullWidth(), 16);
    page.Select(9);
    EXPECT_EQ(StoredSize(2), std::make_pair(16, 8)) << "stored when left";

    page.answerColumns = 3;
    page.answerRows = 1;
    page.SetCellView(true);  // 30 x 30 in one cell: no grid asked
    EXPECT_TRUE(page.InCellView());
    page.EditCellSettings();  // 3 x 1 cells of 10 x 30
    EXPECT_EQ(page.GetData()->GetCellWidth(), 10);
    page.answerWidth = 12;
    page.answerHeight = 20;
    page.answerMode = 11;
    page.ResizePicture();
    EXPECT_TRUE(page.askedCells);
    EXPECT_EQ(std::make_pair(page.askedWidth, page.askedHeight), std::make_pair(10, 30)) << "a cell's size";
    EXPECT_EQ(std::make_pair(int32_t(page.GetData()->GetFullWidth()), int32_t(page.GetData()->GetFullHeight())),
              std::make_pair(36, 20)) << "three cells of the new size";
  });
  EXPECT_EQ(StoredSize(9), std::make_pair(36, 20));
}

// The cells' resize dialog: the size typed, and scaling over centring.
class FilledCellResize : public VDU_ResizePictWiz {
 public:
  FilledCellResize(int32_t width, bool scale, bool centre)
      : VDU_ResizePictWiz(nullptr, 20, 15), fWidth(width), fScale(scale), fCentre(centre) {}
  bool AfterOpen() override {
    VDU_ResizePictWiz::AfterOpen();
    SetTimer(1, 0);
    return true;
  }
  void TimerFired(int16_t) override {
    SetTimer(0, 0);
    EXPECT_EQ(GetVariableLong("vWidth"), 20);
    EXPECT_EQ(GetVariableLong("vHeight"), 15);
    SetVariableLong("vWidth", fWidth);
    SetVariableLong("br_Center", fCentre ? 1 : 0);
    SetVariableLong("br_Scale", fScale ? 1 : 0);
    ObjectClicked("br_Scale", 1);
    Accept();
  }

 private:
  int32_t fWidth;
  bool fScale, fCentre;
};

TEST_F(PicturePageTest, TheCellResizeDialogAnswersScalingWhateverCentringSays) {
  const struct {
    int32_t width;
    bool scale, centre;
    int16_t mode;
    bool changed;
  } kCases[] = {{20, false, false, 10, false}, {30, false, true, 12, true}, {30, true, true, 11, true}, {25, true, false, 11, true}};
  for (const auto& c : kCases) {
    RunWithEvents([&] {
      FilledCellResize dialog(c.width, c.scale, c.centre);
      EXPECT_TRUE(dialog.Open(0, 1));
      EXPECT_EQ(dialog.Mode(), c.mode) << c.scale << c.centre;
      EXPECT_EQ(dialog.NewWidth(), c.width);
      EXPECT_EQ(dialog.NewHeight(), 15);
      EXPECT_EQ(dialog.Changed(), c.changed);
    });
  }
}

TEST_F(PicturePageTest, ColumnsAndRowsAreInsertedAndRemovedFromTheGrid) {
  ASSERT_NE(CreatePictureCellInfo(2, 1, 1, 3, 4), nullptr);  // 40 x 30 as 4 columns of 3 rows of 10 x 10
  RunPage([](ScriptedPage& page) {
    page.Select(2);
    ASSERT_TRUE(page.GetData()->IsMatrixOn());
    struct Case {
      const char* why;
      bool insert;
      ScriptedPage::CellChange change;
      std::pair<int32_t, int32_t> size;  // the whole picture's after
    };
    const Case cases[] = {
        {"two columns inserted blank", true, {1, 1, 0, 2, true, 0, 0}, {60, 30}},
        {"a row copied", true, {2, 0, 1, 1, false, 0, 0}, {60, 40}},
        {"three columns removed", false, {1, 0, 0, 3, true, 0, 0}, {30, 40}},
        {"every row is not removed: refused", false, {2, 0, 0, 4, true, 0, 0}, {30, 40}},
        {"a row past the last is not removed", false, {2, 0, 4, 1, true, 0, 0}, {30, 40}},
    };
    for (const Case& c : cases) {
      page.answerChange = c.change;
      page.ChangeCells(c.insert);
      EXPECT_EQ(std::make_pair(int32_t(page.GetData()->GetFullWidth()), int32_t(page.GetData()->GetFullHeight())), c.size)
          << c.why;
    }
    EXPECT_EQ(page.askedColumns, 3) << "the grid as it stood";
    EXPECT_FALSE(page.InCellView()) << "out of the cell view the grid mode is left again";
    EXPECT_EQ(page.GetData()->GetMode(), 0);
  });
  const PictureCellInfo cells = ReadPictureCellInfo(GetPseudoResource(kPictureCellInfoType, 2, true));
  EXPECT_EQ(StoredSize(2), std::make_pair(30, 40));
  EXPECT_EQ(std::make_pair(cells.columns, cells.rows), std::make_pair(int16_t(3), int16_t(4))) << "the grid stored";
}

// The insertion dialog: the place and sources it takes and those it refuses, the dialog staying open.
class FilledInsert : public VDU_InsertWiz {
 public:
  FilledInsert(bool insert, std::function<void(FilledInsert&)> steps)
      : VDU_InsertWiz(nullptr, 3, 2, insert), fSteps(std::move(steps)) {
    column = 1;
    row = 1;
  }
  bool AfterOpen() override {
    VDU_InsertWiz::AfterOpen();
    SetTimer(1, 0);
    return true;
  }
  void TimerFired(int16_t) override {
    SetTimer(0, 0);
    fSteps(*this);
    Cancel();
  }
  void Choose(const char* name) {
    SetVariableLong(name, 1);
    for (const char* other : {"cFrame", "cColone", "cLine", "dBlank", "dCopy"})
      if (other != name && other[0] == name[0]) SetVariableLong(other, 0);
    ObjectClicked(name, 1);
  }
  bool Takes() { return CanAccept("bOK", 1); }
  bool ReadBack() { return Accepted(); }

 private:
  std::function<void(FilledInsert&)> fSteps;
};

TEST_F(PicturePageTest, TheInsertionDialogTakesOnlyPlacesOfTheGrid) {
  RunWithEvents([&] {
    FilledInsert dialog(true, [](FilledInsert& d) {
      EXPECT_EQ(d.GetVariableLong("cLine"), 1) << "rows at first";
      EXPECT_EQ(d.GetVariableLong("vLine"), 1) << "the current row";
      EXPECT_EQ(d.GetVariableLong("dBlank"), 1);
      d.Choose("cColone");
      struct Case {
        const char* why;
        int32_t column, count;
        bool taken;
      } cases[] = {{"after the last column", 3, 1, true}, {"one past it", 4, 1, false}, {"before the first", -1, 1, false},
                   {"a count of 0 keeps it open", 1, 0, false}};
      for (const Case& c : cases) {
        d.SetVariableLong("vColone", c.column);
        d.SetVariableLong("vInsCombien", c.count);
        EXPECT_EQ(d.Takes(), c.taken) << c.why;
      }
      d.Choose("dCopy");
      d.SetVariableLong("vColone", 2);
      d.SetVariableLong("vInsCombien", 2);
      d.SetVariableLong("vColone1", 3);
      EXPECT_FALSE(d.Takes()) << "a source column outside the grid";
      d.SetVariableLong("vColone1", 2);
      EXPECT_TRUE(d.Takes());
      EXPECT_TRUE(d.ReadBack());
      EXPECT_EQ(d.Unit(), VDU_InsertWiz::kColumns);
      EXPECT_EQ(d.column, 2);
      EXPECT_EQ(d.Count(), 2);
      EXPECT_FALSE(d.Blank());
      EXPECT_EQ(d.SourceColumn(), 2);
    });
    dialog.Open(0, 1);
  });
}

// The cell settings dialog: its answers as they stood when OK was clicked.
class FilledSettings : public VDU_WizardSetting {
 public:
  FilledSettings(int16_t columns, int16_t rows, bool frame)
      : VDU_WizardSetting(nullptr, 3, 3), fColumns(columns), fRows(rows), fFrame(frame) {}
  bool AfterOpen() override {
    VDU_WizardSetting::AfterOpen();
    SetTimer(1, 0);
    return true;
  }
  void TimerFired(int16_t) override {
    SetTimer(0, 0);
    EXPECT_EQ(GetVariableLong("vSizeH"), 3);
    EXPECT_EQ(GetVariableLong("cFull"), 1);
    SetVariableLong("vSizeH", fColumns);
    SetVariableLong("vSizeV", fRows);
    if (fFrame) {
      SetVariableLong("cFull", 0);
      SetVariableLong("cFrame", 1);
      SetVariableLong("vFrameH", 2);
      SetVariableLong("vFrameV", 1);
    }
    Accept();
  }

 private:
  int16_t fColumns, fRows;
  bool fFrame;
};

TEST_F(PicturePageTest, TheCellSettingsDialogAnswersTheGridAndTheCellChosen) {
  const struct {
    int16_t columns, rows;
    bool frame, changed;
  } kCases[] = {{3, 3, false, false}, {4, 2, true, true}};
  for (const auto& c : kCases) {
    RunWithEvents([&] {
      FilledSettings dialog(c.columns, c.rows, c.frame);
      EXPECT_TRUE(dialog.Open(0, 1));
      EXPECT_EQ(dialog.Columns(), c.columns);
      EXPECT_EQ(dialog.Rows(), c.rows);
      EXPECT_EQ(dialog.CellView(), c.frame);
      EXPECT_EQ(dialog.CellColumn(), c.frame ? 2 : 0);
      EXPECT_EQ(dialog.CellRow(), c.frame ? 1 : 0);
      EXPECT_EQ(dialog.Changed(), c.changed);
    });
  }
}

}  // namespace

namespace {

// The text dialog: what it shows of the text given, and what it writes back on OK.
class FilledText : public VDU_EnterText {
 public:
  FilledText(SingleStyleText& text, std::function<void(FilledText&)> steps)
      : VDU_EnterText(nullptr, text), fSteps(std::move(steps)) {}
  bool AfterOpen() override {
    VDU_EnterText::AfterOpen();
    SetTimer(1, 0);
    return true;
  }
  void TimerFired(int16_t) override {
    SetTimer(0, 0);
    fSteps(*this);
    Accept();
  }
  int32_t Selected(const char* name) { return GetDialogArraySelection(GetContext(), name); }
  void Choose(const char* name, int32_t element) {
    SetDialogArraySelection(GetContext(), name, element);
    ObjectClicked(name, 1);
  }

 private:
  std::function<void(FilledText&)> fSteps;
};

TEST_F(PicturePageTest, TheTextDialogShowsTheTextAndWritesBackWhatWasChosen) {
  struct Case {
    const char* why;
    int16_t size;
    int32_t element;  // the size element shown
    int32_t chosen;   // the size element chosen, 0 none
    int16_t result;
  };
  const Case cases[] = {
      {"a size of the menu", 14, 4, 0, 14},
      {"a size the menu lacks shows as another and stays", 11, 8, 0, 11},
      {"a size chosen", 12, 3, 7, 36},
  };
  for (const Case& c : cases) {
    SingleStyleText text;
    text.fText = "Hello";
    text.fFontSize = c.size;
    text.fJustification = 1;
    text.fStyles[1] = 1;  // italic
    RunWithEvents([&] {
      FilledText dialog(text, [&](FilledText& d) {
        EXPECT_EQ(d.GetVariableText("vTexte"), "Hello") << c.why;
        EXPECT_EQ(d.Selected("vFontSize"), c.element) << c.why;
        EXPECT_EQ(d.GetVariableLong("j412"), 1) << c.why << ": centred";
        EXPECT_EQ(d.GetVariableLong("cbFace406"), 1) << c.why;
        EXPECT_EQ(d.GetVariableLong("cbFace404"), 0) << c.why << ": not plain";
        if (c.chosen) d.Choose("vFontSize", c.chosen);
        d.SetVariableText("vTexte", "World");
        d.SetVariableLong("j412", 0);
        d.SetVariableLong("j413", 1);
        d.SetVariableLong("cbFace405", 1);
      });
      EXPECT_TRUE(dialog.Open(0, 1));
    });
    EXPECT_EQ(text.fText, "World") << c.why;
    EXPECT_EQ(text.fFontSize, c.result) << c.why;
    EXPECT_EQ(text.fJustification, 2) << c.why;
    EXPECT_EQ(text.fStyles[0], 1) << c.why << ": bold";
    EXPECT_EQ(text.fStyles[1], 1) << c.why << ": still italic";
  }
}

}  // namespace

namespace {

// The new-picture dialog and the page's new picture.
class NewPicturePage : public ScriptedPage {
 public:
  explicit NewPicturePage(std::function<void(ScriptedPage&)> steps) : ScriptedPage(std::move(steps)) {}
  NewPictureInfo answer;
  bool AskNewPicture(NewPictureInfo* description) override {
    *description = answer;
    return true;
  }
};

TEST_F(PicturePageTest, ANewPictureIsBlankOfItsSizeAddedSelectedAndEditable) {
  RunWithEvents([&] {
    NewPicturePage page([](ScriptedPage& p) {
      auto& page = static_cast<NewPicturePage&>(p);
      page.Select(2);
      EXPECT_EQ(page.Store().NextFreeNumber(), 10) << "after the last one added, 9";
      page.answer = NewPictureInfo{"Logo", 10, 24, 16, true, 2, 3};
      page.NewPicture();
      EXPECT_EQ(page.Store().Count(), 4);
      EXPECT_EQ(page.SelectedNumber(), 10);
      EXPECT_EQ(page.SelectedName(), "Logo");
      ASSERT_NE(page.GetData(), nullptr);
      EXPECT_EQ(page.GetData()->GetFullWidth(), 24);
      const PictureCellInfo cells = ReadPictureCellInfo(GetPseudoResource(kPictureCellInfoType, 10, true));
      EXPECT_EQ(cells.editMark, 1) << "made by the editor: no question before editing";
      EXPECT_EQ(std::make_tuple(cells.cellFlag, cells.columns, cells.rows), std::make_tuple(int16_t(1), int16_t(3), int16_t(2)));
      EXPECT_EQ(page.GetView()->RequestEdit(), 1);
      EXPECT_FALSE(page.Store().IsNumberFree(10));
      EXPECT_EQ(page.Store().NextFreeNumber(), 11);
    });
    page.Open(0, 1);
  });
  EXPECT_EQ(StoredSize(10), std::make_pair(24, 16));
}

class FilledNewPicture : public VDU_NewPicture {
 public:
  FilledNewPicture(VResLib& store, std::function<void(FilledNewPicture&)> steps)
      : VDU_NewPicture(nullptr, nullptr, store), fSteps(std::move(steps)) {}
  bool AfterOpen() override {
    VDU_NewPicture::AfterOpen();
    SetTimer(1, 0);
    return true;
  }
  void TimerFired(int16_t) override {
    SetTimer(0, 0);
    fSteps(*this);
  }
  void Type(const char* name, int32_t value) {
    SetVariableLong(name, value);
    ObjectClicked(name, 1);
  }
  bool Takes() { return CanAccept("bOK", 1); }

 private:
  std::function<void(FilledNewPicture&)> fSteps;
};

TEST_F(PicturePageTest, TheNewPictureDialogProposesAFreeNumberAndRefusesOneInUse) {
  VResLib store(kPictureIndexType, kPictureIndexNumber, kLibraryPictureType);
  RunWithEvents([&] {
    FilledNewPicture dialog(store, [](FilledNewPicture& d) {
      EXPECT_EQ(d.GetVariableLong("vSizeH"), 100);
      EXPECT_EQ(d.GetVariableLong("vPictID"), 10) << "after the last one, 9";
      EXPECT_EQ(d.GetVariableText("vPictName"), "New picture");
      d.Type("vPictID", 5);
      SetAlertsAllowed(true);
      DisplayInjectKeyDown(kReturn, kReturnCode);  // the alert's OK
      EXPECT_FALSE(d.Takes()) << "a number in use";
      SetAlertsAllowed(false);
      d.Type("vPictID", 12);
      EXPECT_TRUE(d.Takes());
      d.Type("bPictArray", 1);
      d.Type("vCol", 4);
      EXPECT_EQ(d.GetVariableLong("vSizeH"), 25) << "a cell's width";
      d.Type("vCol", 0);
      EXPECT_EQ(d.GetVariableLong("vCol"), 4) << "0 columns refused: the previous count again";
      d.Type("vSizeH", 30);
      d.Accept();
    });
    EXPECT_TRUE(dialog.Open(0, 1));
    const NewPictureInfo& got = dialog.Description();
    EXPECT_EQ(got.number, 12);
    EXPECT_TRUE(got.cellFlag);
    EXPECT_EQ(got.columns, 4);
    EXPECT_EQ(got.width, 120) << "four cells of 30";
    EXPECT_EQ(got.height, 100);
  });
}

}  // namespace

namespace {

// The page's deletion, properties and clipboard, the questions answered as the test says.
class LibraryPage : public ScriptedPage {
 public:
  explicit LibraryPage(std::function<void(ScriptedPage&)> steps) : ScriptedPage(std::move(steps)) {}
  bool agree = true;
  std::vector<std::string> asked;  // the names deletions asked about
  bool ConfirmDeletion(const std::string& name) override {
    asked.push_back(name);
    return agree;
  }
  NewPictureInfo shown, answer;
  bool shownNew = false, shownReadOnly = false, accept = true;
  bool AskPictureDescription(NewPictureInfo* description, bool isNew, bool readOnly) override {
    shown = *description;
    shownNew = isNew;
    shownReadOnly = readOnly;
    if (!accept) return false;
    *description = answer;
    return true;
  }
  void Press(const char* button) { ObjectClicked(button, 1); }
  std::string importPath;  // empty: the user cancels
  VFile* ChooseImportFile() override {
    return importPath.empty() ? nullptr : new VFile(importPath.c_str(), kCharSetUtf8, TbFourCC("????"), 0, 0);
  }
  void CopyFrom(const char* object) {
    FocusGained(object, 1);
    DoCopy();
  }
  void PasteInto(const char* object) {
    FocusGained(object, 1);
    DoPaste();
  }
};

// Run inside the fixture's RunWithEvents.
void OpenLibraryPage(const std::function<void(LibraryPage&)>& steps) {
  LibraryPage page([&](ScriptedPage& p) { steps(static_cast<LibraryPage&>(p)); });
  page.Open(0, 1);
}

std::string Scrap(TbTypeCode type) {
  TbHandle h = TbNewHandle(0);
  int32_t offset = 0;
  const int32_t size = TbGetScrap(h, type, &offset);
  std::string bytes = size > 0 ? std::string(*h, size_t(size)) : std::string();
  TbDisposeHandle(h);
  return bytes;
}

TEST_F(PicturePageTest, ADeletionAsksFirstAndMovesToTheNeighbourInTheListsOrder) {
  RunWithEvents([&] { OpenLibraryPage([](LibraryPage& page) {
    page.Select(9);  // apple, Mango, Zebra by name
    EXPECT_TRUE(page.IsObjectEnabled("bat_bDel"));
    EXPECT_TRUE(page.IsObjectEnabled("bat_bInfo"));
    page.agree = false;
    page.DeletePicture();
    EXPECT_EQ(page.asked, std::vector<std::string>{"Mango"});
    EXPECT_EQ(page.Store().Count(), 3) << "refused: nothing deleted";
    page.agree = true;
    page.Press("bat_bDel");
    EXPECT_EQ(page.Store().Count(), 2);
    EXPECT_EQ(page.Store().IndexOfNumber(9), -1);
    EXPECT_EQ(GetPseudoResource(kLibraryPictureType, 9, true), nullptr) << "the picture removed";
    EXPECT_EQ(GetPseudoResource(kPictureCellInfoType, 9, true), nullptr) << "and its cell description";
    TbHandle index = GetPseudoResource(kPictureIndexType, kPictureIndexNumber, true);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(TbGetHandleSize(index), 2 + 34 * 2);
    EXPECT_EQ(page.SelectedNumber(), 2) << "the next by name, Zebra";
    ASSERT_NE(page.GetData(), nullptr);
    EXPECT_EQ(page.GetData()->GetFullWidth(), 40) << "and loaded";
    page.DeletePicture();
    EXPECT_EQ(page.SelectedNumber(), 5) << "the last one gone: the one before it";
    EXPECT_EQ(ListedNames(page, page.Store()), std::vector<std::string>{"apple"});
    page.DeletePicture();
    EXPECT_EQ(page.Store().Count(), 0);
    EXPECT_EQ(page.GetData(), nullptr) << "nothing left to show";
    EXPECT_FALSE(page.IsObjectEnabled("bat_bDel"));
  }); });
  VResLib store(kPictureIndexType, kPictureIndexNumber, kLibraryPictureType);
  EXPECT_EQ(store.Count(), 0) << "the deletions stored";
}

TEST_F(PicturePageTest, TheEditsOfAPictureDeletedAreNotStoredIntoItsNeighbour) {
  RunWithEvents([&] { OpenLibraryPage([](LibraryPage& page) {
    page.Select(9);
    ASSERT_EQ(page.GetView()->RequestEdit(), 1);
    ASSERT_TRUE(page.GetData()->Resize(7, 7, 1));
    page.DeletePicture();
    EXPECT_EQ(page.SelectedNumber(), 2);
    EXPECT_EQ(page.GetData()->GetFullWidth(), 40);
    EXPECT_EQ(StoredSize(2), std::make_pair(40, 30));
    EXPECT_EQ(StoredSize(5), std::make_pair(20, 10));
    EXPECT_FALSE(page.GetData()->IsEditing());
  }); });
}

TEST_F(PicturePageTest, DecliningToEditAPictureGivesItsLockBack) {
  RunWithEvents([&] { OpenLibraryPage([](LibraryPage& page) {
    page.Select(2);  // never edited as pixels: the editor asks, and the user says no
    SetAlertsAllowed(true);
    DisplayInjectKeyDown(kEscape, kEscapeCode);
    EXPECT_EQ(page.GetView()->RequestEdit(), 0);
    SetAlertsAllowed(false);
    EXPECT_FALSE(page.Store().IsLocked(page.Store().IndexOfNumber(2))) << "other users may edit it";
  }); });
}

TEST_F(PicturePageTest, ThePropertiesRenameAndRegridThePicture) {
  RunWithEvents([&] { OpenLibraryPage([](LibraryPage& page) {
    page.Select(2);
    page.answer = NewPictureInfo{"Aardvark", 2, 40, 30, true, 3, 4};
    page.Press("bat_bInfo");
    EXPECT_FALSE(page.shownNew);
    EXPECT_FALSE(page.shownReadOnly);
    EXPECT_EQ(page.shown.name, "Zebra");
    EXPECT_EQ(std::make_pair(page.shown.width, page.shown.height), std::make_pair(int16_t(40), int16_t(30)));
    EXPECT_EQ(ListedNames(page, page.Store()), (std::vector<std::string>{"Aardvark", "apple", "Mango"}));
    EXPECT_EQ(page.SelectedNumber(), 2) << "still selected";
    const PictureCellInfo cells = ReadPictureCellInfo(GetPseudoResource(kPictureCellInfoType, 2, true));
    EXPECT_EQ(std::make_tuple(cells.cellFlag, cells.columns, cells.rows),
              std::make_tuple(int16_t(1), int16_t(4), int16_t(3)));
    EXPECT_TRUE(page.GetData()->IsMatrixOn());
    EXPECT_FALSE(page.Store().IsLocked(page.Store().IndexOfNumber(2))) << "no edits wait: the lock given back";
    // A new size without a grid scales the whole picture.
    page.answer = NewPictureInfo{"Aardvark", 2, 20, 15, false, 1, 1};
    SetAlertsAllowed(true);
    DisplayInjectKeyDown(kReturn, kReturnCode);  // a picture never edited as pixels asks first
    page.ShowProperties();
    SetAlertsAllowed(false);
    EXPECT_EQ(page.GetData()->GetFullWidth(), 20);
    EXPECT_EQ(page.GetData()->GetFullHeight(), 15);
    page.accept = false;
    page.answer.name = "Never";
    page.ShowProperties();
    EXPECT_EQ(page.SelectedName(), "Aardvark") << "cancelled: nothing changes";
  }); });
  EXPECT_EQ(StoredSize(2), std::make_pair(20, 15)) << "the resized picture stored when the page closed";
}

TEST_F(PicturePageTest, CopyFromTheListAndPasteIntoItMakeANewPictureOfTheClipboards) {
  RunWithEvents([&] { OpenLibraryPage([](LibraryPage& page) {
    page.Select(9);
    TbZeroScrap();
    page.CopyFrom("r_edit");
    EXPECT_EQ(Scrap(kLibraryPictureType), "") << "the editor's copy is the editor's";
    page.CopyFrom("Variable5");
    TbHandle stored = GetPseudoResource(kLibraryPictureType, 9, true);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(Scrap(kLibraryPictureType), std::string(*stored, size_t(TbGetHandleSize(stored))));
    EXPECT_EQ(Scrap(kPictureCellInfoType), "") << "the picture alone";
    // A grid beside it on the clipboard is proposed with the picture's size.
    uint8_t cells[kPictureCellInfoSize] = {};
    TbHandle info = CreatePictureCellInfo(77, 0, 1, 2, 4);
    ASSERT_NE(info, nullptr);
    std::memcpy(cells, *info, sizeof cells);
    RemovePseudoResourceByID(kPictureCellInfoType, 77, true);
    TbPutScrap(kPictureCellInfoSize, kPictureCellInfoType, cells);
    page.answer = NewPictureInfo{"Pasted", 40, 30, 30, true, 2, 4};
    page.PasteInto("Variable5");
    EXPECT_TRUE(page.shownNew);
    EXPECT_EQ(page.shown.name, "From ClipBoard");
    EXPECT_EQ(std::make_tuple(page.shown.width, page.shown.height, page.shown.cellFlag, page.shown.columns, page.shown.rows),
              std::make_tuple(int16_t(30), int16_t(30), true, int16_t(4), int16_t(2)));
    EXPECT_EQ(page.Store().Count(), 4);
    EXPECT_EQ(page.SelectedNumber(), 40);
    EXPECT_EQ(page.SelectedName(), "Pasted");
    EXPECT_EQ(StoredSize(40), std::make_pair(30, 30)) << "the clipboard's picture as it was";
    EXPECT_EQ(ReadPictureCellInfo(GetPseudoResource(kPictureCellInfoType, 40, true)).editMark, 0);
    TbZeroScrap();
    page.PasteInto("Variable5");
    EXPECT_EQ(page.Store().Count(), 4) << "no picture on the clipboard: nothing";
  }); });
}

// The chooser in the area "ext_ListImage": its keys and clicks select and load a picture, its copy
// takes the grid along, its sort command reorders it and labels by number.
TEST_F(PicturePageTest, TheChooserSelectsLoadsCopiesAndSortsThePictures) {
  RunWithEvents([&] { OpenLibraryPage([](LibraryPage& page) {
    XPictLibChooser1* chooser = page.GetChooser();
    ASSERT_NE(chooser, nullptr) << "the form's area hosts the chooser";
    EXPECT_TRUE(chooser->IsReady());
    EXPECT_EQ(chooser->GetDisplayMode(), page.Prefs().displayMode);
    auto numbers = [&page] {
      std::vector<int16_t> out;
      for (int32_t i = 1; i <= page.ChooserItems().GetCount(); ++i) out.push_back(page.ChooserItems().GetNth(i)->number);
      return out;
    };
    EXPECT_EQ(numbers(), std::vector<int16_t>({5, 9, 2})) << "apple, Mango, Zebra";
    constexpr int16_t kEndKey = 139, kHomeKey = 138;
    VKeySwitch end(0, kEndKey, false, false, false);
    chooser->HandleKey(end);
    EXPECT_EQ(page.SelectedNumber(), 2);
    EXPECT_EQ(page.EditedIndex(), page.Store().IndexOfNumber(2)) << "the chosen picture is in the editor";
    VKeySwitch home(0, kHomeKey, false, false, false);
    chooser->HandleKey(home);
    EXPECT_EQ(page.SelectedNumber(), 5);
    // Mango, the second item, clicked in the list's second row.
    chooser->SetDisplayMode(1);
    VClic click(10, XPictLibChooser1::kRowHeight + 3, 0, false, false, false, false, false, 1, 0);
    chooser->MouseDown(click);
    EXPECT_EQ(page.SelectedNumber(), 9);
    EXPECT_EQ(page.EditedIndex(), page.Store().IndexOfNumber(9));
    TbZeroScrap();
    chooser->SendMessage(chooser, 4, 0);
    TbHandle stored = GetPseudoResource(kLibraryPictureType, 9, true);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(Scrap(kLibraryPictureType), std::string(*stored, size_t(TbGetHandleSize(stored))));
    EXPECT_EQ(Scrap(kPictureCellInfoType).size(), size_t(kPictureCellInfoSize)) << "the chooser's copy takes the grid";
    VIconPictChooserPlugIn1* panel = nullptr;
    for (VFrame* f = chooser; f && !panel; f = f->GetParent()) panel = dynamic_cast<VIconPictChooserPlugIn1*>(f);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->GetCommand(4010), nullptr);
    panel->GetCommand(4010)->SetLong(panel, 2, kRedrawNone);
    panel->HandleCommand(panel, 4010, 0);
    EXPECT_EQ(numbers(), std::vector<int16_t>({2, 5, 9})) << "sorted by number";
    EXPECT_EQ(chooser->GetLabelMode(), 1);
    EXPECT_EQ(page.SelectedNumber(), 9) << "the selection stays on its picture";
    EXPECT_EQ(chooser->GetSelectedItem(), 3);
    // The page's display choice, applied, switches the chooser between rows and thumbnails.
    for (int32_t mode : {0, 1}) {
      page.SetVariableLong("bat_pl_mode_affichage", mode);
      page.Press("bat_bMode");
      EXPECT_EQ(chooser->GetDisplayMode(), mode);
      EXPECT_EQ(chooser->GetCellWidth(), mode == 1 ? chooser->GetWidth() : 80);
      EXPECT_EQ(chooser->GetContentHeight(), mode == 1 ? 3 * 18 : chooser->GetRows() * 82);
    }
    // Another user's change of a picture drops its thumbnail; the idle pass draws it again.
    chooser->SetDisplayMode(0);
    XPictLibChooserItem1* mango = page.ChooserItems().GetNth(3);
    ASSERT_EQ(mango->number, 9);
    VOffscreenPainter cell(80, 82, 32);
    chooser->DrawItem(cell, 3, false, true);
    ASSERT_NE(mango->thumbnail, nullptr);
    ToolKitPictLibWindow::ResourceChanged(kLibraryPictureType, 9, 1);
    EXPECT_EQ(mango->thumbnail, nullptr);
    EXPECT_TRUE(chooser->IsRedrawPending());
    EXPECT_TRUE(VIconPictChooserPlugIn1::MovedFarEnough(100, 100, 104, 100));
    EXPECT_TRUE(VIconPictChooserPlugIn1::MovedFarEnough(100, 100, 100, 96));
    EXPECT_FALSE(VIconPictChooserPlugIn1::MovedFarEnough(100, 100, 103, 97));
  }); });
}

// With the chooser holding the panel's focus, the edit menu's Copy is enabled, and Paste too while the
// clipboard holds a picture; Cut and Clear stay off (the panel tells the program through the call-back).
TEST_F(PicturePageTest, TheChooserEnablesCopyAndPasteOfTheEditMenu) {
  RunWithEvents([&] { OpenLibraryPage([](LibraryPage& page) {
    // The standard edit menu in the page's bar.
    TbMenuHandle edit = TbNewMenu(kStandardEditMenuId, reinterpret_cast<const unsigned char*>("\x04" "Edit"));
    for (int i = 0; i < 9; ++i) TbAppendMenuItem(edit, reinterpret_cast<const unsigned char*>("\x01x"));
    TbInsertMenu(edit, 0);
    XPictLibChooser1* chooser = page.GetChooser();
    ASSERT_NE(chooser, nullptr);
    VIconPictChooserPlugIn1* panel = nullptr;
    for (VFrame* f = chooser; f && !panel; f = f->GetParent()) panel = dynamic_cast<VIconPictChooserPlugIn1*>(f);
    ASSERT_NE(panel, nullptr);
    chooser->RequestFocus();
    VKeySwitch home(0, 138, false, false, false);  // the first picture chosen, and copied
    chooser->HandleKey(home);
    chooser->SendMessage(chooser, 4, 0);
    ASSERT_NE(Scrap(kLibraryPictureType), "");
    for (int16_t item = 1; item <= 9; ++item) TbDisableMenuItem(edit, item);
    panel->UpdateEditMenu(2);
    EXPECT_TRUE(TbIsMenuItemEnabled(edit, kEntryEditCopy));
    EXPECT_TRUE(TbIsMenuItemEnabled(edit, kEntryEditPaste)) << "a picture on the clipboard";
    EXPECT_FALSE(TbIsMenuItemEnabled(edit, kEntryEditCut));
    EXPECT_FALSE(TbIsMenuItemEnabled(edit, kEntryEditClear));
    TbZeroScrap();
    panel->UpdateEditMenu(2);
    EXPECT_TRUE(TbIsMenuItemEnabled(edit, kEntryEditCopy));
    EXPECT_FALSE(TbIsMenuItemEnabled(edit, kEntryEditPaste)) << "nothing to paste";
    TbDeleteMenu(kStandardEditMenuId);
    TbDisposeMenu(edit);
  }); });
}

// A picture a component of the database protects (level 2) shows in red and cannot be changed: it
// is busy, opens in the editor read-only, its properties read-only, the open command beeps, a
// deletion does nothing; a read-only one (level 1) stays editable; a hidden one (level 3) shows no
// picture.
TEST_F(PicturePageTest, APictureAComponentProtectsIsShownRedAndRefusesEveryChange) {
  Component component;
  component.lists[7] = {{5, kModuleLevelUnreadable, 0}, {2, kModuleLevelReadOnly, 0}, {9, kModuleLevelHidden, 0}};
  ASSERT_TRUE(AddPseudoResource(DescriptionBlock(component), kTypeModuleDescription, 20));
  SetStructurePseudoResFile(gPseudoResManager->FileOfRef(structure.File()));
  ASSERT_EQ(OpenDatabaseModules(false, false), kModulesLoaded);
  RunWithEvents([&] { OpenLibraryPage([](LibraryPage& page) {
    VResLib& store = page.Store();
    const int16_t guarded = store.IndexOfNumber(5), readOnly = store.IndexOfNumber(2), hidden = store.IndexOfNumber(9);
    EXPECT_TRUE(store.IsProtected(guarded));
    EXPECT_FALSE(store.IsProtected(readOnly));
    EXPECT_TRUE(store.IsBusy(guarded));
    EXPECT_FALSE(store.Lock(guarded));
    EXPECT_EQ(store.GetPicture(hidden), nullptr) << "a hidden picture is not given";
    EXPECT_NE(store.GetPicture(guarded), nullptr) << "a protected one is seen";
    XPictLibChooser1* chooser = page.GetChooser();
    ASSERT_NE(chooser, nullptr);
    for (int32_t n = 1; n <= page.ChooserItems().GetCount(); ++n) {
      const XPictLibChooserItem1* item = page.ChooserItems().GetNth(n);
      EXPECT_EQ(item->protectedMark, item->number == 2 ? 0 : 1) << "levels 2 and 3 are protected, " << item->number;
      if (item->number != 5) continue;
      chooser->SetDisplayMode(1);
      VOffscreenPainter row(chooser->GetCellWidth(), XPictLibChooser1::kRowHeight, 32);
      chooser->DrawItem(row, n, false, true);
      bool red = false;
      for (int32_t y = 0; y < XPictLibChooser1::kRowHeight && !red; ++y)
        for (int32_t x = 0; x < chooser->GetCellWidth() && !red; ++x) {
          const COLORREF c = row.GetPixel(x, y);
          red = GetRValue(c) >= 200 && GetGValue(c) < 100 && GetBValue(c) < 100;
        }
      EXPECT_TRUE(red) << "its row's text is red";
    }
    page.Select(5);
    ASSERT_NE(page.GetData(), nullptr);
    EXPECT_TRUE(page.GetData()->IsReadOnly()) << "shown read-only";
    EXPECT_EQ(page.GetView()->RequestEdit(), 0) << "the editor is refused";
    page.ShowProperties();
    EXPECT_TRUE(page.shownReadOnly) << "the properties read-only";
    page.agree = true;
    page.asked.clear();
    page.DeletePicture();
    EXPECT_TRUE(page.asked.empty()) << "no question: nothing can be deleted";
    EXPECT_NE(store.IndexOfNumber(5), -1);
    page.shownReadOnly = false;
    page.Select(2);
    ASSERT_NE(page.GetData(), nullptr);
    EXPECT_FALSE(page.GetData()->IsReadOnly()) << "read-only for components is editable here";
  }); });
  CloseDatabaseModules();
  SetStructurePseudoResFile(nullptr);
}

// Ctrl+Alt and a letter, as the panel's host hands a key to it; Mac key codes of the letters.
void PressKey(VPlugIn* panel, char letter) {
  static constexpr struct {
    char letter;
    uint8_t code;
  } kCodes[] = {{'H', 4}, {'L', 37}, {'K', 40}, {'J', 38}, {'C', 8}, {'A', 0}, {'I', 34},
                {'X', 7}, {'R', 15}, {'S', 1},  {'G', 5},  {'T', 17}, {'O', 31}};
  uint8_t code = 0;
  for (const auto& c : kCodes)
    if (c.letter == letter) code = c.code;
  TbEventRecord event{};
  event.what = kAreaKeyDownEvent;
  event.message = uint32_t(uint8_t(letter - 'A' + 'a')) | (uint32_t(code) << 8);
  event.modifiers = kTbCmdKey | kTbOptionKey;
  AreaCallData data;
  data.event = &event;
  panel->HandleAreaEvent(data);
}

// The commands no button of the page sends come by the panels' keys, each enabled only where the
// picture allows it: the moves between cells, the cell settings, resizing, inserting cells, revert,
// and the chooser's display and sort again.
TEST_F(PicturePageTest, ThePanelsKeysSendTheCellMovesResizeSettingsRevertAndDisplayCommands) {
  RunPage([](ScriptedPage& page) {
    VIconEditorArea* area = page.GetArea();
    ASSERT_NE(area, nullptr);
    page.Select(9);  // made by the editor: no question before editing
    ASSERT_NE(area->GetCommand(916), nullptr);
    EXPECT_FALSE(area->GetCommand(916)->IsEnabled()) << "no grid: no moves";
    EXPECT_FALSE(area->GetCommand(2003)->IsEnabled()) << "the cell settings only in the cell view";
    EXPECT_TRUE(area->GetCommand(2002)->IsEnabled());
    page.SetCellView(true);
    page.answerColumns = 2;
    page.answerRows = 2;
    page.EditCellSettings();
    int16_t column = -1, row = -1;
    page.GetData()->GetCurrentCell(&column, &row);
    ASSERT_EQ(std::make_pair(column, row), std::make_pair(int16_t(0), int16_t(0)));
    struct Move {
      char key;
      int16_t column, row;
    } moves[] = {{'L', 1, 0}, {'L', 1, 0}, {'J', 1, 1}, {'J', 1, 1}, {'H', 0, 1}, {'K', 0, 0}, {'K', 0, 0}};
    for (const Move& m : moves) {
      PressKey(area, m.key);
      page.GetData()->GetCurrentCell(&column, &row);
      EXPECT_EQ(std::make_pair(column, row), std::make_pair(m.column, m.row)) << "after " << m.key;
    }
    // The animation runs through the cells; while it runs the cells are not moved through by hand.
    PressKey(area, 'A');
    EXPECT_TRUE(page.GetView()->IsAnimating());
    EXPECT_FALSE(area->GetCommand(916)->IsEnabled());
    EXPECT_TRUE(area->GetCommand(921)->IsEnabled()) << "it can be stopped";
    PressKey(area, 'A');
    EXPECT_FALSE(page.GetView()->IsAnimating());
    page.GetData()->GoToCell(0, 0, false);
    page.UpdateEditorCommands();
    page.askedColumns = 0;
    PressKey(area, 'G');
    EXPECT_EQ(page.askedColumns, 2) << "the cell settings asked over the grid";
    page.askedWidth = 0;
    PressKey(area, 'S');
    EXPECT_TRUE(page.askedCells) << "the resize of every cell in the cell view";
    EXPECT_EQ(page.askedWidth, 15) << "a cell of the 30 x 30 picture";
    page.askedRows = 0;
    page.answerChange = ScriptedPage::CellChange{};
    page.answerChange.count = 0;
    PressKey(area, 'I');
    EXPECT_EQ(page.askedRows, 2) << "the insertion asked from the current cell";

    // Revert: the edits of an edited picture go, the picture shows as stored and its lock goes back.
    page.Select(5);
    page.Select(9);
    ASSERT_EQ(page.GetView()->RequestEdit(), 1);
    ASSERT_TRUE(page.GetData()->Resize(12, 12, 1));
    PressKey(area, 'R');
    ASSERT_NE(page.GetData(), nullptr);
    EXPECT_EQ(page.GetData()->GetFullWidth(), 30);
    EXPECT_EQ(StoredSize(9), std::make_pair(30, 30)) << "nothing stored";
    EXPECT_FALSE(page.Store().IsLocked(page.Store().IndexOfNumber(9)));
    EXPECT_FALSE(area->GetCommand(1005)->IsEnabled()) << "nothing left to revert";
    page.LoseFocus("r_edit");
    EXPECT_EQ(StoredSize(9), std::make_pair(30, 30)) << "the reverted edits are not stored later";

    // The chooser's keys: the other display, and sorting again keeps the picture selected.
    XPictLibChooser1* chooser = page.GetChooser();
    ASSERT_NE(chooser, nullptr);
    VIconPictChooserPlugIn1* panel = nullptr;
    for (VFrame* f = chooser; f && !panel; f = f->GetParent()) panel = dynamic_cast<VIconPictChooserPlugIn1*>(f);
    ASSERT_NE(panel, nullptr);
    const int16_t before = page.Prefs().displayMode;
    PressKey(panel, 'T');
    EXPECT_EQ(page.Prefs().displayMode, 1 - before);
    EXPECT_EQ(chooser->GetDisplayMode(), 1 - before);
    PressKey(panel, 'T');
    EXPECT_EQ(chooser->GetDisplayMode(), before);
    PressKey(panel, 'O');
    EXPECT_EQ(page.SelectedNumber(), 9);
  });
}

}  // namespace

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

// A picture file: a 512-byte head, then the picture with its header big-endian.
std::string PictureFileBytes(int32_t width, int32_t height) {
  TbHandle picture = StoredPicture(width, height);
  std::string bytes(*picture, size_t(TbGetHandleSize(picture)));
  TbDisposeHandle(picture);
  for (size_t at = 0; at < 10; at += 2) std::swap(bytes[at], bytes[at + 1]);
  return std::string(512, '\0') + bytes;
}

TEST_F(PicturePageTest, AnImportedPictureFileIsDrawnAtTheChosenSizeAndAnImageKeptAsRead) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("q9-import-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string pict = (folder / "Sunset.pct").string(), png = (folder / "Badge.png").string(),
                    text = (folder / "Notes.pct").string();
  WriteFile(pict, PictureFileBytes(64, 48));
  TbHandle drawn = StoredPicture(20, 12);
  TbHandle pngBytes = PictureToFileBytes(drawn, TbFourCC("PNGf"));
  TbDisposeHandle(drawn);
  ASSERT_NE(pngBytes, nullptr);
  WriteFile(png, std::string(*pngBytes, size_t(TbGetHandleSize(pngBytes))));
  TbDisposeHandle(pngBytes);
  WriteFile(text, std::string(600, 'x'));
  RunWithEvents([&] { OpenLibraryPage([&](LibraryPage& page) {
    page.importPath = pict;
    page.answer = NewPictureInfo{"Sunset", 30, 100, 100, false, 1, 1};
    page.Press("bat_bOpen");
    EXPECT_TRUE(page.shownNew);
    EXPECT_EQ(page.shown.name, "Sunset") << "the file's name without its extension";
    EXPECT_EQ(std::make_pair(page.shown.width, page.shown.height), std::make_pair(int16_t(64), int16_t(48)));
    EXPECT_EQ(page.SelectedNumber(), 30);
    EXPECT_EQ(StoredSize(30), std::make_pair(100, 100)) << "drawn into the size chosen";
    EXPECT_EQ(ReadPictureCellInfo(GetPseudoResource(kPictureCellInfoType, 30, true)).editMark, 0);

    page.importPath = png;
    page.answer = NewPictureInfo{"Badge", 31, 100, 100, false, 1, 1};
    page.Press("bat_bOpen");
    EXPECT_EQ(std::make_pair(page.shown.width, page.shown.height), std::make_pair(int16_t(20), int16_t(12)));
    EXPECT_EQ(StoredSize(31), std::make_pair(20, 12)) << "an image kept as it was read";
    EXPECT_EQ(ReadPictureCellInfo(GetPseudoResource(kPictureCellInfoType, 31, true)).editMark, 1);

    const int16_t count = page.Store().Count();
    for (const std::string& refused : {text, std::string()}) {
      page.importPath = refused;
      page.Press("bat_bOpen");
      EXPECT_EQ(page.Store().Count(), count) << refused << ": no picture in it, or cancelled";
    }
    page.importPath = pict;
    page.accept = false;
    page.Press("bat_bOpen");
    EXPECT_EQ(page.Store().Count(), count) << "the dialog cancelled";
  }); });
  std::filesystem::remove_all(folder);
}

// The design menus' Revert (File, item 8) is enabled while a picture is edited, and chosen while the
// page runs modally it discards the edits and is disabled again.
TEST_F(PicturePageTest, TheDesignMenusRevertFollowsTheEditsAndDiscardsThem) {
  TbMenuHandle file = TbNewMenu(1400, reinterpret_cast<const unsigned char*>("\x04" "File"));
  for (int item = 1; item <= 8; ++item) TbAppendMenuItem(file, reinterpret_cast<const unsigned char*>("\x04" "Item"));
  TbInsertMenu(file, 0);
  TbDrawMenuBar();
  TbDisableMenuItem(file, 8);
  static bool enabledWhileEdited = false;
  enabledWhileEdited = false;
  RunPage([](ScriptedPage& page) {
    page.Select(9);
    ASSERT_EQ(page.GetView()->RequestEdit(), 1);
    ASSERT_TRUE(page.GetData()->Resize(12, 12, 1));
    page.UpdateEditorCommands();
    enabledWhileEdited = TbIsMenuItemEnabled(TbGetMenuHandle(1400), 8);
    // The page, running modally, keeps the design menus and takes their Revert.
    page.MenuCommand(1400, 8);
    EXPECT_EQ(page.GetData()->GetFullWidth(), 30) << "the picture as stored";
    EXPECT_FALSE(TbIsMenuItemEnabled(TbGetMenuHandle(1400), 8)) << "nothing left to revert";
  });
  EXPECT_TRUE(enabledWhileEdited);
  EXPECT_EQ(StoredSize(9), std::make_pair(30, 30)) << "the edits were discarded, not stored at the closing";
  TbDeleteMenu(1400);
  TbDisposeMenu(file);
}

}  // namespace

namespace {

TEST_F(PicturePageTest, AFormsLibraryPictureOpensTheToolkitOnItsPicture) {
  InstallToolkitHooks();
  int16_t selected = -1;
  const int16_t process = Spawn([](LanguageTask*) { Installed<LibraryPictureServices>().showPicture(2); });
  ASSERT_GT(process, 0);
  ASSERT_TRUE(Pass([] {
    const ToolKitPictLibWindow* page = TheDesignToolkitState().currentPicturePage;
    return page && page->SelectedNumber() >= 0;
  })) << "the picture page opened";
  selected = TheDesignToolkitState().currentPicturePage->SelectedNumber();
  DisplayInjectKeyDown(kEscape, kEscapeCode);
  for (int i = 0; i < 100000 && ProcessIsAlive(process); ++i) RunSchedulerPass(true);
  ASSERT_FALSE(ProcessIsAlive(process)) << "the page closed";
  EXPECT_EQ(selected, 2) << "on the picture asked for, not on the first (apple, 5)";
  EXPECT_EQ(TheDesignToolkitState().pictureToShow, -1) << "asked once";
}

}  // namespace
