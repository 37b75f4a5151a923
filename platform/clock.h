// The one clock of the program: the time that dated output (tables, cards) shows; tests fix it.
#pragma once

#include <ctime>
#include <functional>

// The current time, from the system clock unless a test set another.
std::time_t CurrentTime();
// Makes CurrentTime answer from the function (null: the system clock again).
void SetClock(std::function<std::time_t()> clock);
