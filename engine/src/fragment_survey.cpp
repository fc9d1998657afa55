#include "fragment_survey.h"

#include <utility>

namespace engine {

namespace {

// Whether each prefix the walk meets is bound to the relationships namespace at the source
// root; a handful of prefixes, each looked up once.
class RelationshipPrefixes {
public:
    explicit RelationshipPrefixes(Node source_root) : source_root_(source_root) {}

    bool Holds(std::string_view attribute) {
        if (LocalNameOf(attribute) == "relid") return true;
        const std::string_view prefix = PrefixOf(attribute);
        if (prefix.empty()) return false;
        for (const auto& [known, relationships] : known_) {
            if (known == prefix) return relationships;
        }
        const pugi::xml_attribute uri = source_root_.attribute(("xmlns:" + std::string(prefix)).c_str());
        const bool relationships = uri && IsRelationshipsUri(uri.value());
        known_.emplace_back(std::string(prefix), relationships);
        return relationships;
    }

private:
    Node source_root_;
    std::vector<std::pair<std::string, bool>> known_;
};

} // namespace

FragmentSurvey SurveyFragment(Node root, Node source_root) {
    FragmentSurvey survey;
    RelationshipPrefixes relationships(source_root);
    ForEachElementIn(root, [&](Node n) {
        const char* name = n.name();
        if (Is(n, "w:bookmarkStart") || Is(n, "w:bookmarkEnd")) survey.bookmark_markers.push_back(n);
        else survey.annotation_marks.Notice(n);
        if (LocalNameOf(name) == "docPr") ++survey.drawings;
        GatherPrefixes(n, survey.used_prefixes, survey.declared_prefixes);
        for (pugi::xml_attribute a : n.attributes()) {
            const std::string_view attribute = a.name();
            if (attribute == "w14:paraId" || attribute == "w14:textId") survey.paragraph_ids = true;
            if (relationships.Holds(attribute)) survey.relationship_ids.emplace_back(a.value());
        }
    });
    return survey;
}

} // namespace engine
