#pragma once
// An owned reference to a COM interface: released once when the holder goes, added to on copy.
// Nothing here fails.
#include <windows.h>

#include <utility>

namespace fill::windows {

template <class Interface>
class ComPtr {
public:
    ComPtr() = default;
    // Takes over a reference the caller owns (an out parameter's, a result's).
    explicit ComPtr(Interface* owned) : pointer_(owned) {}
    // Adds a reference of our own to a borrowed pointer.
    static ComPtr Retain(Interface* borrowed)
    {
        if (borrowed)
            borrowed->AddRef();
        return ComPtr(borrowed);
    }

    ComPtr(const ComPtr& other) : pointer_(other.pointer_)
    {
        if (pointer_)
            pointer_->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(pointer_, other.pointer_);
        return *this;
    }
    ~ComPtr() { Reset(); }

    void Reset()
    {
        if (Interface* old = std::exchange(pointer_, nullptr))
            old->Release();
    }
    // For an out parameter: drops the current reference and gives the slot to fill.
    Interface** Receive()
    {
        Reset();
        return &pointer_;
    }
    // Receive() for the void** out parameters of QueryInterface and CoCreateInstance.
    void** ReceiveVoid() { return reinterpret_cast<void**>(Receive()); }

    Interface* Get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

private:
    Interface* pointer_ = nullptr;
};

using DispatchPtr = ComPtr<IDispatch>;

} // namespace fill::windows
