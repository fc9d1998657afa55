#pragma once
// The automation interface over the embedded document engine: each call maps one to one onto
// an engine call; engine failures become AutomationError naming the Word call.
#include "runtime/word_automation.h"

#include <engine/document.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace fill {

class EngineWordDocument;
class EngineWordSelection;

// The file the engine loads for a document asked for by path (a converted copy of a template the
// engine cannot read itself); throws FillError when there is none.
using LoadableFile = std::function<std::filesystem::path(const std::filesystem::path&)>;
// The engine document for a document asked for by path (a copy of one held in memory, say);
// throws FillError or engine::Error when there is none.
using DocumentSource = std::function<std::unique_ptr<engine::Document>(const std::filesystem::path&)>;

class EngineWordApplication : public WordApplication {
public:
    // A component whose documents are loaded from the files loadable gives (the file itself when
    // it is empty).
    explicit EngineWordApplication(ConnectKind kind, LoadableFile loadable = {});
    // A component whose documents are the ones source gives.
    EngineWordApplication(ConnectKind kind, DocumentSource source);
    ~EngineWordApplication() override;

    void Connect() override;
    void Disconnect() override;
    void DocumentsOpen(const std::filesystem::path& file, OpenForm form) override;
    WordDocument& ActiveDocument() override;
    WordSelection& Selection() override;
    void SetVisible(bool visible) override;
    void ShowMe() override;
    void Activate() override;

    ConnectKind Kind() const { return kind_; }
    bool Visible() const { return visible_; }
    // The engine document opened from file, or nullptr when none was.
    engine::Document* FindDocument(const std::filesystem::path& file);

private:
    struct OpenDocument;
    OpenDocument& Active();

    ConnectKind kind_;
    DocumentSource source_;
    bool connected_ = false;
    bool visible_ = false;
    std::vector<std::unique_ptr<OpenDocument>> documents_;
};

} // namespace fill
