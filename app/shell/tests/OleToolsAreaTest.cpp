// The built-in object-container plug-in in a form window on the headless screen: the area of the
// form is started as the built-in's area, bound by its object name to the BLOB field of the form's
// table; a file dropped on it lands in the field, a form opened again on the record shows it, and
// a drop of text beside the area is not the area's. The engine's side is a record of one table kept
// by the test's call-back entry, which the plug-in is given at its start as the programs give theirs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/shell/PluginLoading.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject_Plugin.h"
#include "forms/runtime/VFormWindow.h"
#include "forms/runtime/tests/FormTestEntry.h"
#include "language/callback/PluginCalls.h"
#include "language/callback/PluginWindows.h"
#include "language/core/TableDescriptors.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbDisplayGeometry.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "services/oletools/OleTools.h"
#include "services/oletools/OleToolsState.h"
#include "services/oletools/OleToolsValue.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/EngineBlock.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

constexpr int16_t kTable = 2, kDocumentField = 3;
// The one record's fields by number, in place of a database. It is global because RecordEngine is
// a plain function with no fixture to reach, so it outlives forms and tests until SetUp clears it.
// Looking up an absent number creates an empty value, which here means a field with no document.
std::map<int16_t, std::vector<uint8_t>> gFields;

// Writes a length-prefixed string: the count in byte 0, the characters after it, no closing zero.
// "Files" becomes 5 followed by its five letters. The count is a single byte, so a text over 255
// characters would get a wrong length.
void SetText(unsigned char* p, const std::string& s) {
  p[0] = uint8_t(s.size());
  std::memcpy(p + 1, s.data(), s.size());
}

// Answers the engine calls from gFields, with results written back into the same block. The
// answers must agree with each other: the table name "Files" and the brackets "[" and "]" make up
// the prefix of "[Files]Document", the one name that kSelParseFieldName resolves. Changing one of
// them alone would leave the area without its field.
void RecordEngine(int16_t selector, EngineBlock* b) {
  switch (selector) {
    case kSelGetTableProperties: SetText(b->text, "Files"); return;
    case kSelGetSystemString: SetText(b->text, b->first == 2 ? "[" : "]"); return;
    case kSelParseFieldName: {
      const bool document = std::string(reinterpret_cast<char*>(b->text + 1), b->text[0]) == "[Files]Document";
      // Any other name answers table 0 and field 0, and no error is set.
      b->table = document ? kTable : 0;
      b->field = document ? kDocumentField : 0;
      return;
    }
    case kSelGetFieldProperties: b->first = b->field == kDocumentField ? kFieldBlob : kFieldAlpha; return;
    case kSelGetFieldValue: {
      const std::vector<uint8_t>& v = gFields[b->field];
      // Each read makes a new handle and keeps no hold on it, so what the caller does with it
      // cannot alter gFields.
      TbHandle h = TbNewHandle(int32_t(v.size()));
      // An empty vector may have a null data pointer, so the copy is skipped and the handle stays
      // at size 0.
      if (!v.empty()) std::memcpy(*h, v.data(), v.size());
      b->valueHandle = reinterpret_cast<intptr_t>(h);
      return;
    }
    case kSelSetFieldValue: {
      auto h = reinterpret_cast<TbHandle>(b->valueHandle);
      // The length comes from the handle, so zero bytes inside a document are kept. The handle is
      // disposed of here after the copy: a write hands it over, and the caller must not use it
      // afterwards.
      gFields[b->field].assign(*h, *h + TbGetHandleSize(h));
      TbDisposeHandle(h);
      return;
    }
    default: b->error = kEngineNotAvailable; return;
  }
}

