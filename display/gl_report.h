// Message boxes of the display server's OpenGL code (set-up, tessellation), shown through one hook.
#pragma once

#include <functional>
#include <string>

// Receives (text, caption) of each message box the OpenGL code shows.
using GlMessageHook = std::function<void(const std::string& text, const std::string& caption)>;

// Replaces the receiver; an empty hook restores the default, the UI seam of the platform layer.
void SetGlMessageHook(GlMessageHook hook);

// Shows one message box with an OK button; never throws.
void ShowGlMessage(const std::string& text, const std::string& caption);

// Captions and texts of the OpenGL messages.
inline constexpr const char* kGlInitCaption = "OpenGL初始化";
inline constexpr const char* kGlNoPixelFormat = "OpenGL所选择的象素格式不存在，可能是显示卡不支持.";
inline constexpr const char* kGlSetPixelFormatFailed = "象素格式设置失败.";
inline constexpr const char* kGlTessCaption = "OpenGL网格化错误";
inline constexpr const char* kGlErrorCaption = "OpenGL"; // tessellator and quadric errors
