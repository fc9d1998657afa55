#include "support/ooxml_validator.h"

#include "support/package_checks.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <unistd.h>

namespace testing_support {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& path)
{
    std::string out = "'";
    for (char c : path.string())
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// What a command prints on standard output; its standard error is dropped.
std::string Output(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>/dev/null").c_str(), "r"), pclose);
    if (!pipe)
        throw std::runtime_error("cannot run " + command);
    std::string out;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get()))
        out.append(buffer, n);
    return out;
}

// FNV-1a over the bytes, continued from `hash`.
unsigned long long Fnv1a(std::string_view bytes, unsigned long long hash = 14695981039346656037ull)
{
    for (unsigned char c : bytes)
        hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// Names a cache entry by what the validator reads: a package's entries, names and bytes in
// order, so that two saves of one content (a zip's times differ) share it; a file that is no
// zip by its bytes.
std::string ContentKey(const fs::path& file)
{
    unsigned long long hash = Fnv1a("");
    size_t size = 0;
    try {
        for (const auto& [name, bytes] : ReadPackageEntries(file)) {
            hash = Fnv1a(bytes, Fnv1a(std::string_view(name.c_str(), name.size() + 1), hash));
            size += name.size() + bytes.size();
        }
    } catch (const std::runtime_error&) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        hash = Fnv1a(bytes, Fnv1a("no zip", hash));
        size = bytes.size();
    }
    char text[40];
    std::snprintf(text, sizeof text, "%016llx-%zu", hash, size);
    return text;
}

// A text field of an error; "" when it is absent or null (an error outside any part has no path).
std::string Field(const nlohmann::json& error, const char* name)
{
    const auto it = error.find(name);
    return it != error.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The name a file is validated under. The validator tells a package's kind by its extension and
// refuses any other; a template is a ".doc" holding a document package, so a name without a
// package extension is validated as a ".docx".
fs::path ValidatedName(const fs::path& file)
{
    std::string extension = file.extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* known : {".docx", ".docm", ".dotx", ".dotm", ".xlsx", ".pptx"})
        if (extension == known)
            return file.filename();
    return file.stem().string() + ".docx";
}

// A copy of a file in a folder of its own, removed with it.
class PrivateCopy {
public:
    explicit PrivateCopy(const fs::path& file)
    {
        std::string pattern = (fs::temp_directory_path() / "validator-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a folder for a copy of " + file.string());
        folder_ = pattern;
        path_ = folder_ / ValidatedName(file);
        fs::copy_file(file, path_);
    }
    ~PrivateCopy()
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    PrivateCopy(const PrivateCopy&) = delete;
    PrivateCopy& operator=(const PrivateCopy&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path folder_;
    fs::path path_;
};

} // namespace

std::optional<fs::path> FindValidator()
{
#ifdef OOXML_VALIDATOR
    const char* built_with = OOXML_VALIDATOR;
#else
    const char* built_with = nullptr;
#endif
    for (const char* configured : {static_cast<const char*>(std::getenv("OOXML_VALIDATOR")), built_with}) {
        if (configured && *configured && fs::exists(configured))
            return fs::path(configured);
    }
    return std::nullopt;
}

std::string ErrorKind(std::string_view id, std::string_view part, std::string_view description)
{
    std::string normalised;
    bool quoted = false;
    for (char c : description) {
        if (c == '\'') {
            normalised += quoted ? "…'" : "'";
            quoted = !quoted;
        } else if (!quoted) {
            normalised += c == '\n' || c == '\r' ? ' ' : c;  // one kind is one line
        }
    }
    if (quoted)
        normalised += "…";
    // A part copied under a fresh name ("footer1_2.xml") is of the kind of the part it copies.
    std::string base(part);
    const size_t dot = base.rfind('.');
    size_t cut = base.rfind('_', dot);
    if (dot != std::string::npos && cut != std::string::npos && cut + 1 < dot &&
        base.find_first_not_of("0123456789", cut + 1) == dot)
        base.erase(cut, dot - cut);
    return std::string(id) + " in " + base + ": " + normalised;
}

std::set<std::string> ValidatorErrorKinds(const fs::path& validator, const fs::path& file)
{
    // The validator writes back a package whose relationship targets are not valid URIs (it
    // rewrites them as "rewritten://<guid>"), so it only ever sees a private copy.
    const PrivateCopy copy(file);
    const std::string out = Output(Quoted(validator) + " " + Quoted(copy.path()));
    const nlohmann::json result = nlohmann::json::parse(out, nullptr, false);
    if (result.is_discarded() || !result.is_object() || !result.contains("errors"))
        throw std::runtime_error("the validator gave no result for " + file.string() + ": " + out);
    std::set<std::string> kinds;
    for (const auto& error : result["errors"])
        kinds.insert(ErrorKind(Field(error, "id"), Field(error, "path"), Field(error, "description")));
    return kinds;
}

std::set<std::string> CachedValidatorErrorKinds(const fs::path& validator, const fs::path& file, const fs::path& cache_folder)
{
    const fs::path entry = cache_folder / (ContentKey(file) + ValidatedName(file).extension().string() + ".kinds");
    if (std::ifstream in(entry); in) {
        std::set<std::string> kinds;
        std::string line;
        bool complete = false;
        while (std::getline(in, line)) {
            if (line == "end")
                complete = true;
            else
                kinds.insert(line);
        }
        if (complete)
            return kinds;
    }
    std::set<std::string> kinds = ValidatorErrorKinds(validator, file);
    // Written aside and renamed, so that tests running side by side never read half an entry.
    fs::create_directories(cache_folder);
    const fs::path aside = entry.string() + "." + std::to_string(getpid());
    {
        std::ofstream out(aside);
        for (const auto& kind : kinds)
            out << kind << '\n';
        out << "end\n";
    }
    fs::rename(aside, entry);
    return kinds;
}

std::vector<std::string> NewKinds(const std::vector<std::set<std::string>>& inputs, const std::set<std::string>& after)
{
    std::vector<std::string> added;
    for (const auto& kind : after) {
        bool known = false;
        for (const auto& input : inputs)
            known = known || input.count(kind);
        if (!known)
            added.push_back(kind);
    }
    return added;
}

} // namespace testing_support
