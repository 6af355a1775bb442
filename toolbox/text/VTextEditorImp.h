// VTextEditorImp: the view toolbox's styled-text editor: a scroller over the view that shows the
// text, one interface for text, selection, character styles, justification and undo, and the loader
// of stored styled text ('styl' with 'TEXT', and the "HE" forms) that every editor shares.
// Positions count from 0; 0x7FFFFFFF is the end of the text. Colours are Windows colour values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/views/VViewScroller.h"

class VString;

// Typed data an editor loads from: the clipboard, a drag's data or stored resources.
class VTypedDataSource {
 public:
  virtual ~VTypedDataSource() = default;
  // False when there is no data of that type and index.
  virtual bool GetData(uint32_t type, int32_t index, std::vector<uint8_t>& data) const = 0;
};

// One character style of a style scrap (20 bytes stored, big-endian).
struct VTextStyleRun {
  int32_t first = 0;
  int16_t lineHeight = 0;
  int16_t ascent = 0;
  int16_t font = 0;
  uint8_t face = 0;
  int16_t size = 0;
  uint16_t red = 0, green = 0, blue = 0;
};

// A style scrap: a 16-bit run count, then one 20-byte entry a run. Parsing is bounded by the data:
// a count larger than what follows is refused.
std::vector<uint8_t> WriteStyleScrap(const std::vector<VTextStyleRun>& runs);
bool ReadStyleScrap(const uint8_t* data, size_t size, std::vector<VTextStyleRun>& runs);

constexpr int32_t kTextEnd = 0x7FFFFFFF;
enum : uint8_t { kFaceBold = 1, kFaceItalic = 2, kFaceUnderline = 4, kFaceOutline = 8, kFaceShadow = 16,
                 kFaceCondensed = 32, kFaceExtended = 64 };
// The style commands an editor keeps up to date for its view.
enum : int32_t { kCommandFontName = 541, kCommandSize = 542, kCommandColor = 544, kCommandBold = 545,
                 kCommandItalic = 546, kCommandUnderline = 547 };

class VTextEditorImp : public VViewScroller {
 public:
  VTextEditorImp(VFrame* parent, bool verticalBar, bool horizontalBar);
  ~VTextEditorImp() override;

  virtual bool IsChanged() const { return changed != 0; }
  virtual void SetChanged(bool on);
  virtual uint8_t GetOwnerFlag1() const { return ownerFlag1; }
  virtual void SetOwnerFlag1(uint8_t flag) { ownerFlag1 = flag; }
  virtual uint8_t GetOwnerFlag2() const { return ownerFlag2; }
  virtual void SetOwnerFlag2(uint8_t flag) { ownerFlag2 = flag; }
  // Characters in the Macintosh character set; mode 0 inserts at the selection, 1 replaces the text.
  virtual bool SetTextBytes(const uint8_t* characters, int32_t length, int16_t mode);
  virtual bool LoadStyledText(const VTypedDataSource& source, uint32_t type, int32_t index, int16_t mode);
  virtual bool SetText(const VString& text, int16_t mode);
  // The whole text or the selection, Macintosh character set.
  virtual std::vector<uint8_t> GetTextBlock(bool whole);
  virtual void GetTextInto(VString& text, bool whole);
  virtual std::vector<uint8_t> GetTextBlockAgain(bool whole);
  virtual bool SetTextBytesAgain(const uint8_t* characters, int32_t length, int16_t mode);
  virtual void Delete(bool whole) = 0;
  virtual int32_t GetLength(bool whole) = 0;
  virtual void SetJustification(int16_t kind) = 0;  // 0 left, 1 centre, 2 right, 3 full
  virtual void SetFont(int16_t fontNumber) = 0;
  virtual void SetFontSize(int16_t points) = 0;
  virtual void SetBold(bool on) = 0;
  virtual void SetItalic(bool on) = 0;
  virtual void SetUnderline(bool on) = 0;
  virtual void SetOutline(bool on) = 0;
  virtual void SetShadow(bool on) = 0;
  virtual void SetCondensed(bool on) = 0;
  virtual void SetExtended(bool on) = 0;
  virtual void SetPlain() = 0;
  virtual void SetBackColorRGB(uint8_t red, uint8_t green, uint8_t blue);
  virtual void SetBackColor(uint32_t color) = 0;
  virtual void SetTextColorRGB(uint8_t red, uint8_t green, uint8_t blue);
  virtual void SetTextColor(uint32_t color) = 0;
  virtual void ApplyDefaultFont(int16_t kind);
  virtual void SetFontByName(const VString& name);
  virtual void SetBackColorIndex(int16_t colorNumber);
  virtual void SetTextColorIndex(int16_t colorNumber);
  virtual void UpdateStyleCommands();
  // Each answers whether the value is the same over the whole selection.
  virtual bool GetFontName(VString& name) = 0;
  virtual bool GetFace(uint8_t* face) = 0;
  virtual bool GetFontSize(int16_t* size) = 0;
  virtual bool GetTextColor(uint32_t* color) = 0;
  virtual void SetSelection(int32_t first, int32_t last) = 0;
  virtual void GetSelection(int32_t* first, int32_t* last) = 0;
  virtual void Refresh() = 0;
  virtual void SelectAll() { SetSelection(0, kTextEnd); }
  virtual void CollapseSelection(bool atEnd);
  virtual void PushSelection();
  virtual void PopSelection();
  virtual int32_t Find(int32_t from, const VString& text, bool select) = 0;
  virtual bool ReplaceRange(int32_t first, int32_t count, const std::u16string& text) = 0;
  virtual void EnableUndo() = 0;
  virtual void DisableUndo() = 0;
  virtual bool IsUndoEnabled() = 0;
  virtual void ForgetUndo() = 0;
  virtual void Redo() = 0;
  virtual void Undo() = 0;
  virtual void SetChangeMessage(int32_t code) { changeMessage = code; }
  virtual bool ApplyStyleRuns(const uint8_t* runs, size_t size, int16_t mode);
  virtual std::vector<uint8_t> GetStyleScrap();

 private:
  bool LoadHeForm(const std::vector<uint8_t>& data, int16_t mode);

  std::vector<int32_t> selectionStarts, selectionEnds;
  int32_t changeMessage = 0;
  uint8_t changed = 0;
  uint8_t ownerFlag1 = 1, ownerFlag2 = 1;
};
