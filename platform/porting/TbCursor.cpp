/*
 * Sends cursor changes through the trap table and passes cursors to the display. TbSetCursor calls
 * the procedure installed under kTrapSetCursor, while TbOwnSetCursor goes straight to the display
 * without consulting the table.
 */
#include "platform/porting/TbCursor.h"

#include <cstddef>

#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbTraps.h"

// The screen shows a cursor from its classic form, which is this record's layout.
static_assert(sizeof(TbCursor) == sizeof(DisplayCursorImage) &&
              offsetof(TbCursor, mask) == offsetof(DisplayCursorImage, mask) &&
              offsetof(TbCursor, hotSpot) == offsetof(DisplayCursorImage, hotSpot));

namespace {

constexpr TbCursor kArrow = {
    {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00, 0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300,
     0x0300, 0x0000},
    {0xC000, 0xE000, 0xF000, 0xF800, 0xFC00, 0xFE00, 0xFF00, 0xFF80, 0xFFC0, 0xFFE0, 0xFE00, 0xEF00, 0xCF00, 0x8780,
     0x0780, 0x0380},
    {1, 1}};

}  // namespace

void TbSetCursor(const TbCursor* cursor) { TbTrapAs<TbSetCursorProc>(kTrapSetCursor)(cursor); }

const TbCursor* TbArrowCursor() { return &kArrow; }

void TbInitCursor() { TbSetCursor(&kArrow); }

void TbOwnSetCursor(const TbCursor* cursor) { DisplaySetCursor(cursor); }

// The cast back holds because the assertions above tie the display's record to the size and field
// offsets of TbCursor.
const TbCursor* TbGetCurrentCursor() { return static_cast<const TbCursor*>(DisplayGetCursor()); }
