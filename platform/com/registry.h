// The component registry: a text file under the configuration root that maps ProgIDs to class
// identifiers and class identifiers to the shared library that serves them.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The registry file: <configuration root>/components.ini. Layout:
//   [ProgID]
//   DrawSolid={673F28AB-A302-4E24-B136-54049705B823}
//   [CLSID {673F28AB-A302-4E24-B136-54049705B823}]
//   InprocServer=/path/to/libplexa.so
//   ProgID=DrawSolid
std::filesystem::path ComponentRegistryPath();

// Entries of one class.
struct ComponentClassEntry {
    CLSID clsid;
    std::string progId;
    std::filesystem::path inprocServer;
};

// Records a class served in process by a library: the ProgID entry and the class entry. The file
// is rewritten whole (a temporary file renamed over it), keeping every other entry.
// REGDB_E_WRITEREGDB when the file cannot be written.
HRESULT RegisterComponentClass(const ComponentClassEntry& entry);

// Removes the class entry and every ProgID that names the class. S_FALSE when none was there.
HRESULT UnregisterComponentClass(const CLSID& clsid);

// The class registered under progId: CO_E_CLASSSTRING when no class is registered under it
// (or its entry is not a class identifier).
HRESULT CLSIDFromProgID(std::string_view progId, CLSID* clsid);

// The class entry: std::nullopt when the class is not registered.
std::optional<ComponentClassEntry> FindComponentClass(const CLSID& clsid);
