#include "package/package.h"

#include "package/disk_flush.h"
#include "package/entry_checks.h"
#include "package/entry_reading.h"
#include "package/save_file.h"
#include "xml/text.h"

#include <engine/errors.h>

#include "messages/translation.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <set>

namespace engine {

using messages::Tr;

namespace {

struct ZipDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;

} // namespace

struct StoredArchive {
    std::string file;  // its name, for messages
    std::string bytes;
    ZipHandle archive;
};

namespace {

// For entries the file read held uncompressed, deflated by libzip; every other entry arrives
// deflated already (deflated_bytes.h) or is copied as stored.
constexpr zip_uint32_t kDeflateLevel = 6;

struct ZipSourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using ZipSourceHandle = std::unique_ptr<zip_source_t, ZipSourceFree>;

// Owns a zip_error_t and finishes it.
struct ZipError {
    zip_error_t error;
    ZipError() { zip_error_init(&error); }
    ~ZipError() { zip_error_fini(&error); }
    ZipError(const ZipError&) = delete;
    ZipError& operator=(const ZipError&) = delete;
    std::string Text() { return zip_error_strerror(&error); }
};

constexpr unsigned char kOleSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::error_code code;
    if (std::filesystem::is_directory(file, code)) {
        throw LoadError(Tr("{1}: cannot be read: it is a directory", Utf8Path(file)));
    }
    // The whole file is held in memory while its entries are read.
    const std::uintmax_t size = std::filesystem::file_size(file, code);
    if (!code && size > kMaxPackageBytes) {
        throw LoadError(Tr("{1}: refused: the file is larger than {2} MB", Utf8Path(file), kMaxPackageBytes >> 20));
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw LoadError(Tr("{1}: cannot be read: {2}", Utf8Path(file), std::strerror(errno)));
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw LoadError(Tr("{1}: cannot be read: input error", Utf8Path(file)));
    return bytes;
}

// Copies what a closed in-memory archive wrote into its buffer source to `out`, a piece at a
// time; returns 0, or the errno of a failed write.
int WriteSourceTo(zip_source_t* source, std::FILE* out, const std::string& name) {
    if (zip_source_open(source) < 0) throw Error(Tr("{1}: cannot be written: {2}", name, Tr("cannot read the written package")));
    struct Closer {
        zip_source_t* source;
        ~Closer() { zip_source_close(source); }
    } closer{source};
    std::unique_ptr<char[]> piece(new char[size_t{1} << 20]);
    for (;;) {
        const zip_int64_t got = zip_source_read(source, piece.get(), size_t{1} << 20);
        if (got < 0) throw Error(Tr("{1}: cannot be written: {2}", name, Tr("cannot read the written package")));
        if (got == 0) return 0;
        if (std::fwrite(piece.get(), 1, static_cast<size_t>(got), out) != static_cast<size_t>(got)) return errno;
    }
}

// A compressed part as libzip reads it at zip_close: its stream, declared as deflated with
// its sizes and checksum, so that it goes into the archive as it is.
struct PrecompressedRead {
    explicit PrecompressedRead(const DeflatedBytes* read) : part(read) { zip_error_init(&error); }
    ~PrecompressedRead() { zip_error_fini(&error); }
    PrecompressedRead(const PrecompressedRead&) = delete;
    PrecompressedRead& operator=(const PrecompressedRead&) = delete;

