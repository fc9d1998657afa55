#include "xml_memory.h"

#include <pugixml.hpp>

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <set>
#include <unordered_map>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define FILL_XML_MEMORY_PLAIN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FILL_XML_MEMORY_PLAIN 1
#endif
#endif

namespace engine {

namespace {

constexpr size_t kRegionBytes = size_t{64} << 20;
// Blocks are kept at 16-byte steps: pugixml's pages, nearly all of one size, pack tightly.
constexpr size_t kStep = 16;
// Blocks this large get a mapping of their own, returned to the system when freed.
constexpr size_t kOwnMappingFrom = size_t{1} << 20;

// Before every block: its whole size, which is also its free list's key.
struct alignas(16) Header {
    size_t size;
};

void* Map(size_t bytes) {
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    madvise(mapped, bytes, MADV_HUGEPAGE);  // a hint: without huge pages it is plain memory
    return mapped;
}

class Regions {
public:
    void* Allocate(size_t size) {
        if (size > SIZE_MAX - sizeof(Header) - kStep) return nullptr;
        const size_t whole = (size + sizeof(Header) + kStep - 1) / kStep * kStep;
        std::lock_guard<std::mutex> guard(lock_);
        char* block = nullptr;
        if (whole >= kOwnMappingFrom) {
            block = static_cast<char*>(Map(whole));
            if (!block) return nullptr;
            own_.insert(block);
        } else if (auto reused = free_.find(whole); reused != free_.end() && !reused->second.empty()) {
            block = reused->second.back();
            reused->second.pop_back();
        } else {
            if (static_cast<size_t>(end_ - next_) < whole) {
                next_ = static_cast<char*>(Map(kRegionBytes));
                if (!next_) return end_ = nullptr;
                end_ = next_ + kRegionBytes;
                regions_.push_back(next_);
            }
            block = next_;
            next_ += whole;
        }
        new (block) Header{whole};
        return block + sizeof(Header);
    }

    void Deallocate(void* pointer) {
        char* block = static_cast<char*>(pointer) - sizeof(Header);
        std::lock_guard<std::mutex> guard(lock_);
        if (own_.erase(block)) {
            munmap(block, reinterpret_cast<Header*>(block)->size);
        } else if (Holds(block)) {
            free_[reinterpret_cast<Header*>(block)->size].push_back(block);
        } else {
            std::free(pointer);  // allocated by the C heap before the regions took over
        }
    }

private:
    bool Holds(const char* block) const {
        for (const char* region : regions_) {
            if (block >= region && block < region + kRegionBytes) return true;
        }
        return false;
    }

    std::mutex lock_;
    std::vector<char*> regions_;
    std::set<char*> own_;
    std::unordered_map<size_t, std::vector<char*>> free_;
    char* next_ = nullptr;
    char* end_ = nullptr;
};

// Never destroyed: trees may be freed during the program's exit, after static destructors.
Regions& TheRegions() {
    static Regions* regions = new Regions;
    return *regions;
}

void* AllocateXml(size_t size) { return TheRegions().Allocate(size); }
void DeallocateXml(void* pointer) {
    if (pointer) TheRegions().Deallocate(pointer);
}

} // namespace

void UseXmlMemoryRegions() {
#ifndef FILL_XML_MEMORY_PLAIN
    static const bool routed = (pugi::set_memory_management_functions(AllocateXml, DeallocateXml), true);
    (void)routed;
#endif
}

} // namespace engine
