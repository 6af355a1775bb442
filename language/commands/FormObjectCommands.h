// FormObjectCommands: the commands that change and ask the objects of the form the method runs in
// (fonts, sizes, styles, colours, formats, enterability, enabled state, place and size, titles,
// focus) and its pages, through FormCommandServices; outside a form they do nothing.
#pragma once

void RegisterFormObjectCommands();
