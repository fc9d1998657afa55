#include "xml/strict_conversion.h"

#include "xml/strict_names.h"
#include "xml/strict_values.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view kWordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr std::string_view kPackageRelationshipsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
// The DrawingML namespaces whose lengths are English metric units and percentages thousandths.
constexpr std::array<std::string_view, 3> kDrawingNs{
    "http://schemas.openxmlformats.org/drawingml/2006/main",
    "http://schemas.openxmlformats.org/drawingml/2006/picture",
    "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing",
};

template <size_t N>
bool OneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements holding a table width (w:w with w:type): Strict writes a percentage as "50%", where
// Transitional writes fiftieths of a percent.
constexpr std::array<std::string_view, 6> kWidths{"tblW", "tcW", "tblInd", "tblCellSpacing", "wBefore", "wAfter"};
// Borders and margins whose sides Strict names start and end, Transitional left and right.
constexpr std::array<std::string_view, 5> kSided{"tblBorders", "tcBorders", "tblCellMar", "tcMar", "pBdr"};
// DrawingML attributes holding text, which a percent sign or a unit does not make a value.
constexpr std::array<std::string_view, 15> kDrawingTexts{"name", "descr", "title", "tooltip", "action", "tgtFrame", "invalidUrl",
                                                         "typeface", "panose", "uri", "prst", "fmla", "lang", "altLang", "bmk"};
// Elements whose w:val is a length in half points.
constexpr std::array<std::string_view, 7> kHalfPoints{"sz", "szCs", "kern", "position", "hps", "hpsRaise", "hpsBaseText"};

struct TwipsAttributes {
    std::string_view element;
    std::array<std::string_view, 7> attributes;
};
// Attributes that are lengths in twips, by element.
constexpr std::array<TwipsAttributes, 13> kTwips{{
    {"pgSz", {"w", "h"}},
    {"pgMar", {"top", "right", "bottom", "left", "header", "footer", "gutter"}},
    {"ind", {"left", "right", "start", "end", "hanging", "firstLine"}},
    {"spacing", {"before", "after", "line", "val"}},
    {"tab", {"pos"}},
    {"gridCol", {"w"}},
    {"trHeight", {"val"}},
    {"col", {"w", "space"}},
    {"cols", {"space"}},
    {"framePr", {"w", "h", "hSpace", "vSpace", "x", "y"}},
    {"tblpPr", {"leftFromText", "rightFromText", "topFromText", "bottomFromText", "tblpX", "tblpY"}},
    {"fitText", {"val"}},
    {"defaultTabStop", {"val"}},
}};

bool IsTwips(std::string_view element, std::string_view attribute) {
    for (const TwipsAttributes& entry : kTwips) {
        if (entry.element == element) return OneOf(attribute, entry.attributes);
    }
    return false;
}

// One walk over a part, keeping the namespace declarations in scope.
class StrictConversion {
public:
    bool Run(XmlDocument& part) {
        struct Step {
            Node node;
            size_t scope;  // bindings in scope before the node's own; npos until it is entered
        };
        std::vector<Step> stack;
        for (Node c = LastElement(part); c; c = PrevElement(c)) stack.push_back({c, std::string::npos});
        while (!stack.empty()) {
            Step& step = stack.back();
            if (step.scope != std::string::npos) {
                bindings_.resize(step.scope);
                stack.pop_back();
                continue;
            }
            step.scope = bindings_.size();
            const Node node = step.node;
            Convert(node);
            for (Node c = LastElement(node); c; c = PrevElement(c)) stack.push_back({c, std::string::npos});
        }
        return changed_;
    }

private:
    struct Binding {
        std::string prefix;
        std::string uri;
    };

    std::string_view NamespaceOf(std::string_view qname, bool attribute) const {
        const std::string_view prefix = PrefixOf(qname);
        if (attribute && prefix.empty()) return {};
        for (auto b = bindings_.rbegin(); b != bindings_.rend(); ++b) {
            if (b->prefix == prefix) return b->uri;
        }
        return {};
    }

    void Set(Attribute attribute, std::string_view value) {
        attribute.set_value(value);
        changed_ = true;
    }

    void Rename(Attribute attribute, std::string_view local) {
        const std::string_view prefix = PrefixOf(attribute.name_view());
        attribute.set_name(prefix.empty() ? std::string(local) : std::string(prefix) + ":" + std::string(local));
        changed_ = true;
    }