class OleToolsAreaTest : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    gFields.clear();
    ASSERT_TRUE(RegisterBuiltInPlugins());
    int32_t result = 0;
    // Selector -1 passes the call-back entry and is paired with -2 in TearDown. It comes before
    // any Open, since the area reads its field through that entry.
    OleToolsEntry(-1, reinterpret_cast<void*>(&RecordEngine), nullptr, &result);
    // The process number in the name keeps test processes running at the same time out of each
    // other's folder.
    folder = std::filesystem::temp_directory_path() / ("ole-area-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    // The form goes first, while the plug-in and its call-back are still there for the area. Tests
    // may end with the form open, or stop at a failed ASSERT, and rely on this call.
    Close();
    int32_t result = 0;
    OleToolsEntry(-2, nullptr, nullptr, &result);
    UnloadPlugins();
    ResetPluginWindows();
    std::filesystem::remove_all(folder);
    WindowScreen::TearDown();
  }
  // The form editor's object area: the built-in's area named after the field it keeps its document in.
  void Open() {
    auto form = EmptyForm(1, 300, 200);
    form->pages[1].push_back(ActiveRecord(kActivePluginArea, ObjectRect{20, 20, 120, 220}, "vOLEObj", "Document", "_OLE Tools"));
    form->LinkChains();
    context = std::make_unique<EntryTestContext>();
    context->SetForm(std::move(form), kTable);
    window = new VFormWindow(&task, context.get(), 50, 50, "Files");
    context->OpenForm();
    // Null when the object is missing or is not a plug-in area, which is why each test asserts on
    // it before going on.
    area = dynamic_cast<VFormObject_Plugin*>(context->FindFormObjectByName("Document"));
    window->GetView()->GetScreenPosition(&sx, &sy);
  }
  // Does nothing without a window, so a test's own Close and the one in TearDown can both run. The
  // window is deleted here by hand; the context it was built on stays until the next Open or the
  // fixture's end.
  void Close() {
    if (!window) return;
    context->CloseForm();
    delete window;
    window = nullptr;
    area = nullptr;
  }
  // Takes a point relative to the window's view, vertical first, and adds the view's screen
  // position read in Open. With the area at 20, 20, 120, 220, the point 60, 100 is inside and 150,
  // 250 is outside.
  void Drop(int16_t v, int16_t h, uint8_t kind, const std::string& text) {
    DisplayInjectDrop(DisplayPoint{int16_t(sy + v), int16_t(sx + h)}, kind, text.c_str());
    Deliver();
  }
  // An unreadable value fails the test without stopping it, and the caller's checks then run on
  // whatever the parse left in the document.
  OleDocument Stored() {
    OleDocument d;
    const std::vector<uint8_t>& v = gFields[kDocumentField];
    EXPECT_TRUE(ParseOleValue(v.data(), v.size(), &d));
    return d;
  }

  std::filesystem::path folder;
  std::unique_ptr<EntryTestContext> context;
  VFormWindow* window = nullptr;
  VFormObject_Plugin* area = nullptr;
  int32_t sx = 0, sy = 0;
};

TEST_F(OleToolsAreaTest, AFileDroppedOnTheAreaIsKeptInTheFieldAndShownAgainWhenTheFormOpensAgain) {
  Open();
  ASSERT_NE(area, nullptr);
  ASSERT_TRUE(area->IsActive()) << "the form's area is the built-in's";
  EXPECT_TRUE(area->TakesClicks());
  const std::string path = (folder / "minutes.odt").string();
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the drop reads it.
  std::ofstream(path, std::ios::binary) << std::string("PK\x03\x04 minutes", 12);
  Drop(150, 250, kDisplayDropText, "beside the area");
  EXPECT_TRUE(gFields[kDocumentField].empty()) << "a drop beside the area is not the area's";
  Drop(60, 100, kDisplayDropFile, path);
  const OleDocument stored = Stored();
  EXPECT_EQ(stored.name, "minutes.odt");
  EXPECT_EQ(std::string(stored.bytes.begin(), stored.bytes.end()), std::string("PK\x03\x04 minutes", 12));
  window->GetView()->Invalidate(kRedrawNow);
  Deliver();
  Close();

  Open();
  ASSERT_NE(area, nullptr);
  // The reference points into the plug-in's own state and is used only until the Close below.
  const OleArea& again = CurrentOleToolsState().areas.at(area->AreaData());
  EXPECT_TRUE(again.hasDocument) << "the record's document is shown by the form opened again";
  EXPECT_EQ(again.document.name, "minutes.odt");
  Close();
  std::vector<uint8_t>& value = gFields[kDocumentField];
  value[value.size() - 9] = 'X';  // a damaged tag: the next form shows nothing, the field is kept
  // A copy, because value is a reference to the field itself and comparing through it could not
  // reveal a rewrite.
  const std::vector<uint8_t> damaged = value;
  Open();
  EXPECT_FALSE(CurrentOleToolsState().areas.at(area->AreaData()).hasDocument);
  window->GetView()->Invalidate(kRedrawNow);
  Deliver();
  EXPECT_EQ(gFields[kDocumentField], damaged) << "showing a value it cannot read does not change it";
}

