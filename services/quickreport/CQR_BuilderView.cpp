#include "services/quickreport/CQR_BuilderView.h"

#include "services/quickreport/CQR_BuilderPlugin.h"

CQR_Document& CQR_BuilderView::Report() const { return fArea->Report(); }

int32_t CQR_BuilderView::GetDropIndex() {
  const int32_t pending = fPendingDrop;
  fPendingDrop = 0;
  return pending != 0 ? pending : fDropTarget;
}
