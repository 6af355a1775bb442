// TextFunctions: length, character codes, search, substring, insert, delete, replace, overwrite,
// case conversion and the porting layer's transformation of texts.
#pragma once

void RegisterTextFunctions();
