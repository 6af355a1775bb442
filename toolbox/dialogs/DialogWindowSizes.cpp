/*
 * Sets the marks that fix a dialog's width or height, answers its size limits from the form
 * geometry service, and sizes the open window before refreshing the dialog.
 */
#include "toolbox/dialogs/DialogWindowSizes.h"

#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/DialogModalLoop.h"

namespace {
constexpr int16_t kNoLimit = 32000;
}

void SetDialogResizable(DialogContext* context, bool horizontal, bool resizable) {
  DialogFormFields* fields = DialogFields(context);
  // The marks run the other way round from the argument: resizable stores 0, fixed stores 1.
  if (!fields) return;
  (horizontal ? fields->fixedWidthMark : fields->fixedHeightMark) = resizable ? 0 : 1;
}

void GetDialogSizeLimits(DialogContext* context, int16_t limits[4]) {
  limits[0] = limits[1] = limits[2] = limits[3] = 0;
  if (!context) return;
  DialogFormGeometry geometry;
  if (context->form) Installed<DialogFormServices>().geometry(context->form, &geometry);
  if (!geometry.hasSizeLimits) {
    limits[1] = limits[3] = kNoLimit;
    return;
  }
  limits[0] = geometry.minWidth;
  limits[1] = geometry.maxWidth;
  limits[2] = geometry.minHeight;
  limits[3] = geometry.maxHeight;
}

void ResizeDialogWindow(DialogContext* context, int16_t width, int16_t height) {
  DialogFormFields* fields = DialogFields(context);
  if (!fields || !TbIsWindow(fields->window)) return;
  const TbRect& port = fields->window->port.portRect;
  // A negative side takes the window's present one: (-1, 300) on a window 400 wide gives 400 by
  // 300.
  if (width < 0) width = int16_t(port.right - port.left);
  if (height < 0) height = int16_t(port.bottom - port.top);
  TbSizeWindow(fields->window, width, height, true);
  // A closing dialog is sized without a refresh.
  if (!fields->closing) RefreshDialog(context, 0);
}
