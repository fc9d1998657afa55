// The Russian catalog: every message the sources mark is translated, none fuzzy and none stale,
// each translation keeps its message's placeholders; and messages looked up in it.
#include "messages/translation.h"
#include "support/catalog_entries.h"
#include "support/russian_locale.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

const fs::path kSources = FILL_SOURCE_DIR;
const fs::path kLocaleFolder = fs::path(FILL_BIN_DIR).parent_path() / "share" / "locale";

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// The numbers of the placeholders a text holds: "{2} of {1}" gives {1, 2}.
std::set<int> Placeholders(const std::string& text)
{
    static const std::regex placeholder(R"(\{([1-9][0-9]*)\})");
    std::set<int> numbers;
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
        numbers.insert(std::stoi((*it)[1]));
    return numbers;
}

TEST(RussianCatalog, TranslatesEveryMessageTheSourcesMarkAndNoOther)
{
    TempDir dir;
    const fs::path fresh = dir / "fresh.pot";
    const ProgramRun extracted = RunCommandLine("bash " + Quoted(kSources / "po" / "extract-messages.sh") + " " + Quoted(fresh), dir.path());
    ASSERT_EQ(extracted.status, 0) << extracted.err;
    const std::string po = Quoted(kSources / "po" / "ru.po"), pot = Quoted(kSources / "po" / "cadastre-fill.pot");
    struct Check {
        const char* what;
        std::string command;
    } checks[] = {
        {"po/ru.po lacks a translation, or has a fuzzy one, of a message the sources mark", "msgcmp " + po + " " + Quoted(fresh)},
        {"po/ru.po translates a message the sources no longer mark", "msgcmp --use-untranslated " + Quoted(fresh) + " " + po},
        {"po/cadastre-fill.pot lacks a message the sources mark", "msgcmp --use-untranslated " + pot + " " + Quoted(fresh)},
        {"po/cadastre-fill.pot holds a message the sources no longer mark", "msgcmp --use-untranslated " + Quoted(fresh) + " " + pot},
    };
    for (const auto& check : checks) {
        const ProgramRun run = RunCommandLine(check.command, dir.path());
        EXPECT_EQ(run.status, 0) << check.what << " (make messages-update, then translate):\n" << run.err;
    }
}

TEST(RussianCatalog, HasNoFuzzyOrUntranslatedEntry)
{
    TempDir dir;
    const ProgramRun run = RunCommandLine("msgfmt --check --statistics --output-file=/dev/null " + Quoted(kSources / "po" / "ru.po"), dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::regex_match(run.err, std::regex(R"([0-9]+ translated messages?\.\n)"))) << run.err;
}

TEST(RussianCatalog, EveryTranslationKeepsItsMessagesPlaceholders)
{
    const auto entries = CatalogEntries(kLocaleFolder / "ru" / "LC_MESSAGES" / (std::string(messages::kTextDomain) + ".mo"));
    ASSERT_FALSE(entries.empty());
    for (const auto& [message, translation] : entries)
        EXPECT_EQ(Placeholders(translation), Placeholders(message)) << message << "\n" << translation;
}

// Lookups in this thread under the Russian locale, with the build's catalogs.
class RussianMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!russian_.Installed())
            GTEST_SKIP() << kNoRussianLocale;
        messages::UseCatalogsIn(kLocaleFolder);
        previous_ = uselocale(russian_.Get());
    }
    void TearDown() override
    {
        if (previous_)
            uselocale(previous_);
    }

    RussianLocale russian_;
    locale_t previous_ = static_cast<locale_t>(0);
};

TEST_F(RussianMessages, AreTranslatedWithTheirValuesWhereTheTranslationPutsThem)
{
    using messages::Tr;
    using messages::TrContext;
    const std::pair<std::string, std::string> cases[] = {
        {Tr("table {1} has no cell ({2}, {3})", 3, 4, 5), "в таблице 3 нет ячейки (4, 5)"},
        {Tr("{1}:{2}: {3}", "lot.txt", 12, "x"), "lot.txt, строка 12: x"},
        {Tr("a {1} turn at table {2} read no new line of the data file; the recipe ends here",
            TrContext("loop over the data file", "lot"), 10),
         "при заполнении таблицы 10 проход цикла «участок» не прочитал ни одной новой строки файла данных; сценарий "
         "заполнения на этом завершается"},
        {TrContext("step of the fill", "section {1}", 2), "раздел 2"},
    };
    for (const auto& [translated, expected] : cases)
        EXPECT_EQ(translated, expected);
}

TEST_F(RussianMessages, AContextTellsTheSameWordsApart)
{
    EXPECT_EQ(messages::TrContext("step of the fill", "recipe"), "сценарий заполнения");
    EXPECT_EQ(messages::TrContext("another context", "recipe"), "recipe");
    EXPECT_EQ(messages::Tr("recipe"), "recipe");
}

TEST_F(RussianMessages, AMessageWithoutATranslationStaysInEnglish)
{
    EXPECT_EQ(messages::Tr("a message nobody marked {1}", 1), "a message nobody marked 1");
}

} // namespace
