#include "messages/translation.h"

#ifndef _WIN32
#include <libintl.h>

#include <clocale>
#include <system_error>
#endif

namespace messages {

#ifdef _WIN32

// The Windows programs have no catalogs: every message is its English text.
std::string Translation(std::string_view message) { return std::string(message); }

std::string Translation(std::string_view, std::string_view message) { return std::string(message); }

void UseSystemLanguage() {}

void UseCatalogsIn(const std::filesystem::path&) {}

#else

std::string Translation(std::string_view message)
{
    const std::string key(message);
    return dgettext(kTextDomain, key.c_str());
}

std::string Translation(std::string_view context, std::string_view message)
{
    // A catalog keeps a message with a context as "context\x04message" (what pgettext looks up).
    std::string key(context);
    key += '\x04';
    key += message;
    const char* translated = dgettext(kTextDomain, key.c_str());
    return translated == key.c_str() ? std::string(message) : std::string(translated);
}

void UseCatalogsIn(const std::filesystem::path& locale_folder)
{
    bindtextdomain(kTextDomain, locale_folder.c_str());
    bind_textdomain_codeset(kTextDomain, "UTF-8");
}

void UseSystemLanguage()
{
    std::setlocale(LC_ALL, "");
    // Numbers are read from data files and written into documents with a full stop, whatever
    // the user's locale writes them with.
    std::setlocale(LC_NUMERIC, "C");
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        UseCatalogsIn(executable.parent_path().parent_path() / "share" / "locale");
}

#endif

} // namespace messages
