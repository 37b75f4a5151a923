// The byte builder of the plate record and buffer tests.
#pragma once

#include "record_bytes.h"

namespace planktest {
using vektest::Bytes;
} // namespace planktest
