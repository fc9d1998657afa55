#pragma once
// The automation interface over the embedded document engine: each call maps one to one onto
// an engine call; engine failures become AutomationError naming the Word call.
#include "runtime/word_automation.h"

#include <engine/document.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace fill {

class EngineWordDocument;
class EngineWordSelection;

class EngineWordApplication : public WordApplication {
public:
    explicit EngineWordApplication(ConnectKind kind);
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
    bool Connected() const { return connected_; }
    bool Visible() const { return visible_; }
    // The engine document opened from file, or nullptr when none was.
    engine::Document* FindDocument(const std::filesystem::path& file);

private:
    struct OpenDocument;
    OpenDocument& Active();

    ConnectKind kind_;
    bool connected_ = false;
    bool visible_ = false;
    std::vector<std::unique_ptr<OpenDocument>> documents_;
};

} // namespace fill
