#pragma once
// Relationships of the main part and the parts they point at, for carrying pasted content
// from one package into another.
#include "document_impl.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {

// A relationship as the source package had it, with a snapshot of its part's bytes.
struct CopiedRelationship {
    std::string type;
    std::string target;  // as written, for an external target
    bool external = false;
    std::string part;    // the internal part's name in the source package
    std::shared_ptr<const std::string> bytes;
    std::string content_type;
    bool content_type_override = false;
};

// The main part's relationship `id` with its part; nullopt when there is none.
std::optional<CopiedRelationship> FindRelationship(DocumentImpl& document, const std::string& id);
// Adds the relationship to the main part, copying its part under a fresh name and declaring
// the content type when needed; returns the fresh relationship id.
std::string AddRelationship(DocumentImpl& document, const CopiedRelationship& relationship);

} // namespace engine
