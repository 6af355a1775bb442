// HostGdi: the whole drawing layer in one include, for code that draws through device contexts.
#pragma once

#include "HostBitmaps.h"
#include "HostBlit.h"
#include "HostDeviceContext.h"
#include "HostDrawing.h"
#include "HostFontObjects.h"
#include "HostGdiObjects.h"
#include "HostGdiTypes.h"
#include "HostMetafile.h"
#include "HostRegions.h"
#include "HostText.h"
