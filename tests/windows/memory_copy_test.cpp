// The programs' own memcpy and memmove: every length up to past the longest short copy, into
// a distinct buffer and into the same one at every overlap from either side.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// Called through pointers, so that the compiler makes a call to the functions the program has.
void* (*volatile const move_bytes)(void*, const void*, size_t) = std::memmove;
void* (*volatile const copy_bytes)(void*, const void*, size_t) = std::memcpy;

constexpr size_t kLongest = 300;
constexpr size_t kBuffer = 3 * kLongest;

std::vector<unsigned char> Pattern()
{
    std::vector<unsigned char> bytes(kBuffer);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + i / 256 + 1);
    return bytes;
}

// `before` with `size` bytes from `from` put at `to`, a byte at a time (read through volatile,
// so that the loop stays one).
std::vector<unsigned char> Moved(const std::vector<unsigned char>& before, size_t to, size_t from, size_t size)
{
    std::vector<unsigned char> after = before;
    const volatile unsigned char* source = before.data();
    for (size_t i = 0; i < size; ++i)
        after[to + i] = source[from + i];
    return after;
}

TEST(WindowsMemoryCopy, MemmoveCopiesEveryLengthAtEveryOverlap)
{
    const std::vector<unsigned char> before = Pattern();
    for (size_t size = 0; size <= kLongest; ++size) {
        const size_t from = kLongest;
        for (size_t to = from - std::min<size_t>(size + 1, 80); to <= from + std::min<size_t>(size + 1, 80); ++to) {
            std::vector<unsigned char> bytes = before;
            EXPECT_EQ(move_bytes(bytes.data() + to, bytes.data() + from, size), bytes.data() + to);
            ASSERT_EQ(bytes, Moved(before, to, from, size)) << "size " << size << ", from " << from << " to " << to;
        }
    }
}

TEST(WindowsMemoryCopy, MemcpyCopiesEveryLengthAtEveryAlignment)
{
    const std::vector<unsigned char> source = Pattern();
    for (size_t size = 0; size <= kLongest; ++size) {
        for (size_t offset = 0; offset < 16; ++offset) {
            std::vector<unsigned char> target(kBuffer, 0xEE);
            EXPECT_EQ(copy_bytes(target.data() + offset, source.data() + 15 - offset, size), target.data() + offset);
            std::vector<unsigned char> expected(kBuffer, 0xEE);
            const volatile unsigned char* from = source.data() + 15 - offset;
            for (size_t i = 0; i < size; ++i)
                expected[offset + i] = from[i];
            ASSERT_EQ(target, expected) << "size " << size << ", offset " << offset;
        }
    }
}

} // namespace
