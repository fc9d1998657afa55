#pragma once
// Checks on a parsed XML part before the engine works on it.
#include "xml/xml.h"

namespace engine {

// Deepest element nesting a parsed part may have. Documents nest a few dozen levels (tables in
// tables, content controls, drawings); a thousand leaves ample room while keeping every walk
// over the tree far from the stack's end and fast.
inline constexpr int kMaxNesting = 1000;

// What makes a parsed part unusable.
enum class PartFault {
    None,
    DocumentType,  // it holds a document type declaration
    TooDeep,       // its elements nest deeper than kMaxNesting
};

// The fault of a parsed part, None when it is fine.
PartFault ParsedPartProblem(const XmlDocument& document);

} // namespace engine
