// Result codes of the host's input and command calls, in the values plug-ins have always seen.
#pragma once

namespace cad {

inline constexpr int RTNORM = 5100;  // a normal answer
inline constexpr int RTNONE = 5000;  // Enter on an empty input
inline constexpr int RTKWORD = -5005; // a keyword was given instead of the value asked for
inline constexpr int RTCAN = -5002;   // cancelled (Esc, or the end of a script)
inline constexpr int RTERROR = -5001; // the call failed
inline constexpr int RTREJ = -5003;   // the request was refused (bad argument)

// Kinds of input returned by tracked input (GrRead).
inline constexpr int kGrDrag = 5;  // the cursor moved (tracking)
inline constexpr int kGrPick = 3;  // a point was picked
inline constexpr int kGrKey = 2;   // a key or a typed line

} // namespace cad
