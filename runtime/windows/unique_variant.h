#pragma once
// Owned VARIANTs: one, or an argument block for DISPPARAMS, cleared when the holder goes
// (freeing a BSTR, releasing an object). Nothing here fails but the allocation of an array.
#include <windows.h>
#include <oleauto.h>

#include <cstddef>
#include <vector>

namespace fill::windows {

class UniqueVariant {
public:
    UniqueVariant() { VariantInit(&variant_); }
    UniqueVariant(const UniqueVariant&) = delete;
    UniqueVariant& operator=(const UniqueVariant&) = delete;
    ~UniqueVariant() { VariantClear(&variant_); }

    // For an out parameter: clears the current value and gives the VARIANT to fill.
    VARIANT* Receive()
    {
        VariantClear(&variant_);
        return &variant_;
    }
    VARIANT& Get() { return variant_; }

private:
    VARIANT variant_;
};

class VariantArray {
public:
    explicit VariantArray(std::size_t count) : variants_(count)
    {
        for (VARIANT& variant : variants_)
            VariantInit(&variant);
    }
    VariantArray(const VariantArray&) = delete;
    VariantArray& operator=(const VariantArray&) = delete;
    ~VariantArray()
    {
        for (VARIANT& variant : variants_)
            VariantClear(&variant);
    }

    VARIANT& operator[](std::size_t index) { return variants_[index]; }
    VARIANT* Data() { return variants_.empty() ? nullptr : variants_.data(); }
    std::size_t Size() const { return variants_.size(); }

private:
    std::vector<VARIANT> variants_;
};

} // namespace fill::windows
