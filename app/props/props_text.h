// Small text helpers of the property dialogs: handle texts and fixed text fields.
#pragma once

#include "platform/text.h"

#include <cstddef>
#include <cstdint>

// "0X%X" of a handle.
CString HandleText(uint32_t handle);
// Reads a handle written as hexadecimal, with or without a "0X" prefix and surrounding blanks.
// False (out untouched) for an empty text, a text that is not a hexadecimal number or one that
// does not fit 32 bits.
bool ParseHandleText(const CString& text, uint32_t& out);
// At most maxChars characters of a UTF-8 text, never cutting inside a character.
CString LeftChars(const CString& text, int maxChars);
// Copies at most maxChars characters of the text into a field of `room` bytes (NUL included),
// cutting at a character boundary so the field always holds whole characters and ends with NUL.
void CopyTextField(char* field, size_t room, const CString& text, int maxChars);
