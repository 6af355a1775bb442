// ToolboxBridge: the selectors are sent negated, as the dialog class sends its own; the dispatcher
// takes a selector and its negative alike.
#include "toolbox/dialogs/ToolboxBridge.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/graphics/PictureConversions.h"
#include "toolbox/graphics/VEmfData.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/graphics/VPictureRecorder.h"
#include "toolbox/values/EngineBlock.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VString.h"

namespace {

// Caps the block that TextToEngineHandle asks for: a text of 20,000 characters gets 32,000 bytes
// of room, not 40,001.
constexpr int32_t kMostEngineText = 32000;
constexpr uint8_t kMostCommandName = 80;

enum : int16_t {
  kBridgeFindCommand = 506,
  kBridgeCommandName = 507,
  kBridgeRedrawVariableObjects = 511,
  kBridgeRedrawFieldObjects = 512,
  kBridgeToolbarState = 178,
  kBridgeShowToolbar = 179,
};
enum : intptr_t { kToolbarHide = 0, kToolbarShow = 1, kToolbarToggle = 2 };

// The engine's answers in the block may be read only when this returns true: a call-back was
// installed and it left the error at zero. With no call-back the block stays as the caller filled
// it.
bool Call(int16_t selector, EngineBlock& block) {
  EngineCallBackProc entry = VEngine::GetCallBack();
  if (!entry) return false;
  // Negating an int16_t yields an int, hence the cast back: 506 goes out as -506.
  entry(int16_t(-selector), &block);
  return block.error == 0;
}

// Writes a length byte and then the characters, with no ending zero. A null text goes as length 0,
// and a longer one is cut to the given maximum.
void PutText(EngineBlock& block, const unsigned char* text, uint8_t most) {
  const uint8_t n = std::min<uint8_t>(text ? text[0] : 0, most);
  block.text[0] = n;
  if (n) std::memcpy(block.text + 1, text + 1, n);
}

void ShowToolbarAs(intptr_t kind) {
  EngineBlock block;
  block.first = kind;
  Call(kBridgeShowToolbar, block);
}

}  // namespace

TbHandle PictureToEngineHandle(const VPicture& picture, int32_t* size, bool withRoom) {
  *size = 0;
  VImageData* data = picture.GetPicture();
  if (!data || !data->HasData()) return nullptr;
  // Picture data of another kind is converted with a copy asked for, so the picture keeps what it
  // holds; the size reported is that of the whole made handle.
  if (data->GetImageKind() != kImageKindPict) {
    TbHandle made = PictureDataToEngineHandle(*data, true, false);
    *size = made ? TbGetHandleSize(made) : 0;
    return made;
  }
  auto source = static_cast<TbHandle>(data->GetData());
  const int32_t bytes = source ? TbGetHandleSize(source) : 0;
  if (bytes <= 0) return nullptr;
  TbHandle copy = TbNewHandle(bytes + (withRoom ? kPictureTailBytes : 0));
  if (!copy) return nullptr;
  // Both handles are dereferenced only here, after the allocation, so a block that moved during it
  // is still found.
  std::memcpy(*copy, *source, size_t(bytes));
  if (withRoom) std::memset(*copy + bytes, 0, kPictureTailBytes);
  *size = bytes;
  return copy;
}

TbHandle PictureDataToEngineHandle(VImageData& data, bool copy, bool) {
  if (!data.HasData()) return nullptr;
  if (data.GetImageKind() == kImageKindEmf) return PictFromEmf(static_cast<const VEmfData&>(data));
  if (data.GetImageKind() != kImageKindPict) return nullptr;
  // Without a copy the data gives its block up and the caller owns it. With one, the handle still
  // belongs to the data until TbHandToHand puts a duplicate in its place, so a failed duplication
  // must answer null and not this handle.
  auto handle = static_cast<TbHandle>(copy ? data.GetData() : data.DetachData());
  if (handle && copy && TbHandToHand(&handle) != 0) return nullptr;
  return handle;
}

TbHandle DrawingToEngineHandle(VPictureRecorder& painter) {
  std::unique_ptr<VEmfData> drawing(painter.EndRecordingAsData());
  return drawing ? PictureDataToEngineHandle(*drawing, false, true) : nullptr;
}

TbHandle TextToEngineHandle(const VString& text, int32_t charSet) {
  // Two bytes for each character and one for the ending zero: 10 characters ask for 21 bytes. The
  // doubling is done in 64 bits so that a huge length cannot overflow before the cap applies.
  const int64_t room = std::min<int64_t>(2 * int64_t(text.GetLength()) + 1, kMostEngineText);
  TbHandle handle = TbNewHandle(int32_t(room));
  if (!handle) return nullptr;
  // One zero byte beyond the room ends the text even when the conversion fills the room
  // completely.
  std::vector<char> bytes(size_t(room) + 1, 0);
  text.ToCString(bytes.data(), int32_t(room), charSet);
  const size_t length = strnlen(bytes.data(), size_t(room));
  std::memcpy(*handle, bytes.data(), length);
  TbSetHandleSize(handle, int32_t(length));
  return handle;
}

int16_t FindCommandByName(const unsigned char* name) {
  EngineBlock block;
  PutText(block, name, kMostCommandName);
  return Call(kBridgeFindCommand, block) ? int16_t(block.first) : int16_t(0);
}

void GetCommandName(unsigned char* name, int16_t number) {
  name[0] = 0;
  EngineBlock block;
  block.sixth = number;
  if (!Call(kBridgeCommandName, block)) return;
  // The length byte comes from the engine, so it is held to what the block's array can carry
  // before it is used as a copy count.
  const uint8_t n = std::min<uint8_t>(block.secondText[0], uint8_t(sizeof block.secondText - 1));
  name[0] = n;
  std::memcpy(name + 1, block.secondText + 1, n);
}

void RedrawFieldObjects(int16_t table, int16_t field) {
  EngineBlock block;
  block.table = table;
  block.field = field;
  Call(kBridgeRedrawFieldObjects, block);
}

void RedrawVariableObjects(const unsigned char* name) {
  EngineBlock block;
  PutText(block, name, 255);
  Call(kBridgeRedrawVariableObjects, block);
}

void GetToolbarState(bool* shown, int16_t* height) {
  EngineBlock block;
  const bool answered = Call(kBridgeToolbarState, block);
  *shown = answered && block.first != 0;
  *height = answered ? int16_t(block.second) : int16_t(0);
}

void HideToolbar() { ShowToolbarAs(kToolbarHide); }
void ShowToolbar() { ShowToolbarAs(kToolbarShow); }
void ToggleToolbar() { ShowToolbarAs(kToolbarToggle); }
