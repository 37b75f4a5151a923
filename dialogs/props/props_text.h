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
// The longest start of a UTF-8 text that takes at most maxBytes bytes in code page 936, never
// cutting inside a character (a character the code page lacks counts two bytes).
CString LeftBytes(const CString& text, int maxBytes);
// Copies the longest start of the text that takes at most maxBytes code page 936 bytes and fits a
// field of `room` bytes (NUL included) into the field, whole characters only, ending with NUL.
void CopyTextField(char* field, size_t room, const CString& text, int maxBytes);
