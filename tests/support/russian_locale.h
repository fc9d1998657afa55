#pragma once
// The Russian locale for the tests of translated messages: whether the system has it, and what
// the system's own error texts say in it.
#include <locale.h>
#include <stdlib.h>
#include <string.h>

#include <optional>
#include <string>

namespace testing_support {

inline constexpr char kRussianLocale[] = "ru_RU.UTF-8";

// The ru_RU.UTF-8 locale as a locale object, freed with it; null when the system lacks it.
// While it lives LANGUAGE is unset, since it would choose the language of messages over the
// locale's (the tests run with LANGUAGE=en); it is set again afterwards.
class RussianLocale {
public:
    RussianLocale() : locale_(newlocale(LC_ALL_MASK, kRussianLocale, static_cast<locale_t>(0)))
    {
        if (const char* language = getenv("LANGUAGE"))
            language_ = language;
        unsetenv("LANGUAGE");
    }
    ~RussianLocale()
    {
        if (language_)
            setenv("LANGUAGE", language_->c_str(), 1);
        if (locale_)
            freelocale(locale_);
    }
    RussianLocale(const RussianLocale&) = delete;
    RussianLocale& operator=(const RussianLocale&) = delete;

    bool Installed() const { return locale_ != static_cast<locale_t>(0); }
    locale_t Get() const { return locale_; }
    // The system's text for error number `error` in Russian (in English when it has no Russian).
    std::string ErrorText(int error) const { return strerror_l(error, locale_); }

private:
    locale_t locale_;
    std::optional<std::string> language_;
};

// Why a test of Russian messages cannot run here.
inline constexpr char kNoRussianLocale[] =
    "the ru_RU.UTF-8 locale is not installed (scripts/test.sh generates it with locale-gen)";

// The shell's prefix that runs a command under `lang` alone: LANG set, and LC_ALL, LC_MESSAGES
// and LANGUAGE, which would override it, unset.
inline std::string UnderLang(const std::string& lang)
{
    return "env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=" + lang + " ";
}

} // namespace testing_support
