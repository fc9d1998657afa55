#include "runtime/office/compound_file.h"

#include "runtime/office/byte_fields.h"

#include <array>
#include <cstring>

namespace fill {

namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
constexpr std::uint32_t kLastRegularSector = 0xFFFFFFFA;
constexpr std::size_t kEntrySize = 128;
constexpr std::size_t kMiniSectorSize = 64;
constexpr unsigned char kSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

class Reader {
public:
    explicit Reader(std::string_view file) : file_(file)
    {
        if (file.size() < 512 || !IsCompoundFile(file))
            throw CompoundFileError("not a compound file");
        const unsigned shift = Le16(file, 0x1E);
        if ((shift != 9 && shift != 12) || Le16(file, 0x1C) != 0xFFFE || Le16(file, 0x20) != 6)
            throw CompoundFileError("a compound file with an unknown layout");
        sector_size_ = std::size_t{1} << shift;
        sectors_ = file.size() > sector_size_ ? (file.size() - 1) / sector_size_ : 0;
        ReadFat();
        directory_ = Chain(Le32(file, 0x30), fat_, sector_size_, ~std::uint64_t{0},
                           [this](std::uint32_t n) { return Sector(n); });
        if (directory_.size() < kEntrySize)
            throw CompoundFileError("a compound file without a directory");
        const std::string mini_fat = Chain(Le32(file, 0x3C), fat_, sector_size_, ~std::uint64_t{0},
                                           [this](std::uint32_t n) { return Sector(n); });
        for (std::size_t at = 0; at + 4 <= mini_fat.size(); at += 4)
            mini_fat_.push_back(Le32(mini_fat, at));
        mini_cutoff_ = Le32(file, 0x38);
        mini_stream_ = Chain(Le32(directory_, 0x74), fat_, sector_size_, Le32(directory_, 0x78),
                             [this](std::uint32_t n) { return Sector(n); });
    }

    std::vector<CompoundStream> Streams() const
    {
        const std::size_t entries = directory_.size() / kEntrySize;
        std::vector<bool> top_level(entries, false);
        MarkChildren(Le32(directory_, 0x4C), top_level);
        std::vector<CompoundStream> streams;
        std::uint64_t total = 0;
        for (std::size_t i = 1; i < entries; ++i) {
            const std::string_view entry = std::string_view(directory_).substr(i * kEntrySize, kEntrySize);
            if (entry[0x42] != 2)
                continue;
            CompoundStream stream;
            // The name's length counts its closing zero.
            const std::size_t name_units = std::min<std::size_t>(Le16(entry, 0x40), 64) / 2;
            for (std::size_t c = 0; c + 1 < name_units; ++c)
                stream.name.push_back(static_cast<char16_t>(Le16(entry, 2 * c)));
            stream.top_level = top_level[i];
            const std::uint64_t size = Le32(entry, 0x78);  // version 3 files may leave junk above
            stream.bytes = size < mini_cutoff_ ? MiniChain(Le32(entry, 0x74), size) : FatChain(Le32(entry, 0x74), size);
            // Sectors shared between streams could make a small file read as a huge one.
            total += stream.bytes.size();
            if (total > 2 * static_cast<std::uint64_t>(file_.size()) + 65536)
                throw CompoundFileError("a compound file whose streams share their sectors");
            streams.push_back(std::move(stream));
        }
        return streams;
    }

private:
    std::string_view Sector(std::uint32_t n) const
    {
        if (n >= sectors_)
            throw CompoundFileError("a compound file's chain runs past its end");
        return file_.substr((std::size_t{n} + 1) * sector_size_, sector_size_);
    }

    std::string_view MiniSector(std::uint32_t n) const
    {
        if (std::uint64_t{n} * kMiniSectorSize >= mini_stream_.size())
            throw CompoundFileError("a compound file's mini chain runs past its mini stream");
        return std::string_view(mini_stream_).substr(std::size_t{n} * kMiniSectorSize, kMiniSectorSize);
    }

