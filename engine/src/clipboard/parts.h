#pragma once
// Relationships of the main part and the parts they point at, for carrying pasted content
// from one package into another.
#include "clipboard/namespaces.h"
#include "model/document_impl.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // The internal part's own relationships (a header's pictures, a chart's workbook), each
    // with its id in the part, carried along with it.
    std::string id;
    std::vector<CopiedRelationship> relationships;
    bool back = false;  // names a part on the way to it (a cycle): it points at that part's copy
    // An internal target the source package has no part for: it cannot be carried, and what
    // refers to it is not pasted.
    bool missing = false;
    // A diagram's data part: the id of the relationship of the same source part that names the
    // diagram's drawing, which the data part's bytes name (its dsp:dataModelExt relId); empty
    // for any other part.
    std::string drawing_id;
};

// The relationship `id` of part `from` (a part name in the package) with its part, marked
// missing when its internal target names no part; nullopt when there is no such relationship.
std::optional<CopiedRelationship> FindRelationship(DocumentImpl& document, const std::string& from, const std::string& id);
// FindRelationship for each of `ids` (repeats allowed), by id; an id naming no relationship is
// left out. A diagram's data part brings the relationship of `from` its bytes name as well (the
// diagram's drawing), so that a paste can carry both. Empty for no ids.
std::map<std::string, CopiedRelationship> FindRelationships(DocumentImpl& document, const std::string& from,
                                                            const std::vector<std::string>& ids);

// `wanted` when the package has no part of that name, else the name with "_1", "_2", …
// before its extension.
std::string UnusedPartName(const DocumentImpl& document, const std::string& wanted);

// Gives every relationship reference below `content` (attributes the namespaces make
// relationship ids) a relationship of part `to` in `document` to what it named in the source;
// a reference with nothing behind it in the source is removed, and an element referring to a
// missing part is removed whole. References to the same source id share one new relationship,
// and references to the same source part one copy of it. A diagram's data part copied so gets
// its drawing carried too, and its copy names the drawing's new relationship (or, when the
// drawing cannot be carried, no longer names one: Word draws the diagram again from its data).
void CarryRelationships(DocumentImpl& document, const std::string& to, Node content, const Namespaces& namespaces,
                        const std::map<std::string, CopiedRelationship>& relationships);

// The part the main part's first relationship of this type names (matched by the type's last
// path segment, as in ".../footnotes"); empty when there is none.
std::string RelatedPart(DocumentImpl& document, std::string_view type_name);
// Makes `part` a part of the package related from the main part by a relationship of type
// `type_uri` and declares its content type; the part's bytes are the caller's to add.
void RelateNewPart(DocumentImpl& document, const std::string& part, const std::string& type_uri, const std::string& content_type);

} // namespace engine
