// The name a fill takes when its filled copy's name is held by a program that has it open: the
// next free one beside it, its PDF and Word 97-2003 copies following it.
#include "runtime/standalone/fill_outputs.h"

#include <gtest/gtest.h>

#include <set>

namespace {

namespace fs = std::filesystem;

TEST(NextFreeOutputs, TakesTheFirstNumberAtWhichNoOutputIsTaken)
{
    struct Case {
        std::set<std::string> taken;
        bool pdf;
        std::string filled, pdf_name;
    };
    const Case cases[] = {
        {{}, false, "d/lot.filled (2).docx", ""},
        {{"d/lot.filled (2).docx"}, false, "d/lot.filled (3).docx", ""},
        {{"d/lot.filled (2).pdf"}, true, "d/lot.filled (3).docx", "d/lot.filled (3).pdf"},
        {{"d/lot.filled (2).pdf"}, false, "d/lot.filled (2).docx", ""},
        {{}, true, "d/lot.filled (2).docx", "d/lot.filled (2).pdf"},
    };
    for (const Case& c : cases) {
        fill::FillOutputs outputs{"d/lot.filled.docx", std::nullopt, std::nullopt};
        if (c.pdf)
            outputs.pdf = "d/lot.filled.pdf";
        const auto next = fill::NextFreeOutputs(outputs, [&](const fs::path& path) { return c.taken.contains(path.string()); });
        ASSERT_TRUE(next) << c.filled;
        EXPECT_EQ(next->filled.string(), c.filled);
        EXPECT_EQ(next->pdf ? next->pdf->string() : "", c.pdf_name) << c.filled;
        EXPECT_FALSE(next->doc);
    }
    EXPECT_FALSE(fill::NextFreeOutputs({"d/lot.filled.docx", std::nullopt, std::nullopt}, [](const fs::path&) { return true; }));
}

} // namespace
