// The byte builder of the bolt and bolt-reference record tests.
#pragma once

#include "record_bytes.h"

namespace lstest {
using vektest::Bytes;
} // namespace lstest
