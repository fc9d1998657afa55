#include "messages/translation.h"

#ifdef _WIN32
#include "messages/embedded_catalogs.h"
#include "messages/mo_catalog.h"

#include <windows.h>

#include <cstdlib>
#else
#include <libintl.h>

#include <clocale>
#include <system_error>
#endif

namespace messages {

#ifdef _WIN32

namespace {

// The catalog messages are looked up in; none (English) until UseSystemLanguage finds Russian.
const MoCatalog* current_catalog = nullptr;

// Whether the user wants Russian: the first language of $LANGUAGE where it is set, as the Linux
// programs read it, else the user's interface language.
bool RussianWanted()
{
    if (const char* languages = std::getenv("LANGUAGE"); languages && *languages)
        return std::string_view(languages).substr(0, 2) == "ru";
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN;
}

} // namespace

std::string Translation(std::string_view message)
{
    if (current_catalog)
        if (const auto translated = current_catalog->Find(message))
            return std::string(*translated);
    return std::string(message);
}

std::string Translation(std::string_view context, std::string_view message)
{
    if (current_catalog) {
        std::string key(context);
        key += '\x04';
        key += message;
        if (const auto translated = current_catalog->Find(key))
            return std::string(*translated);
    }
    return std::string(message);
}

void UseSystemLanguage()
{
    static const MoCatalog russian(EmbeddedCatalog("ru"));
    current_catalog = RussianWanted() ? &russian : nullptr;
}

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
