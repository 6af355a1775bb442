// SpellingDialog: an interactive spell check of a text holder through the spelling dialog (the
// form "Spelling"): the word found, the library's suggestions and the replacement, with buttons to
// ignore the word once or always, change it once or always, and add it to the user dictionary.
// The dialog opens only when the text holds a word the library reports and closes after the last.
#pragma once

class VNLSAPISpellCheckerCom;

// False when spelling is unavailable or the dialog could not be shown; the holder's text carries
// every change made.
bool RunSpellingDialog(VNLSAPISpellCheckerCom* client);