    const DeflatedBytes* part;
    zip_uint64_t at = 0;
    zip_error_t error;  // never set: reading bytes held in memory cannot fail
};

zip_int64_t ReadPrecompressed(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto& read = *static_cast<PrecompressedRead*>(state);
    const std::string& stream = read.part->stream;
    switch (command) {
    case ZIP_SOURCE_OPEN:
        read.at = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const zip_uint64_t n = std::min<zip_uint64_t>(length, stream.size() - read.at);
        std::memcpy(data, stream.data() + read.at, static_cast<size_t>(n));
        read.at += n;
        return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_STAT: {
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD;
        stat->size = read.part->size;
        stat->comp_size = stream.size();
        stat->comp_method = ZIP_CM_DEFLATE;
        stat->crc = read.part->crc;
        stat->encryption_method = ZIP_EM_NONE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&read.error, data, length);
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        return -1;
    }
}

} // namespace

Package Package::Read(const std::filesystem::path& file) { return FromBytes(ReadFile(file), Utf8Path(file)); }

Package Package::FromBytes(std::string bytes, const std::string& name) {
    if (bytes.size() > kMaxPackageBytes) {
        throw LoadError(Tr("{1}: refused: the file is larger than {2} MB", name, kMaxPackageBytes >> 20));
    }
    if (bytes.size() >= sizeof kOleSignature && std::memcmp(bytes.data(), kOleSignature, sizeof kOleSignature) == 0) {
        throw LoadError(Tr("{1}: a legacy binary Word document (OLE compound file), not Office Open XML", name));
    }
    // libzip opens an empty file as an empty archive; it is no package at all.
    if (bytes.empty()) throw LoadError(Tr("{1}: an empty file, not a Word document package", name));
    auto stored = std::make_shared<StoredArchive>();
    stored->file = name;
    stored->bytes = std::move(bytes);
    ZipError error;
    ZipSourceHandle source(zip_source_buffer_create(stored->bytes.data(), stored->bytes.size(), 0, &error.error));
    if (!source) throw LoadError(Tr("{1}: not a Word document package", name));
    ZipHandle archive(zip_open_from_source(source.get(), ZIP_RDONLY, &error.error));
    if (!archive) throw LoadError(Tr("{1}: not a Word document package", name));
    source.release();  // the archive owns it now

    Package package;
    package.stored_ = stored;
    std::set<std::string> names;
    std::uint64_t package_left = kMaxPackageBytes;
    zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_uint64_t index = static_cast<zip_uint64_t>(i);
        const char* entry_name = zip_get_name(archive.get(), index, ZIP_FL_ENC_RAW);
        if (!entry_name) throw LoadError(Tr("{1}: damaged package: {2}", name, zip_strerror(archive.get())));
        PackageEntry entry;
        entry.name = entry_name;
        switch (EntryNameProblem(entry.name)) {
        case EntryNameFault::None:
            break;
        case EntryNameFault::Empty:
            throw LoadError(Tr("{1}: refused: entry \"{2}\" has an empty name", name, entry.name));
        case EntryNameFault::NotUtf8:
            throw LoadError(Tr("{1}: refused: entry \"{2}\" has a name that is not UTF-8", name, entry.name));
        case EntryNameFault::ControlCharacter:
            throw LoadError(Tr("{1}: refused: entry \"{2}\" has a control character in its name", name, entry.name));
        case EntryNameFault::EscapesPackage:
            throw LoadError(Tr("{1}: refused: entry \"{2}\" escapes the package", name, entry.name));
        }
        // Part names differ by more than case; the same name twice could never be written back.
        if (!names.insert(Lower(entry.name)).second) {
            throw LoadError(Tr("{1}: refused: entry \"{2}\" appears more than once", name, entry.name));
        }
        entry.directory = entry.name.back() == '/';
        auto data = std::make_shared<std::string>(
            entry.directory ? std::string() : ReadEntryBytes(archive.get(), index, name, entry.name, package_left, stored->bytes.size()));
        if (IsXmlEntry(entry.name) && DeclaresDocumentType(*data)) {
            throw LoadError(Tr("{1}: refused: entry \"{2}\" holds a document type declaration (DOCTYPE), which packages must not contain",
                               name, entry.name));
        }
        entry.data = std::move(data);
        entry.stored = index;
        package.entries_.push_back(std::move(entry));
    }
    stored->archive = std::move(archive);
    return package;
}

PackageEntry* Package::FindEntry(std::string_view name) {
    std::string wanted = Lower(name);
    for (PackageEntry& entry : entries_) {
        if (entry.name.size() == wanted.size() && Lower(entry.name) == wanted) return &entry;
    }
    return nullptr;
}

const PackageEntry* Package::Find(std::string_view name) const { return const_cast<Package*>(this)->FindEntry(name); }

std::string Package::BytesAgain(std::string_view name) const {
    const PackageEntry* entry = Find(name);
    if (!entry) return std::string();
    if (entry->data) return *entry->data;
    if (!entry->stored || !stored_ || !stored_->archive) return std::string();
    std::uint64_t package_left = kMaxPackageBytes;
    return ReadEntryBytes(stored_->archive.get(), *entry->stored, stored_->file, entry->name, package_left,
                          stored_->bytes.size());
}

void Package::Put(const std::string& name, std::string data) {
    auto bytes = std::make_shared<const std::string>(std::move(data));
    if (PackageEntry* entry = FindEntry(name)) {
        entry->data = std::move(bytes);
        entry->stored.reset();
        return;
    }
    entries_.push_back(PackageEntry{name, std::move(bytes), false, std::nullopt});
}

void Package::Remove(std::string_view name) {
    if (const PackageEntry* entry = FindEntry(name)) entries_.erase(entries_.begin() + (entry - entries_.data()));
}

std::string Package::TakeBytes(std::string_view name) {
    PackageEntry* entry = FindEntry(name);
    if (!entry || !entry->data) return std::string();
    if (!entry->stored || entry->data.use_count() > 1) return *entry->data;
    // Entries read from a file hold bytes made as a mutable string (Read), so moving them is sound.
    std::string bytes = std::move(const_cast<std::string&>(*entry->data));
    entry->data.reset();
    return bytes;
}

