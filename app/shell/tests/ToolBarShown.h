// ToolBarShown: the strip's switches for tests whose other headers cannot stand beside the toolbar's.
#pragma once

bool DesignToolBarShown();
bool MenuToolBarShown();
// Back to what the structure says; the strip closed and back to the defaults, nothing written.
void ReadToolBarSettings();
void ResetToolBarShown();
