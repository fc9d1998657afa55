#include "corpus/corpus_files.h"

#include <algorithm>
#include <cctype>

namespace corpus_testing {

namespace fs = std::filesystem;

std::vector<std::string> CorpusFiles(const fs::path& folder, std::string_view extension)
{
    std::vector<std::string> names;
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(folder, missing))
        if (entry.path().extension() == extension)
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    if (names.empty())
        names.emplace_back();
    return names;
}

std::string CorpusTestName(const ::testing::TestParamInfo<std::string>& info)
{
    if (info.param.empty())
        return "corpus_absent";
    std::string name = fs::path(info.param).stem().string();
    std::replace_if(name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
    return name;
}

} // namespace corpus_testing
