// Message boxes of the display server's OpenGL code (set-up, tessellation), shown through the platform's UI
// seam.
#pragma once

#include <string>

// Shows one message box (OK button) with the given caption; never throws.
void ShowGlMessage(const std::string& text, const std::string& caption, bool exclamation = false);

// Captions and texts of the OpenGL messages.
inline constexpr const char* kGlInitCaption = "OpenGL初始化";
inline constexpr const char* kGlNoPixelFormat = "OpenGL所选择的象素格式不存在，可能是显示卡不支持.";
inline constexpr const char* kGlSetPixelFormatFailed = "象素格式设置失败.";
inline constexpr const char* kGlTessCaption = "OpenGL网格化错误";
inline constexpr const char* kGlErrorCaption = "OpenGL"; // tessellator and quadric errors
