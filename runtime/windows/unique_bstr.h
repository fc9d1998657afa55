#pragma once
// An owned BSTR, freed once when the holder goes.
#include <windows.h>
#include <oleauto.h>

#include <new>
#include <string>
#include <string_view>
#include <utility>

namespace fill::windows {

class UniqueBstr {
public:
    UniqueBstr() = default;
    explicit UniqueBstr(BSTR owned) : bstr_(owned) {}
    // A BSTR holding the UTF-16 text; throws std::bad_alloc when it cannot be allocated.
    static UniqueBstr FromWide(std::wstring_view text)
    {
        BSTR bstr = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        if (!bstr)
            throw std::bad_alloc();
        return UniqueBstr(bstr);
    }

    UniqueBstr(UniqueBstr&& other) noexcept : bstr_(std::exchange(other.bstr_, nullptr)) {}
    UniqueBstr& operator=(UniqueBstr&& other) noexcept
    {
        std::swap(bstr_, other.bstr_);
        return *this;
    }
    UniqueBstr(const UniqueBstr&) = delete;
    UniqueBstr& operator=(const UniqueBstr&) = delete;
    ~UniqueBstr() { SysFreeString(bstr_); }

    BSTR Get() const { return bstr_; }
    // Hands the BSTR to a new owner (a VARIANT).
    BSTR Release() { return std::exchange(bstr_, nullptr); }
    std::wstring_view View() const { return bstr_ ? std::wstring_view(bstr_, SysStringLen(bstr_)) : std::wstring_view(); }

private:
    BSTR bstr_ = nullptr;
};

} // namespace fill::windows
