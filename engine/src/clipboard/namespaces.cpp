#include "clipboard/namespaces.h"

#include <vector>

namespace engine {

namespace {

// Calls f with each prefix of a space-separated list (a markup-compatibility attribute's value).
template <typename F>
void ForEachListedPrefix(std::string_view list, F&& f) {
    size_t i = 0;
    while (i < list.size()) {
        size_t space = list.find(' ', i);
        if (space == std::string_view::npos) space = list.size();
        if (space > i) f(list.substr(i, space - i));
        i = space + 1;
    }
}

} // namespace

void PrefixSet::Add(std::string_view prefix) {
    if (!Contains(prefix)) prefixes_.emplace_back(prefix);
}

bool PrefixSet::Contains(std::string_view prefix) const {
    for (const std::string& p : prefixes_) {
        if (p == prefix) return true;
    }
    return false;
}

void PrefixScope::Enter(Node element, size_t depth) {
    while (!declarations_.empty() && declarations_.back().depth >= depth) declarations_.pop_back();
    for (Attribute a : element.attributes()) {
        const std::string_view name = a.name();
        if (PrefixOf(name) == "xmlns") declarations_.push_back({depth, std::string(LocalNameOf(name)), a.value()});
    }
}

const std::string* PrefixScope::Bound(std::string_view prefix) const {
    for (auto d = declarations_.rbegin(); d != declarations_.rend(); ++d) {
        if (d->prefix == prefix) return &d->uri;
    }
    return nullptr;
}

void GatherUnboundPrefixes(Node n, const PrefixScope& scope, PrefixSet& used) {
    auto use = [&](std::string_view prefix) {
        if (!prefix.empty() && !scope.Bound(prefix)) used.Add(prefix);
    };
    use(PrefixOf(n.name()));
    for (Attribute a : n.attributes()) {
        const std::string_view name = a.name(), prefix = PrefixOf(name), local = LocalNameOf(name);
        if (prefix == "xmlns") continue;
        use(prefix);
        // Markup-compatibility attributes list prefixes in their values.
        if (local == "Ignorable" || name == "Requires") ForEachListedPrefix(a.value(), use);
    }
}

Namespaces NamespacesFor(Node source_root, const PrefixSet& used) {
    Namespaces namespaces;
    for (const std::string& prefix : used.Items()) {
        if (prefix.empty() || prefix == "xml" || prefix == "xmlns") continue;
        Attribute uri = source_root.attribute(("xmlns:" + prefix).c_str());
        if (uri) namespaces[prefix] = uri.value();
    }
    return namespaces;
}

Namespaces UsedNamespaces(Node source_root, Node fragment) {
    PrefixSet used;
    ForEachElementInScope(fragment, [&](Node n, const PrefixScope& scope) { GatherUnboundPrefixes(n, scope, used); });
    return NamespacesFor(source_root, used);
}

bool IsRelationshipsUri(std::string_view uri) { return uri == kRelationshipsNs || uri == kStrictRelationshipsNs; }

bool IsRelationshipAttribute(Node element, std::string_view name, const Namespaces& namespaces) {
    if (LocalNameOf(name) == "relid") return true;
    const std::string_view prefix = PrefixOf(name);
    if (prefix.empty()) return false;
    const std::string declaration = "xmlns:" + std::string(prefix);
    for (Node n = element; n; n = n.parent()) {
        if (Attribute uri = n.attribute(declaration.c_str())) return IsRelationshipsUri(uri.value());
    }
    auto it = namespaces.find(std::string(prefix));
    return it != namespaces.end() && IsRelationshipsUri(it->second);
}

namespace {

// Renames the prefix in the names and markup-compatibility lists below root, except where a
// declaration of the content binds it: there it means what that declaration says.
void RenamePrefix(Node root, const std::string& from, const std::string& to) {
    auto renamed = [&](std::string_view name) { return to + ":" + std::string(LocalNameOf(name)); };
    ForEachElementInScope(root, [&](Node n, const PrefixScope& scope) {
        if (scope.Bound(from)) return;
        if (PrefixOf(n.name()) == from) n.set_name(renamed(n.name()).c_str());
        for (Attribute a : n.attributes()) {
            if (PrefixOf(a.name()) == from) a.set_name(renamed(a.name()).c_str());
            // Markup-compatibility attributes list prefixes in their values.
            std::string_view name = a.name();
            if (LocalNameOf(name) == "Ignorable" || name == "Requires") {
                std::string value;
                std::string_view rest = a.value();
                while (!rest.empty()) {
                    const size_t space = rest.find(' ');
                    std::string_view token = rest.substr(0, space);
                    if (!token.empty()) {
                        if (!value.empty()) value += ' ';
                        value += token == from ? to : std::string(token);
                    }
                    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
                }
                a.set_value(value.c_str());
            }
        }
    });
}

} // namespace

Namespaces DeclareNamespaces(Node target, Node root, const Namespaces& namespaces) {
    Namespaces result;
    for (const auto& [prefix, uri] : namespaces) {
        std::string name = prefix;
        for (int n = 1;; ++n) {
            Attribute existing = target.attribute(("xmlns:" + name).c_str());
            if (!existing) {
                target.append_attribute(("xmlns:" + name).c_str()) = uri.c_str();
                break;
            }
            if (uri == existing.value()) break;
            name = prefix + std::to_string(n);
        }
        if (name != prefix) RenamePrefix(root, prefix, name);
        result[name] = uri;
    }
    return result;
}

} // namespace engine
