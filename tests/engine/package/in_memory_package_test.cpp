// Documents held in memory: loaded from bytes, saved to bytes and copied, each as the file
// forms do it.
#include "engine/engine_test_util.h"

#include <engine/document.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace engine_test;
using engine::Document;
using engine::LoadError;

namespace {

// Binary mode keeps line endings untranslated, so the string holds the exact bytes on disk. A file
// that cannot be opened gives an empty string, not an error.
std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const std::string kBody = P("first") + T({{"a", "b"}, {"c", "d"}}) + P("last") + "<w:sectPr/>";

class InMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved once and read back, so that each test has the same package both as a file and as
        // bytes.
        Body(kBody)->Save(dir_ / "in.docx");
        bytes_ = FileBytes(dir_ / "in.docx");
    }
    TempDir dir_;
    std::string bytes_;
};

TEST_F(InMemoryTest, BytesLoadAndSaveAsTheFileDoes) {
    auto from_file = Document::Load(dir_ / "in.docx");
    // Table, row and column count from one: (1, 2, 1) is the cell holding "c".
    from_file->SelectCell(1, 2, 1);
    from_file->Selection().TypeText("new");
    from_file->Save(dir_ / "out.docx");

    auto from_bytes = Document::FromBytes(bytes_, "in memory");
    from_bytes->SelectCell(1, 2, 1);
    from_bytes->Selection().TypeText("new");
    // Whole archives are compared, so entry order, compression and zip headers must agree too, not
    // just the parts' text.
    EXPECT_EQ(from_bytes->SaveToBytes(), FileBytes(dir_ / "out.docx"));
    EXPECT_EQ(Document::FromBytes(from_bytes->SaveToBytes(), "again")->CellText(1, 2, 1), "new");
}

TEST_F(InMemoryTest, UneditedBytesSaveAsTheyWereStored) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before ReadZip opens it.
    std::ofstream(dir_ / "resaved.docx", std::ios::binary) << Document::FromBytes(bytes_, "in memory")->SaveToBytes();
    EXPECT_EQ(ReadZip(dir_ / "resaved.docx"), ReadZip(dir_ / "in.docx"));
}

TEST_F(InMemoryTest, BytesThatAreNoPackageAreRefusedNamingThem) {
    // The length 13 is the eight signature bytes plus the five of " rest".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 rest", 13), "a legacy binary Word document (OLE compound file), not Office Open XML"},
        {"just some text", "not a Word document package"},
        {"", "an empty file, not a Word document package"},
    };
    for (const auto& [bytes, message] : cases) {
        try {
            Document::FromBytes(bytes, "named input");
            ADD_FAILURE() << message << ": loaded";
        } catch (const LoadError& error) {
            // The name passed to FromBytes stands where a path would, as in "named input: not a
            // Word document package".
            EXPECT_EQ(std::string(error.what()), "named input: " + message);
        }
    }
}

TEST_F(InMemoryTest, EditingACloneLeavesTheOriginalAsItWas) {
    auto original = Document::FromBytes(bytes_, "original");
    const std::string saved_before = original->SaveToBytes();
    auto clone = original->Clone();
    EXPECT_EQ(clone->SaveToBytes(), saved_before);

    clone->SelectCell(1, 1, 2);
    clone->Selection().TypeText("changed");
    clone->Selection().InsertRowsBelow(1);
    EXPECT_EQ(clone->CellText(1, 1, 2), "changed");
    // One row inserted below turns the 2 x 2 table into 3 x 2.
    EXPECT_EQ(Document::FromBytes(clone->SaveToBytes(), "clone")->Outline(),
              (std::vector<std::string>{"P first", "T 3 x 2", "P last"}));
    EXPECT_EQ(original->CellText(1, 1, 2), "b");
    // Comparing all the bytes also catches a leaked change outside the one cell read above.
    EXPECT_EQ(original->SaveToBytes(), saved_before);
}

// A clone of an edited document holds the edits, and its selection starts over at the story's
// start, as in the document saved and loaded again.
TEST_F(InMemoryTest, ACloneHoldsTheEditsWithTheSelectionAtTheStart) {
    auto original = Document::FromBytes(bytes_, "original");
    original->SelectCell(1, 2, 2);
    original->Selection().TypeText(" edited");
    auto clone = original->Clone();
    auto reloaded = Document::FromBytes(original->SaveToBytes(), "reloaded");
    // Nothing is selected first, so the typed text shows where each selection stands: "first"
    // becomes "> first". A selection carried over by the clone would put it in the table instead.
    for (Document* document : {clone.get(), reloaded.get()}) document->Selection().TypeText("> ");
    EXPECT_EQ(clone->Outline(), (std::vector<std::string>{"P > first", "T 2 x 2", "P last"}));
    EXPECT_EQ(clone->SaveToBytes(), reloaded->SaveToBytes());
    EXPECT_EQ(clone->CellText(1, 2, 2), " edited");
}

} // namespace
