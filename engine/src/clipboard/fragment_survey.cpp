#include "clipboard/fragment_survey.h"

#include <utility>

namespace engine {

namespace {

// Whether an attribute's prefix binds it to the relationships namespace: by a declaration of
// the content where it stands, else at the source root, where each prefix is looked up once.
class RelationshipPrefixes {
public:
    explicit RelationshipPrefixes(Node source_root) : source_root_(source_root) {}

    bool Holds(std::string_view prefix, std::string_view local, const PrefixScope& scope) {
        if (local == "relid") return true;
        if (prefix.empty()) return false;
        if (const std::string* uri = scope.Bound(prefix)) return IsRelationshipsUri(*uri);
        for (const auto& [known, relationships] : known_) {
            if (known == prefix) return relationships;
        }
        const Attribute uri = source_root_.attribute(("xmlns:" + std::string(prefix)).c_str());
        const bool relationships = uri && IsRelationshipsUri(uri.value());
        known_.emplace_back(std::string(prefix), relationships);
        return relationships;
    }

private:
    Node source_root_;
    std::vector<std::pair<std::string, bool>> known_;
};

// A qualified name split at its colon once, for the several checks made on it.
struct SplitName {
    explicit SplitName(std::string_view qname) : whole(qname) {
        const size_t colon = qname.find(':');
        if (colon != std::string_view::npos) {
            prefix = qname.substr(0, colon);
            local = qname.substr(colon + 1);
        } else {
            local = qname;
        }
    }
    std::string_view whole, prefix, local;
};

} // namespace

FragmentSurvey SurveyFragment(Node root, Node source_root) {
    FragmentSurvey survey;
    RelationshipPrefixes relationships(source_root);
    ForEachElementInScope(root, [&](Node n, const PrefixScope& scope) {
        const SplitName name(n.name());
        GatherUnboundPrefixes(n, scope, survey.unbound_prefixes);
        if (name.whole == "w:bookmarkStart" || name.whole == "w:bookmarkEnd") survey.bookmark_markers.push_back(n);
        else if (name.prefix == "w") survey.annotation_marks.Notice(n);
        if (name.local == "docPr") ++survey.drawings;
        for (Attribute a : n.attributes()) {
            const SplitName attribute(a.name());
            if (attribute.whole == "w14:paraId" || attribute.whole == "w14:textId") survey.paragraph_ids = true;
            if (relationships.Holds(attribute.prefix, attribute.local, scope)) survey.relationship_ids.emplace_back(a.value());
        }
    });
    return survey;
}

} // namespace engine
