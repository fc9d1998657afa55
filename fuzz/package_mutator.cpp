// The package fuzzer's mutator. Byte mutations of a zip nearly always break an entry's CRC or
// its deflate stream, and the loader refuses it before any XML is read; so most mutations here
// open the input as a zip, mutate the bytes of one entry, and write the zip anew (the entry
// stored, the others copied as they are). The rest mutate the raw bytes, reaching the zip
// reading itself.
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace {

constexpr zip_uint64_t kLargestMutatedEntry = 1 << 20;

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;

// The entry's bytes, or nothing when it cannot be read or is too large to mutate.
bool ReadEntry(zip_t* archive, zip_uint64_t index, std::vector<std::uint8_t>& bytes)
{
    zip_stat_t stat;
    if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) || stat.size > kLargestMutatedEntry)
        return false;
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file)
        return false;
    bytes.resize(stat.size);
    const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
    zip_fclose(file);
    return read == static_cast<zip_int64_t>(stat.size);
}

// The input with one entry's bytes mutated, written as a new zip into data; 0 when the input
// is no zip this can rewrite or the result does not fit.
std::size_t MutateOneEntry(std::uint8_t* data, std::size_t size, std::size_t max_size, unsigned seed)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* input_source = zip_source_buffer_create(data, size, 0, &error);
    if (!input_source)
        return 0;
    Archive input(zip_open_from_source(input_source, ZIP_RDONLY, &error), &zip_discard);
    if (!input) {
        zip_source_free(input_source);
        return 0;
    }
    const zip_int64_t count = zip_get_num_entries(input.get(), 0);
    if (count <= 0)
        return 0;
    const auto chosen = static_cast<zip_uint64_t>(seed % static_cast<unsigned>(count));
    std::vector<std::uint8_t> entry;
    if (!ReadEntry(input.get(), chosen, entry))
        return 0;
    const std::size_t entry_size = entry.size();
    entry.resize(entry_size * 2 + 256);
    entry.resize(LLVMFuzzerMutate(entry.data(), entry_size, entry.size()));

    zip_source_t* output_source = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!output_source)
        return 0;
    zip_source_keep(output_source);
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> output_owner(output_source, &zip_source_free);
    zip_t* output = zip_open_from_source(output_source, ZIP_TRUNCATE, &error);
    if (!output)
        return 0;
    bool complete = true;
    for (zip_uint64_t index = 0; complete && index < static_cast<zip_uint64_t>(count); ++index) {
        const char* name = zip_get_name(input.get(), index, ZIP_FL_ENC_RAW);
        zip_source_t* content = index == chosen ? zip_source_buffer(output, entry.data(), entry.size(), 0)
                                                : zip_source_zip(output, input.get(), index, 0, 0, -1);
        if (!name || !content) {
            complete = false;
        } else if (zip_file_add(output, name, content, ZIP_FL_ENC_RAW) < 0) {
            zip_source_free(content);
            complete = false;
        } else if (index == chosen) {
            zip_set_file_compression(output, index, ZIP_CM_STORE, 0);
        }
    }
    if (!complete || zip_close(output) != 0) {
        zip_discard(output);
        return 0;
    }
    zip_stat_t stat;
    if (zip_source_stat(output_source, &stat) != 0 || stat.size > max_size || zip_source_open(output_source) != 0)
        return 0;
    const zip_int64_t written = zip_source_read(output_source, data, stat.size);
    zip_source_close(output_source);
    return written == static_cast<zip_int64_t>(stat.size) ? stat.size : 0;
}

} // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t max_size,
                                               unsigned int seed)
{
    if (seed % 4 != 0) {
        if (const std::size_t mutated = MutateOneEntry(data, size, max_size, seed / 4))
            return mutated;
    }
    return LLVMFuzzerMutate(data, size, max_size);
}
