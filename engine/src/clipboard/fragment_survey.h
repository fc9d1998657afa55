#pragma once
// One walk over copied content that finds everything copying and pasting it need: its
// bookmark markers and note and comment marks, the prefixes it uses, its relationship
// references, and what a paste must renumber or strip in it.
#include "clipboard/annotations.h"
#include "clipboard/namespaces.h"

#include <string>
#include <vector>

namespace engine {

struct FragmentSurvey {
    std::vector<Node> bookmark_markers;  // w:bookmarkStart and w:bookmarkEnd, in document order
    AnnotationMarks annotation_marks;
    // Prefixes used where no declaration of the content itself binds them: the source root's
    // bindings of them go where the content is pasted.
    PrefixSet unbound_prefixes;
    // Values of the attributes holding relationship ids, in document order (repeats kept), each
    // attribute's prefix resolved where it stands.
    std::vector<std::string> relationship_ids;
    int drawings = 0;                    // *:docPr elements
    bool paragraph_ids = false;          // some w14:paraId or w14:textId attribute
};

// Walks every element below `root` once; prefixes are resolved against `source_root`, the
// root element of the part the content was copied from. An empty survey for empty content.
FragmentSurvey SurveyFragment(Node root, Node source_root);

} // namespace engine
