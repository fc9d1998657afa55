#include "runtime/windows/hresult_text.h"

#include "runtime/windows/wide_text.h"

#include <cstdio>
#include <memory>

namespace fill::windows {

namespace {

struct LocalFreeDeleter {
    void operator()(wchar_t* buffer) const { LocalFree(buffer); }
};

std::string Hex(HRESULT code)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(code));
    return text;
}

} // namespace

std::string TrimmedMessage(std::string text)
{
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    return text;
}

std::string HresultText(HRESULT code)
{
    wchar_t* raw = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&raw), 0, nullptr);
    std::unique_ptr<wchar_t, LocalFreeDeleter> buffer(raw);
    if (length == 0 || !buffer)
        return "error " + Hex(code);
    const std::string text = TrimmedMessage(WideToUtf8({buffer.get(), length}));
    if (text.empty())
        return "error " + Hex(code);
    return text + " (" + Hex(code) + ")";
}

} // namespace fill::windows
