// VCursor: the program's one cursor object. It keeps the cursor shown by id and sets the shape
// through the porting layer: 0 the arrow, 1 to 4 the layer's own cursors (4 the watch), -2 the
// watch (kept as 4), -1 the shape as it is; any other id is a 'CURS' resource of the current files,
// the arrow when there is none.
#pragma once

#include <cstdint>

#include "platform/porting/TbCursor.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"

class VCursor : public VObject {
 public:
  VCursor();  // shows the watch while the program starts
  ~VCursor() override;
  VCursor(const VCursor&) = delete;
  VCursor& operator=(const VCursor&) = delete;

  void Apply();
  // The same id twice does nothing, so frames may set it on every mouse movement.
  void SetCursorId(int32_t id);
  int32_t GetCursorId() const { return fCursorId; }

 private:
  void ReleaseHandle();

  int32_t fCursorId = -2;
  TbHandle fHandle = nullptr;  // the 'CURS' resource held for the id
  TbCursor fShape{};           // its image in host order, which the screen shows
};

extern VCursor*& gVCursor;  // a member of the views' record

// A 'CURS' resource's image in host order; false, the shape untouched, for a resource too short.
bool ReadCursorResource(TbHandle resource, TbCursor* shape);  // made at toolbox start-up; null before and after
