#pragma once
// Namespace prefixes of copied content: the ones it uses, and declaring them in the part it
// is pasted into.
#include "xml/xml.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Prefix → URI.
using Namespaces = std::map<std::string, std::string>;

// A handful of distinct prefixes, gathered element by element: content uses few, so a short
// list searched in place costs less than a tree of strings.
class PrefixSet {
public:
    void Add(std::string_view prefix);
    bool Contains(std::string_view prefix) const;
    bool Empty() const { return prefixes_.empty(); }
    const std::vector<std::string>& Items() const { return prefixes_; }

private:
    std::vector<std::string> prefixes_;
};

// The prefixes content declares itself, for a walk over it: a declaration holds for the element
// that makes it and everything below that element, and nowhere else.
class PrefixScope {
public:
    // Enters `element`, `depth` levels below the walk's root (1 for its children): the
    // declarations of the elements the walk has left are dropped and the element's own added.
    void Enter(Node element, size_t depth);
    // The URI a declaration in scope binds `prefix` to; null when none does (the prefix is bound
    // outside the content, if at all).
    const std::string* Bound(std::string_view prefix) const;

private:
    struct Declaration {
        size_t depth;
        std::string prefix;
        std::string uri;
    };
    std::vector<Declaration> declarations_;
};

// Visits every element below root in document order, root itself excluded, as
// visit(element, scope) with the declarations made between root and the element (itself
// included) in scope; iterative, so nesting depth costs no stack.
template <typename Visit>
void ForEachElementInScope(Node root, Visit&& visit) {
    std::vector<std::pair<Node, size_t>> stack;
    for (Node c = LastElement(root); c; c = PrevElement(c)) stack.emplace_back(c, 1);
    PrefixScope scope;
    while (!stack.empty()) {
        const auto [n, depth] = stack.back();
        stack.pop_back();
        scope.Enter(n, depth);
        visit(n, static_cast<const PrefixScope&>(scope));
        for (Node c = LastElement(n); c; c = PrevElement(c)) stack.emplace_back(c, depth + 1);
    }
}

// Adds to `used` each prefix the element uses, in its name, its attributes' names and its
// markup-compatibility lists, where no declaration in `scope` binds it: the prefixes the
// content needs bound where it is pasted.
void GatherUnboundPrefixes(Node element, const PrefixScope& scope, PrefixSet& used);
// The prefixes of `used` with the URIs `source_root` binds them to; a prefix source_root does
// not bind is left out. Empty for an empty set.
Namespaces NamespacesFor(Node source_root, const PrefixSet& used);
// True for a namespace URI of relationship ids (transitional or strict).
bool IsRelationshipsUri(std::string_view uri);

// The prefixes used below `content` where no declaration of the content binds them, with the
// URIs `source_root` binds them to; a prefix source_root does not bind is left out.
Namespaces UsedNamespaces(Node source_root, Node content);
// Declares each prefix on `target_root`; a prefix the target binds to another URI is renamed
// in `content`, wherever no declaration of the content binds it. Returns the prefixes as
// content uses them now.
Namespaces DeclareNamespaces(Node target_root, Node content, const Namespaces& namespaces);
// True for an attribute of `element` holding a relationship id: one in the relationships
// namespace, or o:relid. Its prefix is looked up on the element and its ancestors first (content
// may declare it itself), then in `namespaces`.
bool IsRelationshipAttribute(Node element, std::string_view name, const Namespaces& namespaces);

} // namespace engine
