#pragma once
// The characters of a paragraph: each character of a w:t, and one each for a tab, break,
// symbol, special hyphen or embedded object. Runs are found in inline containers too.
#include "xml/xml.h"

#include <string>
#include <vector>

namespace engine {

// False for a null node.
bool IsRun(Node n);
// Hyperlinks, insertions, smart tags, custom XML, content controls, simple fields.
bool IsInlineContainer(Node n);
// Where a container keeps its runs (a content control's w:sdtContent); null when it has none.
Node InlineContent(Node container);

// Characters a run holds; 0 for a run of properties or field characters only.
int RunLength(Node run);
// Characters of a paragraph (its mark not counted).
int ParagraphLength(Node p);

// One run of a paragraph with its first character's offset.
struct RunSpan {
    Node run;
    int start = 0;
    int length = 0;
};
// Every run of p in order, empty ones included; empty for a paragraph without runs.
std::vector<RunSpan> Runs(Node p);
// The run holding the character at `offset`; null at or past the mark.
Node RunAt(Node p, int offset);
// Characters before `node` (a marker or run somewhere inside p); the length when not found.
int OffsetOf(Node p, Node node);

// Text of a run as Word reports it: tab '\t', break '\v', page break '\f', symbol as its
// private-use character, special hyphens U+001E / U+001F, an embedded object U+0001.
// Without `with_symbols`, a symbol adds nothing.
std::string RunText(Node run, bool with_symbols = true);
// Paragraph text from `from` to `to` (code points), mark excluded; empty for an empty range.
std::string ParagraphText(Node p, int from = 0, int to = 1 << 30);

// Where new inline content goes: before `before` in `parent`, or at parent's end.
struct InlineLocation {
    Node parent;
    Node before;
};
// The place for new content at `offset`: after every marker there, splitting a run when
// the offset falls inside it. An offset at or past the length gives the paragraph's end.
InlineLocation LocateForInsert(Node p, int offset);
// Splits a run before its character `offset` (0 < offset < length); returns the second half.
Node SplitRunAt(Node run, int offset);
// Removes the characters [from, to) of p; markers among them stay. Nothing for an empty range.
void RemoveChars(Node p, int from, int to);
// Splits p at `offset`: the content from there moves to a new paragraph after p that copies
// p's properties (its section break moves along). Returns the new paragraph.
Node SplitParagraph(Node p, int offset);
// Moves every inline child of `from` (its w:pPr excepted) to the end of `to`; nothing for an empty one.
void MoveInlineContent(Node from, Node to);

} // namespace engine
