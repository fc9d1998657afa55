// The SHA-256 of a file's bytes through Windows' CNG (bcrypt.dll).
#include "runtime/office/file_sha256.h"

#include "runtime/errors.h"
#include "runtime/utf8_path.h"

#include "messages/translation.h"

#include <windows.h>
#include <bcrypt.h>

#include <fstream>

namespace fill {

namespace fs = std::filesystem;

namespace {

// An open algorithm provider and a hash object over it, closed when the holder goes.
struct Sha256 {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    ~Sha256()
    {
        if (hash)
            BCryptDestroyHash(hash);
        if (algorithm)
            BCryptCloseAlgorithmProvider(algorithm, 0);
    }
};

} // namespace

std::string FileSha256(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw FillError(messages::Tr("{1}: cannot be read", PathToUtf8(file)));
    Sha256 sha;
    if (BCryptOpenAlgorithmProvider(&sha.algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0) < 0 ||
        BCryptCreateHash(sha.algorithm, &sha.hash, nullptr, 0, nullptr, 0, 0) < 0)
        throw FillError(messages::Tr("{1}: cannot compute its SHA-256", PathToUtf8(file)));
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        BCryptHashData(sha.hash, reinterpret_cast<PUCHAR>(buffer), static_cast<ULONG>(in.gcount()), 0);
    if (in.bad())
        throw FillError(messages::Tr("{1}: cannot be read", PathToUtf8(file)));
    unsigned char digest[32];
    if (BCryptFinishHash(sha.hash, digest, sizeof digest, 0) < 0)
        throw FillError(messages::Tr("{1}: cannot compute its SHA-256", PathToUtf8(file)));
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : digest) {
        hex += kHex[byte >> 4];
        hex += kHex[byte & 15];
    }
    return hex;
}

} // namespace fill