    void Convert(Node element) {
        // Declarations first: the element's own name may use them.
        for (Attribute a : element.attributes()) {
            const std::string_view name = a.name_view();
            if (name != "xmlns" && !name.starts_with("xmlns:")) continue;
            if (const std::string_view transitional = TransitionalNamespace(a.value()); !transitional.empty()) Set(a, transitional);
            bindings_.push_back({std::string(name == "xmlns" ? std::string_view() : name.substr(6)), a.value()});
        }
        const std::string_view ns = NamespaceOf(element.name_view(), false);
        if (ns == kWordNs) ConvertWord(element);
        else if (OneOf(ns, kDrawingNs)) ConvertDrawing(element);
        else if (ns == kPackageRelationshipsNs && LocalNameOf(element.name_view()) == "Relationship") {
            Attribute type = element.attribute("Type");
            if (const std::string transitional = TransitionalRelationshipType(type.value()); !transitional.empty()) Set(type, transitional);
        }
    }

    void ConvertWord(Node element) {
        const std::string_view local = LocalNameOf(element.name_view());
        if ((local == "start" || local == "end") && OneOf(LocalNameOf(element.parent().name_view()), kSided)) {
            const std::string_view prefix = PrefixOf(element.name_view());
            element.set_name(std::string(prefix) + (prefix.empty() ? "" : ":") + (local == "start" ? "left" : "right"));
            changed_ = true;
        }
        const bool width = OneOf(local, kWidths) || OneOf(LocalNameOf(element.parent().name_view()), kSided);
        std::vector<Attribute> dropped;
        for (Attribute a : element.attributes()) {
            if (NamespaceOf(a.name_view(), true) != kWordNs) continue;
            const std::string_view name = LocalNameOf(a.name_view());
            const std::string_view value = a.value();
            if (local == "document" && name == "conformance") {
                dropped.push_back(a);
            } else if ((local == "jc" || local == "lvlJc") && name == "val") {
                if (value == "start") Set(a, "left");
                else if (value == "end") Set(a, "right");
            } else if (width && name == "w") {
                if (const auto percent = Percentage(value)) Set(a, Rounded(*percent * 50));
                else if (const auto twips = UniversalMeasure(value, kTwipsPerPoint)) Set(a, std::to_string(*twips));
            } else if ((local == "w" && name == "val") || (local == "zoom" && name == "percent")) {
                if (const auto percent = Percentage(value)) Set(a, Rounded(*percent));
            } else if (name == "val" && OneOf(local, kHalfPoints)) {
                if (const auto halves = UniversalMeasure(value, kHalfPointsPerPoint)) Set(a, std::to_string(*halves));
            } else if (IsTwips(local, name)) {
                if (const auto twips = UniversalMeasure(value, kTwipsPerPoint)) Set(a, std::to_string(*twips));
            }
        }
        for (Attribute a : dropped) {
            element.remove_attribute(a);
            changed_ = true;
        }
        if (local == "ind") {
            for (Attribute a : element.attributes()) {
                if (NamespaceOf(a.name_view(), true) != kWordNs) continue;
                const std::string_view name = LocalNameOf(a.name_view());
                if (name == "start") Rename(a, "left");
                else if (name == "end") Rename(a, "right");
                else if (name == "startChars") Rename(a, "leftChars");
                else if (name == "endChars") Rename(a, "rightChars");
            }
        }
    }

    void ConvertDrawing(Node element) {
        const std::string_view local = LocalNameOf(element.name_view());
        for (Attribute a : element.attributes()) {
            const std::string_view value = a.value();
            // The namespace of a graphic's content.
            if (local == "graphicData" && a.name_view() == "uri") {
                if (const std::string_view transitional = TransitionalNamespace(value); !transitional.empty()) Set(a, transitional);
                continue;
            }
            if (!PrefixOf(a.name_view()).empty() || OneOf(a.name_view(), kDrawingTexts)) continue;
            // A bullet's size is a percentage with its sign in either form.
            if (const auto percent = Percentage(value); percent && local != "buSzPct") Set(a, Rounded(*percent * 1000));
            else if (const auto emu = UniversalMeasure(value, kEmuPerPoint)) Set(a, std::to_string(*emu));
        }
        if (local == "posOffset") {
            Node text = element.first_child();
            if (text && text.type() == NodeType::pcdata && !text.next_sibling()) {
                if (const auto emu = UniversalMeasure(text.value(), kEmuPerPoint)) {
                    text.set_value(std::to_string(*emu));
                    changed_ = true;
                }
            }
        }
    }

    std::vector<Binding> bindings_;
    bool changed_ = false;
};

} // namespace

bool ConvertStrictPart(XmlDocument& part) { return StrictConversion().Run(part); }

} // namespace engine
