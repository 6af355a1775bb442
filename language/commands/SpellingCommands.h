// SpellingCommands: a method checks the spelling of the area being entered, and switches the
// spelling library's language (its main dictionaries and the user dictionary), OK telling whether
// the switch was made.
#pragma once

void RegisterSpellingCommands();
