#include "toolbox/graphics/PortTextFont.h"

#include "platform/porting/TbQuickDraw.h"

void SetPortTextFont(int16_t font) { TbTextFont(font); }
