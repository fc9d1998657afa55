#pragma once
// Part names of a package and the relationship targets that name them.
#include <string>

namespace engine {

// The name of the part holding the relationships of `part` ("word/_rels/document.xml.rels").
std::string RelationshipsPartOf(const std::string& part);
// The folder of a part, with its trailing slash; empty for a part at the package's root.
std::string FolderOf(const std::string& part);
// What follows the last dot of the part's file name; empty when it has none.
std::string ExtensionOf(const std::string& part);
// The part a relationship target names, resolved against `folder` (the folder of the part that
// holds the relationship); "." and ".." steps are followed, never above the root; an empty
// target names the folder itself.
std::string ResolveTarget(const std::string& folder, const std::string& target);
// The name with its percent escapes decoded; the name itself when it has none or a bad one.
std::string Unescaped(const std::string& name);
// The target that names `part` from a relationship of part `from`: relative to from's folder,
// with what a URI may not hold (spaces, letters beyond ASCII, '%') percent-escaped.
std::string TargetFrom(const std::string& from, const std::string& part);

} // namespace engine
