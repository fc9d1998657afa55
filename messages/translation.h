#pragma once
// Every message the programs show, in the user's language: a message is looked up in the
// catalog of the text domain "cadastre-fill" for the locale's language (GNU gettext), and its
// numbered placeholders {1}, {2}, … are then filled with values, in whatever order the
// translation puts them. A message is marked for the catalog by a string literal as the first
// argument of Tr, TrNoop or (after its context) TrContext; po/extract-messages.sh collects them.
// On Windows, which has no gettext, the catalogs are compiled into the programs.
#include <concepts>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace messages {

// The gettext text domain: the catalogs are <language>/LC_MESSAGES/cadastre-fill.mo.
inline constexpr char kTextDomain[] = "cadastre-fill";

// The text with each placeholder {N} (N = 1, 2, …) replaced by values[N - 1]; a number past the
// values, {0}, and any other brace stay as they are. "" gives "".
std::string FillPlaceholders(std::string_view text, const std::vector<std::string>& values);

// The translation of `message` into the current language; `message` itself when there is none.
std::string Translation(std::string_view message);
// The translation of `message` where `context` tells it apart; `message` itself when there is none.
std::string Translation(std::string_view context, std::string_view message);

namespace detail {
inline std::string AsText(std::string_view text) { return std::string(text); }
template <std::integral Number>
    requires(!std::same_as<Number, char> && !std::same_as<Number, bool>)
std::string AsText(Number number)
{
    return std::to_string(number);
}
} // namespace detail

// The message in the user's language with its placeholders filled by the values (texts or
// integers); the English message, filled, when it has no translation.
template <class... Values>
std::string Tr(std::string_view message, const Values&... values)
{
    return FillPlaceholders(Translation(message), {detail::AsText(values)...});
}

// As Tr, for a message whose words alone could be read several ways: `context` (never shown)
// tells the translator which is meant.
template <class... Values>
std::string TrContext(std::string_view context, std::string_view message, const Values&... values)
{
    return FillPlaceholders(Translation(context, message), {detail::AsText(values)...});
}

// Marks a constant message for the catalog where it is defined, to be translated with
// Translation where it is shown; gives the message unchanged.
constexpr const char* TrNoop(const char* message) { return message; }

// Makes messages (and the system's error texts) follow the user's locale, from LC_ALL,
// LC_MESSAGES, LANG and LANGUAGE, with the catalogs under the running executable's
// ../share/locale; numbers keep the C locale's form. On Windows: Russian from the compiled-in
// catalog when $LANGUAGE starts with "ru", or, where it is not set, the user's interface language
// is Russian. An unknown locale or a missing catalog leaves the messages in English; never fails.
void UseSystemLanguage();

// Reads the translations from `locale_folder`/<language>/LC_MESSAGES/cadastre-fill.mo, as UTF-8,
// from now on; the locale stays as it is. A folder without catalogs leaves the messages in
// English. Does nothing on Windows.
void UseCatalogsIn(const std::filesystem::path& locale_folder);

} // namespace messages
