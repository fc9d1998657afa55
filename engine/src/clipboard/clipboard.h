#pragma once
// The engine's clipboard: one for the whole process, shared by every document as the system
// clipboard is; the desktop's own clipboard is never touched.
#include "model/document_impl.h"

namespace engine {

// Copies a snapshot of the selection; throws Error for an insertion point.
void Copy(DocumentImpl& document);
// Pastes the clipboard at the selection (replacing selected text); throws Error naming
// `call` when the clipboard is empty.
void Paste(DocumentImpl& document, const char* call);

} // namespace engine