    std::string FatChain(std::uint32_t start, std::uint64_t size) const
    {
        return Chain(start, fat_, sector_size_, size, [this](std::uint32_t n) { return Sector(n); });
    }

    std::string MiniChain(std::uint32_t start, std::uint64_t size) const
    {
        return Chain(start, mini_fat_, kMiniSectorSize, size, [this](std::uint32_t n) { return MiniSector(n); });
    }

    // The bytes of the chain from start through table, at most size of them; a chain that comes
    // back to a sector it passed is refused.
    template <typename SectorBytes>
    static std::string Chain(std::uint32_t start, const std::vector<std::uint32_t>& table, std::size_t unit,
                             std::uint64_t size, SectorBytes sector_bytes)
    {
        std::string bytes;
        std::vector<bool> passed(table.size(), false);
        for (std::uint32_t n = start; n != kEndOfChain && bytes.size() < size;) {
            if (n > kLastRegularSector || n >= table.size() || passed[n])
                throw CompoundFileError("a compound file's chain is broken");
            passed[n] = true;
            const std::string_view piece = sector_bytes(n);
            bytes.append(piece.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(unit, size - bytes.size()))));
            n = table[n];
        }
        return bytes;
    }

    void ReadFat()
    {
        std::vector<std::uint32_t> fat_sectors;
        for (std::size_t i = 0; i < 109; ++i)
            fat_sectors.push_back(Le32(file_, 0x4C + 4 * i));
        std::vector<bool> passed(sectors_, false);
        std::uint32_t difat = Le32(file_, 0x44);
        for (std::uint32_t count = Le32(file_, 0x48); count > 0 && difat <= kLastRegularSector; --count) {
            if (difat >= sectors_ || passed[difat])
                throw CompoundFileError("a compound file's sector table list is broken");
            passed[difat] = true;
            const std::string_view sector = Sector(difat);
            for (std::size_t at = 0; at + 4 < sector.size(); at += 4)
                fat_sectors.push_back(Le32(sector, at));
            difat = Le32(sector, sector.size() - 4);
        }
        // One entry a sector of the file: a table longer than that (its sectors listed again
        // and again) would only name sectors that are not there.
        const std::uint32_t declared = Le32(file_, 0x2C);
        for (std::size_t i = 0; i < fat_sectors.size() && i < declared && fat_.size() < sectors_; ++i) {
            const std::string_view sector = Sector(fat_sectors[i]);
            for (std::size_t at = 0; at + 4 <= sector.size(); at += 4)
                fat_.push_back(Le32(sector, at));
        }
    }

    // Marks the entries of the tree under `entry` (its left and right siblings and itself).
    void MarkChildren(std::uint32_t entry, std::vector<bool>& marked) const
    {
        std::vector<std::uint32_t> pending{entry};
        std::vector<bool> seen(marked.size(), false);
        while (!pending.empty()) {
            const std::uint32_t n = pending.back();
            pending.pop_back();
            if (n == kNoEntry || n >= marked.size() || seen[n])
                continue;
            seen[n] = true;
            marked[n] = true;
            const std::string_view at = std::string_view(directory_).substr(n * kEntrySize, kEntrySize);
            pending.push_back(Le32(at, 0x44));
            pending.push_back(Le32(at, 0x48));
        }
    }

    std::string_view file_;
    std::size_t sector_size_ = 512;
    std::size_t sectors_ = 0;
    std::vector<std::uint32_t> fat_;
    std::vector<std::uint32_t> mini_fat_;
    std::uint32_t mini_cutoff_ = 4096;
    std::string directory_;
    std::string mini_stream_;
};

} // namespace

bool IsCompoundFile(std::string_view bytes)
{
    return bytes.size() >= sizeof kSignature && std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

std::vector<CompoundStream> ReadCompoundStreams(std::string_view file)
{
    return Reader(file).Streams();
}

const CompoundStream* FindTopLevelStream(const std::vector<CompoundStream>& streams, std::u16string_view name)
{
    for (const CompoundStream& stream : streams)
        if (stream.top_level && stream.name == name)
            return &stream;
    return nullptr;
}

} // namespace fill
