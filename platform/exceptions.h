// The texts that model and design code throws, and how command-level code turns any of them into a message.
#pragma once

#include "platform/text.h"

#include <exception>
#include <stdexcept>

// Thrown when an object that must exist is missing; caught by the command that ran, which shows
// the text. Model and design code throws it by value.
class CPtrException : public std::exception {
public:
    CPtrException() : m_sError("指针遭遇失败") {}
    explicit CPtrException(const CString& text) : m_sError(text) {}
    const char* what() const noexcept override { return m_sError.GetString(); }

    CString m_sError;
};

// Model, design and geometry code throws its messages as plain texts: `throw "…";` (a character
// string), `throw CString(…);` or `throw std::string(…)`, or one of the exception classes
// (CPtrException, CArchiveException, any std::exception). Command handlers, dialog handlers and
// plug-in commands catch everything and show the text:
//
//     try { … } catch (...) { ShowCurrentException(); }      // platform/ui.h
//
// The text of any such exception; a thrown value of another type gives "未知错误".
CString ExceptionText(std::exception_ptr error);
// The text of the exception being handled; call only inside a catch block.
CString CurrentExceptionText();
