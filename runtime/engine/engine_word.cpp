#include "runtime/engine/engine_word.h"

#include "runtime/errors.h"
#include "runtime/utf8_path.h"

#include "messages/translation.h"

#include <string>
#include <type_traits>
#include <utility>

namespace fill {

namespace {

// Runs one engine call, turning an engine failure into the Word call's error. The call's name is
// text, or what spells it out, asked for only when the call fails.
template <class Name, class Call>
auto Calling(const Name& name, Call&& call) -> decltype(call())
{
    try {
        return call();
    } catch (const engine::Error& error) {
        if constexpr (std::is_invocable_v<const Name&>)
            throw AutomationError(name(), error.what());
        else
            throw AutomationError(std::string(name), error.what());
    }
}

std::string Quoted(std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '"').append(text).append(1, '"');
    return quoted;
}

std::string Args(std::initializer_list<int> values)
{
    std::string out;
    for (int value : values) {
        if (!out.empty())
            out += ", ";
        out += std::to_string(value);
    }
    return out;
}

} // namespace

class EngineWordSelection : public WordSelection {
public:
    explicit EngineWordSelection(engine::Document& document) : document_(document) {}

    void TypeText(std::string_view text) override
    {
        Calling("Selection.TypeText", [&] { Get().TypeText(text); });
    }
    void TypeParagraph() override { Calling("Selection.TypeParagraph", [&] { Get().TypeParagraph(); }); }
    void InsertRowsBelow(int count) override
    {
        Calling([&] { return "Selection.InsertRowsBelow(" + Args({count}) + ")"; },
                [&] { Get().InsertRowsBelow(count); });
    }
    void InsertRows(int count) override
    {
        Calling([&] { return "Selection.InsertRows(" + Args({count}) + ")"; }, [&] { Get().InsertRows(count); });
    }
    void SelectRow() override { Calling("Selection.SelectRow", [&] { Get().SelectRow(); }); }
    void MoveDown(WdUnit unit, int count, WdExtend extend) override
    {
        Calling([&] { return MoveName("MoveDown", unit, count, extend); },
                [&] { Get().MoveDown(ToEngine(unit), count, extend == WdExtend::Extend); });
    }
    void MoveUp(WdUnit unit, int count, WdExtend extend) override
    {
        Calling([&] { return MoveName("MoveUp", unit, count, extend); },
                [&] { Get().MoveUp(ToEngine(unit), count, extend == WdExtend::Extend); });
    }
    void MoveRight(WdUnit unit, int count, WdExtend extend) override
    {
        Calling([&] { return MoveName("MoveRight", unit, count, extend); },
                [&] { Get().MoveRight(ToEngine(unit), count, extend == WdExtend::Extend); });
    }
    void MoveEnd(WdUnit unit, int count) override
    {
        Calling([&] { return "Selection.MoveEnd(" + Args({static_cast<int>(unit), count}) + ")"; },
                [&] { Get().MoveEnd(ToEngine(unit), count); });
    }
    void EndKey(WdUnit unit) override
    {
        Calling([&] { return "Selection.EndKey(" + Args({static_cast<int>(unit)}) + ")"; },
                [&] { Get().EndKey(ToEngine(unit)); });
    }
    void Collapse(WdCollapse direction) override
    {
        Calling([&] { return "Selection.Collapse(" + Args({static_cast<int>(direction)}) + ")"; },
                [&] { Get().Collapse(direction == WdCollapse::Start); });
    }
    void Delete(WdUnit unit, int count) override
    {
        Calling([&] { return "Selection.Delete(" + Args({static_cast<int>(unit), count}) + ")"; },
                [&] { Get().Delete(ToEngine(unit), count); });
    }
    void Copy() override { Calling("Selection.Copy", [&] { Get().Copy(); }); }
    void Paste() override { Calling("Selection.Paste", [&] { Get().Paste(); }); }
    void PasteAndFormat(int type) override
    {
        Calling([&] { return "Selection.PasteAndFormat(" + Args({type}) + ")"; }, [&] { Get().PasteAndFormat(type); });
    }
    void WholeStory() override { Calling("Selection.WholeStory", [&] { Get().WholeStory(); }); }
    void SetFontSubscript(int value) override
    {
        Calling("Selection.Font.Subscript", [&] { Get().SetSubscript(value != 0); });
    }
    void SetFontSuperscript(int value) override
    {
        Calling("Selection.Font.Superscript", [&] { Get().SetSuperscript(value != 0); });
    }
    void InsertSymbol(int character_number, std::string_view font, bool unicode) override
    {
        Calling([&] { return "Selection.InsertSymbol(" + Args({character_number}) + ", " + Quoted(font) + ")"; },
                [&] { Get().InsertSymbol(character_number, font, unicode); });
    }

private:
    engine::Selection& Get() { return document_.Selection(); }

