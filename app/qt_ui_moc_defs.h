// Read by moc only, before every header it scans: moc cannot parse the standard library's
// visibility attribute on namespace std (<concepts>, <chrono>), so it sees it as empty.
#pragma once
#define _GLIBCXX_VISIBILITY(V)