namespace {

// The zip of every entry, written into a buffer source that outlives the archive: the entries
// replaced from `replaced`, those unchanged since reading copied as stored from `stored`, the
// others deflated. Throws Error naming `name` when libzip cannot build it.
ZipSourceHandle BuildArchive(const std::vector<PackageEntry>& entries, const StoredArchive* stored,
                             const std::map<std::string, DeflatedBytes>& replaced, const std::string& name) {
    ZipError error;
    ZipSourceHandle buffer(zip_source_buffer_create(nullptr, 0, 0, &error.error));
    if (!buffer) throw Error(Tr("{1}: cannot be written: {2}", name, error.Text()));
    ZipHandle archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error.error));
    if (!archive) throw Error(Tr("{1}: cannot be written: {2}", name, error.Text()));
    zip_source_keep(buffer.get());  // the archive frees its reference on close; ours stays

    // [Content_Types].xml goes first, as Word writes it; the rest keep their order.
    std::vector<const PackageEntry*> order;
    for (const PackageEntry& entry : entries) {
        if (entry.name == "[Content_Types].xml") order.insert(order.begin(), &entry);
        else order.push_back(&entry);
    }
    // Read at zip_close: everything the sources point at lives until then, in place.
    std::deque<DeflatedBytes> deflated;
    std::deque<PrecompressedRead> reads;
    auto failed = [&] { return Error(Tr("{1}: cannot be written: {2}", name, zip_strerror(archive.get()))); };
    for (const PackageEntry* entry : order) {
        if (entry->directory) {
            // A folder holds nothing: stored, as zip tools write folders, it takes no deflater.
            const zip_int64_t index = zip_dir_add(archive.get(), entry->name.c_str(), ZIP_FL_ENC_UTF_8);
            if (index < 0 || zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) < 0)
                throw failed();
            continue;
        }
        zip_source_t* source = nullptr;
        auto it = replaced.find(entry->name);
        if (it == replaced.end() && entry->stored && stored) {
            source = zip_source_zip(archive.get(), stored->archive.get(), *entry->stored, ZIP_FL_COMPRESSED, 0, -1);
        } else {
            const DeflatedBytes* part = nullptr;
            if (it != replaced.end()) part = &it->second;
            else if (entry->data) part = &deflated.emplace_back(Deflate(*entry->data));
            else throw Error(Tr("{1}: cannot be written: {2}", name, Tr("entry \"{1}\" has no contents", entry->name)));
            source = zip_source_function(archive.get(), ReadPrecompressed, &reads.emplace_back(part));
        }
        zip_int64_t index = source ? zip_file_add(archive.get(), entry->name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (source) zip_source_free(source);
            throw failed();
        }
        // A stored (uncompressed) entry is deflated; a deflated one goes in as it is.
        if (zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, kDeflateLevel) < 0) throw failed();
    }
    if (zip_close(archive.get()) < 0) throw failed();
    archive.release();  // zip_close freed it
    return buffer;
}

} // namespace

std::string Package::ToBytes(const std::map<std::string, DeflatedBytes>& replaced, const std::string& name) const {
    ZipSourceHandle buffer = BuildArchive(entries_, stored_.get(), replaced, name);
    zip_stat_t stat;
    std::string bytes;
    const auto unreadable = [&] { return Error(Tr("{1}: cannot be written: {2}", name, Tr("cannot read the written package"))); };
    if (zip_source_stat(buffer.get(), &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE)) throw unreadable();
    bytes.resize(static_cast<size_t>(stat.size));
    if (zip_source_open(buffer.get()) < 0) throw unreadable();
    const zip_int64_t got = zip_source_read(buffer.get(), bytes.data(), stat.size);
    zip_source_close(buffer.get());
    if (got != static_cast<zip_int64_t>(stat.size)) throw unreadable();
    return bytes;
}

void Package::Write(const std::filesystem::path& file, const std::map<std::string, DeflatedBytes>& replaced) const {
    const std::string name = Utf8Path(file);
    ZipSourceHandle buffer = BuildArchive(entries_, stored_.get(), replaced, name);
    // Removed by its destructor on every way out but a commit.
    SaveFile save(file);
    int failure = WriteSourceTo(buffer.get(), save.Stream(), name);
    // On the disk before the rename, and the rename on the disk after: a power cut leaves the old
    // file or the whole new one under the name.
    DiskFlush& flush = CurrentDiskFlush();
    if (failure == 0) failure = flush.File(save.Stream());
    const std::string reason = failure != 0 ? std::string(std::strerror(failure)) : save.Commit();
    if (!reason.empty()) throw Error(Tr("{1}: cannot be written: {2}", name, reason));
    if (const int folder_failure = flush.Folder(file.parent_path()); folder_failure != 0)
        throw Error(Tr("{1}: cannot be written: {2}", name, std::strerror(folder_failure)));
}

} // namespace engine
