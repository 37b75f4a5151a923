#pragma once
// The path a test program was built to find under `name` (its data folder, a script, a program of
// the build). The test folders' CMake files name them; each name is also a macro that reads it.
const char* VekTestPath(const char* name);
