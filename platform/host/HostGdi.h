// HostGdi: the whole drawing layer in one include, for code that draws through device contexts.
#pragma once

#include "platform/host/HostBitmaps.h"
#include "platform/host/HostBlit.h"
#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostDrawing.h"
#include "platform/host/HostFontObjects.h"
#include "platform/host/HostGdiObjects.h"
#include "platform/host/HostGdiTypes.h"
#include "platform/host/HostMetafile.h"
#include "platform/host/HostRegions.h"
#include "platform/host/HostText.h"
