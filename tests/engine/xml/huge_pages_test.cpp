// The engine's own mappings: on a 2 MB boundary, zeroed, and resized without losing a byte.
#include "xml/huge_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

bool OnHugePageBoundary(const void* p) { return reinterpret_cast<uintptr_t>(p) % kHugePage == 0; }

// Every 997th byte, counted from the block's start, so that stamps of its parts line up.
size_t FirstStamp(size_t from) { return (from + 996) / 997 * 997; }

void Stamp(char* block, size_t from, size_t to) {
    for (size_t i = FirstStamp(from); i < to; i += 997) block[i] = static_cast<char>('a' + i % 23);
}

bool Stamped(const char* block, size_t from, size_t to) {
    for (size_t i = FirstStamp(from); i < to; i += 997) {
        if (block[i] != static_cast<char>('a' + i % 23)) return false;
    }
    return true;
}

TEST(MappedPages, AreZeroedWritableAndOnAHugePageBoundary) {
    for (size_t bytes : {size_t{1}, size_t{4097}, kHugePage - 8, 3 * kHugePage / 2 + 5}) {
        char* block = static_cast<char*>(engine::MapPages(bytes));
        EXPECT_TRUE(OnHugePageBoundary(block)) << bytes;
        EXPECT_EQ(block[0], 0);
        EXPECT_EQ(block[bytes - 1], 0);
        std::memset(block, 'x', bytes);
        engine::UnmapPages(block, bytes);
    }
    engine::UnmapPages(nullptr, 4096);
}

// Sizes that are not whole pages, as an array of 24-byte records has: the advice once stopped a
// page short of the end, splitting the mapping in two, and the next resize was refused.
TEST(MappedPages, ResizingKeepsEveryByteAndTheBoundary) {
    size_t had = kHugePage / 24 * 24;
    char* block = static_cast<char*>(engine::MapPages(had));
    Stamp(block, 0, had);
    for (int step = 0; step < 4; ++step) {
        const size_t bytes = had * 2;
        block = static_cast<char*>(engine::RemapPages(block, had, bytes));
        EXPECT_TRUE(OnHugePageBoundary(block)) << step;
        EXPECT_TRUE(Stamped(block, 0, had)) << step;
        EXPECT_EQ(block[bytes - 1], 0) << step;
        Stamp(block, had, bytes);
        had = bytes;
    }
    const size_t smaller = had / 3 + 7;
    block = static_cast<char*>(engine::RemapPages(block, had, smaller));
    EXPECT_TRUE(Stamped(block, 0, smaller));
    engine::UnmapPages(block, smaller);
}

// Growing eightfold, where another mapping may stand in the way, keeps both whole.
TEST(MappedPages, GrowingFarBesideAnotherMappingKeepsBoth) {
    const size_t bytes = kHugePage + 4096;
    char* first = static_cast<char*>(engine::MapPages(bytes));
    char* second = static_cast<char*>(engine::MapPages(bytes));
    Stamp(first, 0, bytes);
    Stamp(second, 0, bytes);
    char* grown = static_cast<char*>(engine::RemapPages(first, bytes, 8 * bytes));
    EXPECT_TRUE(OnHugePageBoundary(grown));
    EXPECT_TRUE(Stamped(grown, 0, bytes));
    EXPECT_TRUE(Stamped(second, 0, bytes));
    engine::UnmapPages(grown, 8 * bytes);
    engine::UnmapPages(second, bytes);
}

} // namespace
