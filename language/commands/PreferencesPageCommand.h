// PreferencesPageCommand: a designer's method opens the preferences dialog at a page named by its path.
// Registered with the built-in commands.
#pragma once

void RegisterPreferencesPageCommand();
