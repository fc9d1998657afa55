#pragma once
// Footnotes, endnotes and comments that copied content refers to: taken along with the copy
// and made anew under fresh ids wherever the content is pasted, as Word does, so that no note
// or comment is referred to twice and none is lost between documents.
#include "clipboard/namespaces.h"
#include "clipboard/parts.h"
#include "model/document_impl.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// What the notes and comments of a copy need from their own parts.
struct CopiedAnnotations {
    // One kind: footnotes, endnotes or comments.
    struct Kind {
        std::string part;                     // the part they came from in the source
        std::map<std::string, Node> items;    // w:footnote, w:endnote or w:comment by source id
        Namespaces namespaces;                // prefixes their content uses, with the source's URIs
        std::map<std::string, CopiedRelationship> relationships;  // by the source part's id
    };
    // What a comment's entries in commentsExtended, commentsIds and commentsExtensible held.
    struct CommentExtras {
        std::string done;      // w15:done
        std::string parent;    // source id of the comment it answers
        std::string date_utc;  // w16cex:dateUtc
    };

    std::shared_ptr<XmlDocument> store;  // the copied items
    Kind footnotes, endnotes, comments;
    std::map<std::string, CommentExtras> comment_extras;  // by source comment id

    bool Empty() const { return footnotes.items.empty() && endnotes.items.empty() && comments.items.empty(); }
};

// The note and comment marks below a fragment, in document order.
struct AnnotationMarks {
    std::vector<Node> footnotes, endnotes, comments;  // comments: range starts, range ends, references

    bool Empty() const { return footnotes.empty() && endnotes.empty() && comments.empty(); }
    // Files `n` under its kind when it is a note or comment mark; any other node is ignored.
    void Notice(Node n);
};

// Snapshots what the note and comment marks below `fragment` refer to in `source`. Marks with
// nothing behind them are dropped, and so are comment range marks whose comment's reference
// mark was not copied with them. A source part that does not parse counts as absent.
CopiedAnnotations CopyAnnotations(DocumentImpl& source, Node fragment);
// The same for marks already found in the fragment (in document order); nothing for none.
CopiedAnnotations CopyAnnotations(DocumentImpl& source, const AnnotationMarks& marks);

// Gives each note reference below `fragment` a new note, and each comment (range start, range
// end and reference) a new comment, in `target`, holding copies of the copied ones; creates the
// parts, relationships and content types the target lacks. Throws Error when one of the
// target's parts does not parse; nothing is changed for a fragment without marks.
void PasteAnnotations(DocumentImpl& target, Node fragment, const CopiedAnnotations& copied, bool same_document);

} // namespace engine