    static engine::Unit ToEngine(WdUnit unit) { return static_cast<engine::Unit>(static_cast<int>(unit)); }
    static std::string MoveName(const char* move, WdUnit unit, int count, WdExtend extend)
    {
        std::string name = std::string("Selection.") + move + "(" + Args({static_cast<int>(unit), count});
        if (extend == WdExtend::Extend)
            name += ", 1";
        return name + ")";
    }

    engine::Document& document_;
};

class EngineWordDocument : public WordDocument {
public:
    explicit EngineWordDocument(engine::Document& document) : document_(document) {}

    void Select() override { Calling("ActiveDocument.Select", [&] { document_.Select(); }); }
    bool BookmarksExists(std::string_view name) override
    {
        return Calling([&] { return "Bookmarks.Exists(" + Quoted(name) + ")"; },
                [&] { return document_.BookmarkExists(name); });
    }
    void BookmarkRangeInsertAfter(std::string_view name, std::string_view text) override
    {
        Calling([&] { return "Bookmarks.Item(" + Quoted(name) + ").Range.InsertAfter"; },
                [&] { document_.BookmarkInsertAfter(name, text); });
    }
    void BookmarkSelect(std::string_view name) override
    {
        Calling([&] { return "Bookmarks.Item(" + Quoted(name) + ").Select"; }, [&] { document_.SelectBookmark(name); });
    }
    void TableSelect(int table) override
    {
        Calling([&] { return "Tables.Item(" + Args({table}) + ").Select"; }, [&] { document_.SelectTable(table); });
    }
    void TableCellSelect(int table, int row, int column) override
    {
        Calling([&] { return "Tables.Item(" + Args({table}) + ").Cell(" + Args({row, column}) + ").Select"; },
                [&] { document_.SelectCell(table, row, column); });
    }
    int TableRowsCount(int table) override
    {
        return Calling([&] { return "Tables.Item(" + Args({table}) + ").Rows.Count"; },
                       [&] { return document_.TableRowCount(table); });
    }

private:
    engine::Document& document_;
};

struct EngineWordApplication::OpenDocument {
    std::filesystem::path file;
    std::unique_ptr<engine::Document> document;
    EngineWordDocument automation_document;
    EngineWordSelection automation_selection;

    OpenDocument(std::filesystem::path path, std::unique_ptr<engine::Document> loaded)
        : file(std::move(path)), document(std::move(loaded)), automation_document(*document),
          automation_selection(*document) {}
};

EngineWordApplication::EngineWordApplication(ConnectKind kind, LoadableFile loadable)
    : kind_(kind), source_([loadable = std::move(loadable)](const std::filesystem::path& file) {
          return engine::Document::Load(loadable ? loadable(file) : file);
      }) {}

EngineWordApplication::EngineWordApplication(ConnectKind kind, DocumentSource source)
    : kind_(kind), source_(std::move(source)) {}
EngineWordApplication::~EngineWordApplication() = default;

// The engine is in-process, so a connection can always be had; there is no running instance
// to attach to, and each component stands for a Word of its own.
void EngineWordApplication::Connect() { connected_ = true; }

void EngineWordApplication::Disconnect() { connected_ = false; }

void EngineWordApplication::DocumentsOpen(const std::filesystem::path& file, OpenForm)
{
    connected_ = true;  // the first use of an unconnected component connects it
    const std::string call = "Documents.Open(" + Quoted(PathToUtf8(file)) + ")";
    std::unique_ptr<engine::Document> document;
    try {
        document = Calling(call, [&] { return source_(file); });
    } catch (const AutomationError&) {
        throw;
    } catch (const FillError& error) {
        throw AutomationError(call, error.what());
    }
    documents_.push_back(std::make_unique<OpenDocument>(file, std::move(document)));
}

EngineWordApplication::OpenDocument& EngineWordApplication::Active()
{
    if (documents_.empty())
        throw AutomationError("ActiveDocument", messages::Tr("no document is open"));
    return *documents_.back();
}

WordDocument& EngineWordApplication::ActiveDocument() { return Active().automation_document; }

WordSelection& EngineWordApplication::Selection() { return Active().automation_selection; }

void EngineWordApplication::SetVisible(bool visible) { visible_ = visible; }

void EngineWordApplication::ShowMe() { visible_ = true; }

void EngineWordApplication::Activate() {}

engine::Document* EngineWordApplication::FindDocument(const std::filesystem::path& file)
{
    for (auto& open : documents_)
        if (open->file == file)
            return open->document.get();
    return nullptr;
}

} // namespace fill
