#include "xml/parsed_part_checks.h"

namespace engine {

PartFault ParsedPartProblem(const XmlDocument& document) {
    for (Node top = document.first_child(); top; top = top.next_sibling()) {
        if (top.type() == NodeType::doctype) return PartFault::DocumentType;
    }
    // Depth-first through first child, next sibling and parent links: no stack, no recursion.
    int depth = 0;
    Node n = document.first_child();
    while (n) {
        if (const Node child = n.first_child()) {
            n = child;
            if (++depth > kMaxNesting) return PartFault::TooDeep;
            continue;
        }
        Node next;
        while (n && !(next = n.next_sibling())) {
            n = n.parent();
            --depth;
        }
        n = next;
    }
    return PartFault::None;
}

} // namespace engine
