#pragma once
// Namespace prefixes of copied content: the ones it uses, and declaring them in the part it
// is pasted into.
#include "xml.h"

#include <map>
#include <string>
#include <string_view>

namespace engine {

// Prefix → URI.
using Namespaces = std::map<std::string, std::string>;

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
