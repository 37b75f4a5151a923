// What a plug-in module sees of the host: its two entry functions, the messages it gets, and the
// calls it makes to register commands, set the title and reach the editor.
//
// A plug-in is a shared object that exports, with C linkage:
//     int acrxGetApiVersion();                     // returns kCadApiVersion
//     int acrxEntryPoint(int message, void* app);  // kInitAppMsg, kUnloadAppMsg, kLoadDwgMsg; returns 0
// The host loads the modules named in "Acad.rx" beside it and the one named by --load, calls
// acrxGetApiVersion (a module of another version is refused), then acrxEntryPoint with
// kInitAppMsg; with kLoadDwgMsg whenever a drawing was opened or made; with kUnloadAppMsg before
// it unloads the module at its end. Commands a module registers are removed when it unloads.
#pragma once

#include "cadhost/sdk/cad_editor.h"

#include <functional>
#include <string>

namespace cad {

inline constexpr int kCadApiVersion = 1;
inline constexpr int kInitAppMsg = 1;
inline constexpr int kUnloadAppMsg = 2;
inline constexpr int kLoadDwgMsg = 3;

using ApiVersionFunction = int (*)();
using EntryPointFunction = int (*)(int message, void* app);

// The dynamic linker's two calls: the host may unload the module; it works with several drawings.
void UnlockApplication(void* app);
void RegisterAppMdiAware(void* app);
bool IsApplicationUnlocked(void* app);

// Registers a command of the module being initialised under its group; a handler that throws
// has its message printed. The name is typed at the command line or run by Command().
void AddCommand(const std::string& group, const std::string& name, int flags, std::function<void()> handler);
void RemoveCommandGroup(const std::string& group);

// The host window's title text ("" until set).
void SetHostTitle(const std::string& title);
const std::string& HostTitle();

// The editor of the running host (commands, input, selections, the working drawing).
Editor& Ed();

} // namespace cad
