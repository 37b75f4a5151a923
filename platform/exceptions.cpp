// Turning any thrown message or exception into the text to show.
#include "platform/exceptions.h"

#include <string>

// Rethrows the stored exception so that the catch clauses sort it by type; a null pointer gives an
// empty text. CPtrException must come before std::exception, its base, or its own clause would
// never run.
CString ExceptionText(std::exception_ptr error)
{
    if (!error)
        return CString();
    try {
        std::rethrow_exception(error);
    } catch (const char* text) {
        return CString(text);
    } catch (const CString& text) {
        return text;
    } catch (const std::string& text) {
        return CString(text);
    } catch (const CPtrException& e) {
        return e.m_sError;
    } catch (const std::exception& e) {
        return CString(e.what());
    } catch (...) {
        return CString("未知错误");
    }
}

CString CurrentExceptionText() { return ExceptionText(std::current_exception()); }
