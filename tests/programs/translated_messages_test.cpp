// The programs' messages in the user's language: Russian under LANG=ru_RU.UTF-8, English under
// LANG=C, for an error inside a recipe, an error that ends the fill, a loop that reads no line
// (whose translation puts its values in another order) and a data file that cannot be read.
#include "support/body_xml.h"
#include "support/russian_locale.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// Standard error for the test's folder and the system's text for a missing file.
using Expected = std::function<std::string(const std::string& dir, const std::string& no_such_file)>;

struct Case {
    const char* name;
    const char* program;
    const char* data_file;            // in the test's folder, beside a target without tables
    std::optional<std::string> data;  // none: the file is not there
    int status;
    Expected english, russian;
};

const Case kCases[] = {
    {"MissingTable", "fill-single-table", "lot.txt", "#1\nx\na\nb\nc\n", 1,
     [](const std::string&, const std::string&) {
         return "fill-single-table: recipe: Tables.Item(1).Cell(1, 2).Select: table 1 does not exist\n";
     },
     [](const std::string&, const std::string&) {
         return "fill-single-table: сценарий заполнения: Tables.Item(1).Cell(1, 2).Select: в документе нет таблицы 1\n";
     }},
    {"NoKindDigit", "fill-single-table", "lot.txt", "#\nx\n", 2,
     [](const std::string& dir, const std::string&) {
         return "fill-single-table: " + dir + "/lot.txt:1: line \"#\" has no second character where a kind digit was expected\n";
     },
     [](const std::string& dir, const std::string&) {
         return "fill-single-table: " + dir + "/lot.txt, строка 1: в строке «#» нет второго символа, а на его месте ожидалась цифра вида\n";
     }},
    {"StalledLot", "fill-refined-lots", "kpt.txt", "#1", 1,
     [](const std::string& dir, const std::string&) {
         return "fill-refined-lots: section 1: Tables.Item(2).Cell(1, 2).Select: table 2 does not exist\n"
                "fill-refined-lots: recipe stopped: " + dir +
                "/kpt.txt:1: a lot turn at table 2 read no new line of the data file; the recipe ends here\n";
     },
     [](const std::string& dir, const std::string&) {
         return "fill-refined-lots: раздел 1: Tables.Item(2).Cell(1, 2).Select: в документе нет таблицы 2\n"
                "fill-refined-lots: сценарий заполнения остановлен: " + dir +
                "/kpt.txt, строка 1: при заполнении таблицы 2 проход цикла «участок» не прочитал ни одной новой строки файла "
                "данных; сценарий заполнения на этом завершается\n";
     }},
    {"UnreadableDataFile", "fill-single-table", "missing.txt", std::nullopt, 2,
     [](const std::string& dir, const std::string& no_such_file) {
         return "fill-single-table: cannot read the data file " + dir + "/missing.txt: " + no_such_file + "\n";
     },
     [](const std::string& dir, const std::string& no_such_file) {
         return "fill-single-table: не удаётся прочитать файл данных " + dir + "/missing.txt: " + no_such_file + "\n";
     }},
};

// A case is shown by its name.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Each case's program run under a language in a folder of its own.
class TranslatedMessages : public ::testing::TestWithParam<Case> {
protected:
    // Runs the case's program under `lang` and compares its status and standard error with the
    // case's `expected` text.
    void ExpectMessages(const std::string& lang, Expected Case::*expected, const std::string& no_such_file) const
    {
        const Case& c = GetParam();
        TempDir dir;
        const fs::path data_file = dir / c.data_file;
        WriteDocument(fill::TargetDocumentPath(data_file.string()), Para("Нет таблиц"));
        if (c.data)
            WriteBytes(data_file, *c.data);
        const std::string program = std::string(FILL_BIN_DIR) + "/" + c.program;
        const ProgramRun run = RunCommandLine(UnderLang(lang) + "'" + program + "' '" + data_file.string() + "'", dir.path());
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.err, (c.*expected)(dir.path().string(), no_such_file));
    }
};

TEST_P(TranslatedMessages, AreInEnglishUnderTheCLocale) { ExpectMessages("C", &Case::english, std::strerror(ENOENT)); }

TEST_P(TranslatedMessages, AreInRussianUnderARussianLocale)
{
    const RussianLocale russian;
    if (!russian.Installed())
        GTEST_SKIP() << kNoRussianLocale;
    ExpectMessages(kRussianLocale, &Case::russian, russian.ErrorText(ENOENT));
}

INSTANTIATE_TEST_SUITE_P(Programs, TranslatedMessages, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
