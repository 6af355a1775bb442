#include "VWmfData.h"

#include "GraphicsCodes.h"

int32_t VWmfData::GetImageKind() const { return kImageKindWmf; }
