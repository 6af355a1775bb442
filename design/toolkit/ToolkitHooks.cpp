#include "design/toolkit/ToolkitHooks.h"

#include "design/toolkit/StyleTextBox.h"
#include "toolbox/graphics/TextBoxServices.h"

void InstallToolkitHooks() { InstallHook<TextBoxServices>(TextBoxServices{DrawStyleTextBox}); }
