#pragma once
// Namespace prefixes of copied content: the ones it uses, and declaring them in the part it
// is pasted into.
#include "xml/xml.h"

#include <map>
#include <string>
#include <string_view>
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

// Prefixes an element uses in its name and its attributes' names and in markup-compatibility
// lists (`used`), and those it declares (`declared`).
void GatherPrefixes(Node element, PrefixSet& used, PrefixSet& declared);
// The same for one attribute, its name split at the colon (`prefix` empty without one).
void GatherAttributePrefixes(std::string_view name, std::string_view prefix, std::string_view local, const char* value,
                             PrefixSet& used, PrefixSet& declared);
// The prefixes of `used` not in `declared`, with the URIs `source_root` binds them to; a prefix
// source_root does not bind is left out. Empty for empty sets.
Namespaces NamespacesFor(Node source_root, const PrefixSet& used, const PrefixSet& declared);
// True for a namespace URI of relationship ids (transitional or strict).
bool IsRelationshipsUri(std::string_view uri);

// The prefixes used below `content` but not declared there, with the URIs `source_root`
// binds them to; a prefix source_root does not bind is left out.
Namespaces UsedNamespaces(Node source_root, Node content);
// Declares each prefix on `target_root`; a prefix the target binds to another URI is renamed
// in `content`. Returns the prefixes as content uses them now.
Namespaces DeclareNamespaces(Node target_root, Node content, const Namespaces& namespaces);
// True for an attribute of `element` holding a relationship id: one in the relationships
// namespace, or o:relid. Its prefix is looked up on the element and its ancestors first (content
// may declare it itself), then in `namespaces`.
bool IsRelationshipAttribute(Node element, std::string_view name, const Namespaces& namespaces);

} // namespace engine
