/*
 * Builds the grid at the panel's current size and installs it as the content that the header's
 * forwarding calls reach.
 */
#include "services/backup/xBackupPlugin.h"

#include "toolbox/graphics/VShape.h"

xBackupPlugin::xBackupPlugin(VObject* dialog, const unsigned char* name, AreaCallData* data)
    : VPlugIn(dialog, name, data) {
  const VRect whole(0, 0, GetWidth(), GetHeight());
  fGrid = new xBackupPlugInCellView(this, &whole);
  SetContent(fGrid);
}
