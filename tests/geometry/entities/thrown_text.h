// Test helper: the plain text a geometry call throws, or an empty string when it throws nothing.
#pragma once

#include <string>

template <class F> std::string ThrownText(F&& call)
{
    try {
        call();
    } catch (const char* text) {
        return text;
    }
    return std::string();
}
