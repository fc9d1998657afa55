#pragma once
// Run properties: what typed text copies, and the subscript/superscript switches.
#include "xml/xml.h"

#include <optional>

namespace engine {

// Font switches set at an insertion point, applied to the text typed next.
struct VertOverride {
    std::optional<bool> subscript;
    std::optional<bool> superscript;

    bool Empty() const { return !subscript && !superscript; }
};

// A detached copy of some run properties (possibly none), kept while their source is edited.
class RunProps {
public:
    RunProps() = default;
    // Copies `properties` (a w:rPr, or a paragraph mark's w:rPr); empty for a null node.
    explicit RunProps(Node properties);
    // Refers to `properties` where they are instead of copying them: for properties that stay
    // in their document, unchanged, until the last ApplyTo. Empty for a null node.
    static RunProps Borrowing(Node properties);
    // Gives `run` these properties, then applies the override; nothing to add leaves it bare.
    void ApplyTo(Node run, const VertOverride& override) const;

private:
    std::optional<XmlDocument> holder_;  // only for copied properties: a document costs allocations
    Node borrowed_;
};

// The properties typed text takes at (p, offset): the run before, else the run after, else
// the paragraph mark's.
RunProps PropsAt(Node p, int offset);
// PropsAt's properties borrowed where they are (RunProps::Borrowing): for typing at a point,
// which splits runs but never removes their properties.
RunProps BorrowedPropsAt(Node p, int offset);
// Applies a subscript/superscript switch to a run's own properties; an empty switch does nothing.
void ApplyVertOverride(Node run, const VertOverride& override);
// The w:vertAlign value of a run ("subscript", "superscript"), empty when it has none.
std::string VertAlignOf(Node run);
// True when the run's own properties make it bold.
bool IsBold(Node run);

} // namespace engine
