// RichTextReader: the text exchanged as bytes: the plain text of rich text (groups, control
// words, escaped and Unicode characters; destinations that hold no text are skipped), a small
// rich text written from plain text, and 8-bit text in the Windows code page 1252.
#pragma once

#include <string>

std::u16string PlainTextOfRichText(const std::string& rtf);
std::string RichTextOfPlainText(const std::u16string& text);
std::u16string TextOfAnsi(const std::string& bytes);
std::string AnsiOfText(const std::u16string& text);  // "?" for what the code page cannot write
