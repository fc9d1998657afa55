// The block-copying sequences the fill programs run, on templates whose tables are separated
// by captions and empty paragraphs.
#include "engine/engine_test_util.h"

#include <engine/document.h>

#include <gtest/gtest.h>

using namespace engine_test;
using engine::Document;
using engine::Unit;

namespace {

using Outline = std::vector<std::string>;

// P"Таблица 1", T, P"", T(H), P"", T(R), P"Caption", T(N), P"".
std::unique_ptr<Document> Template() {
    return Body(P("Таблица 1") + T({{"t1"}}) + P("") + T({{"H1", "H2"}, {"h", "h"}}) + P("") +
                T({{"R1", "R2", "R3"}, {"r2", "", ""}, {"r3", "", ""}}) + P("Caption") + T({{"N"}, {"n"}, {"n"}, {"n"}}) + P(""));
}

void DuplicateTableBlock(Document& document) {
    auto& s = document.Selection();
    s.Copy();
    s.EndKey(Unit::Story);
    s.TypeParagraph();
    s.Paste();
}

TEST(DuplicateTableBlock, AWholeTableIsAppendedAsItsOwnLastTable) {
    auto document = Template();
    document->SelectCell(2, 2, 1);
    document->Selection().TypeText("filled");
    document->SelectTable(2);
    DuplicateTableBlock(*document);
    EXPECT_EQ(document->TableCount(), 5);
    EXPECT_EQ(document->Outline(), (Outline{"P Таблица 1", "T 1 x 1", "P ", "T 2 x 2", "P ", "T 3 x 3", "P Caption", "T 4 x 1",
                                            "P ", "T 2 x 2", "P "}));
    EXPECT_EQ(document->CellText(5, 2, 1), "filled");
}

TEST(DuplicateTableBlock, TheFirstTwoRowsAreAppendedAsTheirOwnTable) {
    auto document = Template();
    for (int copies = 1; copies <= 2; ++copies) {
        document->SelectCell(3, 1, 1);
        document->Selection().SelectRow();
        document->Selection().MoveDown(Unit::Line, 1, true);
        DuplicateTableBlock(*document);
        EXPECT_EQ(document->TableCount(), 4 + copies);
        EXPECT_EQ(document->Outline().end()[-2], "T 2 x 3");
        EXPECT_EQ(document->CellText(4 + copies, 2, 1), "r2");
    }
}

TEST(InsertBlockCopy, TheHeaderCopyThenTheRowsCopyBecomeTablesNAndNPlusOne) {
    const int h = 2, r = 3;
    int n = 4;
    auto document = Template();
    auto& s = document->Selection();
    document->SelectTable(h);
    s.Copy();
    document->SelectTable(n);
    s.MoveUp(Unit::Line, 1, false);
    s.TypeParagraph();
    s.TypeParagraph();
    s.MoveUp(Unit::Line, 1, false);
    s.Paste();
    s.Delete(Unit::Character, 1);
    EXPECT_EQ(document->TableCount(), 5);
    EXPECT_EQ(document->CellText(n, 1, 1), "H1");
    EXPECT_EQ(document->Outline(), (Outline{"P Таблица 1", "T 1 x 1", "P ", "T 2 x 2", "P ", "T 3 x 3", "P ", "T 2 x 2",
                                            "P Caption", "T 4 x 1", "P "}));

    document->SelectCell(r, 1, 1);
    s.SelectRow();
    s.MoveDown(Unit::Line, 1, true);
    s.Copy();
    document->SelectTable(n);
    s.MoveDown(Unit::Line, 1, false);
    s.TypeParagraph();
    s.TypeParagraph();
    s.MoveUp(Unit::Line, 1, false);
    s.Paste();
    s.Delete(Unit::Character, 1);
    EXPECT_EQ(document->TableCount(), 6);
    EXPECT_EQ(document->CellText(n, 1, 1), "H1");
    EXPECT_EQ(document->CellText(n + 1, 1, 1), "R1");
    EXPECT_EQ(document->CellText(n + 1, 2, 1), "r2");
    EXPECT_EQ(document->CellText(n + 2, 1, 1), "N");
    EXPECT_EQ(document->Outline(), (Outline{"P Таблица 1", "T 1 x 1", "P ", "T 2 x 2", "P ", "T 3 x 3", "P ", "T 2 x 2", "P ",
                                            "T 2 x 3", "P Caption", "T 4 x 1", "P "}));
}

TEST(SecondInstancePaste, AnotherDocumentsTablesAreAppendedInOrder) {
    auto a = Body(P("Акт") + T({{"a1"}}) + P("") + T({{"a2", "x"}}) + P("end of A"));
    auto b = Body(P("Лист 2") + T({{"b1"}, {"b1"}}) + P("") + T({{"b2", "y", "z"}}) + P(""));
    a->Selection().MoveEnd(Unit::Story, 1);
    a->Selection().MoveDown(Unit::Line, 1, false);
    a->Selection().TypeText("\r");
    a->Selection().TypeText("\r");
    b->Selection().WholeStory();
    b->Selection().Copy();
    b->Selection().MoveDown(Unit::Line, 1, false);
    a->Selection().PasteAndFormat(0);
    EXPECT_EQ(a->TableCount(), 4);
    EXPECT_EQ(a->CellText(3, 1, 1), "b1");
    EXPECT_EQ(a->CellText(4, 1, 3), "z");
    EXPECT_EQ(a->Outline(), (Outline{"P Акт", "T 1 x 1", "P ", "T 1 x 2", "P end of A", "P ", "P Лист 2", "T 2 x 1", "P ",
                                     "T 1 x 3", "P "}));
    EXPECT_EQ(b->TableCount(), 2);
}

} // namespace
