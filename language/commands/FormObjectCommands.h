// FormObjectCommands: the commands that change and ask the objects of the form the method runs in
// (fonts, sizes, styles, colours, formats, enterability, enabled state, place and size, titles,
// focus, the list of the form's objects, the text being typed) and its pages, through
// FormCommandServices; outside a form they do nothing.
#pragma once

void RegisterFormObjectCommands();