// A picture dropped on the area is shown as its preview in the icon's place.
TEST_F(OleToolsAreaTest, APictureDocumentIsShownAsItsPreview) {
  Open();
  ASSERT_NE(area, nullptr);
  std::string bitmap = "BM";
  // Appends a number low byte first, as the bitmap format wants: word(54, 4) gives 54, 0, 0, 0.
  auto word = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) bitmap.push_back(char(v >> (8 * i)));
  };
  // The file header takes 14 bytes with "BM" and the info header 40, so the pixels start at 54. A
  // row of 3 pixels at 3 bytes is 9, padded to 12; two rows make the 24 bytes of pixel data.
  word(54 + 24, 4), word(0, 4), word(54, 4);
  word(40, 4), word(3, 4), word(2, 4), word(1, 2), word(24, 2), word(0, 4), word(24, 4);
  word(2835, 4), word(2835, 4), word(0, 4), word(0, 4);
  bitmap.append(24, '\x40');
  const std::string path = (folder / "grey.bmp").string();
  std::ofstream(path, std::ios::binary) << bitmap;
  Drop(60, 100, kDisplayDropFile, path);
  ASSERT_EQ(Stored().name, "grey.bmp");
  window->GetView()->Invalidate(kRedrawNow);
  Deliver();
  const ObjectRect place = area->GetWindowRect();
  const COLORREF inside = GetPixel(TbGetPortHDCOf(&window->GetMacWindow()->port), place.left + 15, place.top + 15);
  EXPECT_EQ(inside, RGB(0x40, 0x40, 0x40)) << "the preview's pixels";
  // At 3 by 2 the picture is a third less high than wide, so 15 down falls in the grey and 35 down
  // falls under it.
  const COLORREF below = GetPixel(TbGetPortHDCOf(&window->GetMacWindow()->port), place.left + 15, place.top + 10 + 25);
  EXPECT_EQ(below, RGB(255, 255, 255)) << "a wide picture keeps its proportions";
}

// A PDF document is shown as its first page: a page painted black all over.
TEST_F(OleToolsAreaTest, APdfDocumentIsShownAsItsFirstPage) {
  Open();
  ASSERT_NE(area, nullptr);
  const std::string content = "0 0 0 rg 0 0 612 792 re f";
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  // Notes where the object starts, then numbers it by how many have been noted, so the first call
  // writes object 1. The references "2 0 R", "3 0 R" and "4 0 R" depend on the order of the calls
  // below.
  auto object = [&](const std::string& body) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
  };
  object("<< /Type /Catalog /Pages 2 0 R >>");
  object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>");
  object("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
  const size_t xref = pdf.size();
  // Five entries: the free entry 0 and the four objects. Size in the trailer must match.
  pdf += "xref\n0 5\n0000000000 65535 f \n";
  for (size_t at : offsets) {
    char line[24];
    // A cross-reference entry is exactly 20 bytes, including the space before the line end; the
    // buffer holds that and the closing zero.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", at);
    pdf += line;
  }
  pdf += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  const std::string path = (folder / "page.pdf").string();
  std::ofstream(path, std::ios::binary) << pdf;
  Drop(60, 100, kDisplayDropFile, path);
  ASSERT_EQ(Stored().name, "page.pdf");
  window->GetView()->Invalidate(kRedrawNow);
  Deliver();
  const ObjectRect place = area->GetWindowRect();
  HDC dc = TbGetPortHDCOf(&window->GetMacWindow()->port);
  EXPECT_EQ(GetPixel(dc, place.left + 15, place.top + 20), RGB(0, 0, 0)) << "the page's black";
  // 612 by 792 is about 0.77 as wide as high, so 15 across is on the page and 40 across is to its
  // right.
  EXPECT_EQ(GetPixel(dc, place.left + 10 + 30, place.top + 20), RGB(255, 255, 255)) << "a tall page is narrower than the icon";
}

}  // namespace
