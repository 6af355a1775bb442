// ToolkitHooks: the toolkit's answers to the hooks of the toolbox below it, installed by the client
// program at its start: the style editor's multi-line text box (TextBoxServices of toolbox/graphics).
#pragma once

void InstallToolkitHooks();
