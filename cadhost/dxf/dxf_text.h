// Texts and numbers as the drawing file holds them: code page 936 with \U+XXXX escapes for what
// it cannot hold, reals in their shortest exact form, handles in hexadecimal.
#pragma once

#include "cadhost/sdk/cad_objects.h"

#include <optional>
#include <string>
#include <string_view>

namespace cad::dxf {

std::string EncodeText(std::string_view utf8);
// codePage936 false: the file's texts are UTF-8 (later releases); escapes are decoded either way.
std::string DecodeText(std::string_view bytes, bool codePage936);
std::string RealText(double value);
std::string HandleText(Handle handle);
std::optional<double> ParseReal(std::string_view text);
std::optional<long long> ParseInt(std::string_view text);
std::optional<Handle> ParseHandle(std::string_view text);
// Whether the text is a number written right that neither ParseReal nor ParseInt can hold
// ("1e400", "99999999999999999999"): out of range, not a wrong value.
bool IsNumberOutOfRange(std::string_view text);

} // namespace cad::dxf
