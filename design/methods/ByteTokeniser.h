// ByteTokeniser: the runtime's tokeniser of byte texts in the Macintosh set (formulas, a text a
// command executes, formulas of plug-ins, single names typed in dialogs): the same line stream as
// the editor's tokeniser, without its token objects and styled text, and without errors: what it
// cannot resolve becomes an unknown word.
#pragma once

#include <cstdint>

#include "design/methods/LineStream.h"
#include "platform/porting/TbTypes.h"

struct MethodCall;

// Flags of Tokeniser: those of TokeniserServices.
// Tokenises the text into the stream for the default table (0: none); with noProcessTable the fields
// of the default table keep table number 0, else they take its number. The stream's first word is
// kept; the stream ends sized to its tokens and 20 bytes. False when the text is longer than 32767
// bytes or its tokens do not fit in one line: the stream is then no whole line and must not be used.
bool TokeniseBytes(int16_t defaultTable, TbHandle stream, const uint8_t* text, int32_t length, bool noProcessTable);
// One line of text tokenised for the call's default table (the running process's without a call)
// into a new line handle in *tokens; 0, -108 when no handle could be had, or kTokeniseLineTooLong
// with *tokens null when the line does not fit.
int16_t Tokeniser(const MethodCall* context, TbHandle* tokens, TbHandle text, int32_t length, uint16_t flags);
// The first token of the name, tokenised with no default table; a token that is no field reference
// has its table, field and depth cleared.
TokenRecord TokeniseSingleName(const unsigned char* name);
