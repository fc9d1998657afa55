#pragma once
// Paths to and from the UTF-8 text the program keeps. A narrow std::string path means the
// ANSI code page on Windows, so every conversion goes through char8_t, which is UTF-8
// everywhere (on Linux the bytes pass through unchanged).
#include <filesystem>
#include <string>
#include <string_view>

namespace fill {

// The path of UTF-8 text; never fails on Linux, replaces invalid UTF-8 on Windows.
inline std::filesystem::path PathFromUtf8(std::string_view text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// The path as UTF-8 text; never fails.
inline std::string PathToUtf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace fill
