// The SHA-256 of a file's bytes through OpenSSL's libcrypto.
#include "runtime/office/file_sha256.h"

#include "runtime/errors.h"

#include "messages/translation.h"

#include <openssl/evp.h>

#include <fstream>
#include <memory>

namespace fill {

namespace fs = std::filesystem;

namespace {

struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

} // namespace

std::string FileSha256(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw FillError(messages::Tr("{1}: cannot be read", file.string()));
    std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        throw FillError(messages::Tr("{1}: cannot compute its SHA-256", file.string()));
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        EVP_DigestUpdate(context.get(), buffer, static_cast<size_t>(in.gcount()));
    if (in.bad())
        throw FillError(messages::Tr("{1}: cannot be read", file.string()));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_DigestFinal_ex(context.get(), digest, &size);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

} // namespace fill
