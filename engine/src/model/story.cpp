#include "model/story.h"

#include "xml/text.h"

#include <cstdio>

namespace engine {

namespace {

bool IsOneCharacter(Node c) {
    static constexpr const char* kNames[] = {"w:tab", "w:br", "w:cr", "w:sym", "w:noBreakHyphen",
                                             "w:softHyphen", "w:drawing", "w:pict", "w:object"};
    for (const char* name : kNames) {
        if (Is(c, name)) return true;
    }
    return false;
}

int RunChildLength(Node c) {
    if (Is(c, "w:t")) return CodePoints(TextOf(c));
    return IsOneCharacter(c) ? 1 : 0;
}

int InlineLength(Node n) {
    if (IsRun(n)) return RunLength(n);
    if (!IsInlineContainer(n)) return 0;
    int length = 0;
    Node content = InlineContent(n);
    for (Node c = FirstElement(content); c; c = NextElement(c)) length += InlineLength(c);
    return length;
}

// A field's first run: text typed at its offset goes before the field, not into its result.
bool StartsField(Node n) {
    if (!IsRun(n)) return false;
    Node field = n.child("w:fldChar");
    return field && std::strcmp(field.attribute("w:fldCharType").value(), "begin") == 0;
}

void CollectRuns(Node parent, int& offset, std::vector<RunSpan>& out) {
    for (Node c = FirstElement(parent); c; c = NextElement(c)) {
        if (IsRun(c)) {
            int length = RunLength(c);
            out.push_back({c, offset, length});
            offset += length;
        } else if (IsInlineContainer(c)) {
            CollectRuns(InlineContent(c), offset, out);
        }
    }
}

bool FindOffset(Node parent, Node target, int& offset) {
    for (Node c = FirstElement(parent); c; c = NextElement(c)) {
        if (c == target) return true;
        if (IsInlineContainer(c)) {
            if (FindOffset(InlineContent(c), target, offset)) return true;
        } else {
            offset += InlineLength(c);
        }
    }
    return false;
}

// Copies a container without its content; returns the copy and where its content goes.
std::pair<Node, Node> ShallowCopy(Node container, Node destination) {
    Node copy = destination.append_child(container.name());
    for (Attribute a : container.attributes()) copy.append_copy(a);
    Node content = copy;
    for (Node c = FirstElement(container); c; c = NextElement(c)) {
        std::string_view name = c.name();
        if (Is(c, "w:sdtContent")) {
            content = copy.append_child("w:sdtContent");
        } else if (name.size() > 2 && name.substr(name.size() - 2) == "Pr") {
            copy.append_copy(c);
        }
    }
    return {copy, content};
}

bool HasContent(Node container) {
    Node content = InlineContent(container);
    for (Node c = FirstElement(content); c; c = NextElement(c)) {
        std::string_view name = c.name();
        if (!(name.size() > 2 && name.substr(name.size() - 2) == "Pr")) return true;
    }
    return false;
}

// A hyperlink or field left without content goes; content controls stay.
void PruneEmptyContainers(Node parent) {
    for (Node c = FirstElement(parent); c; ) {
        Node next = NextElement(c);
        if (IsInlineContainer(c) && InlineContent(c)) {
            PruneEmptyContainers(InlineContent(c));
            if (!Is(c, "w:sdt") && !HasContent(c)) parent.remove_child(c);
        }
        c = next;
    }
}

} // namespace

bool IsRun(Node n) { return Is(n, "w:r"); }

bool IsInlineContainer(Node n) {
    static constexpr const char* kNames[] = {"w:hyperlink", "w:ins", "w:smartTag", "w:customXml", "w:sdt",
                                             "w:fldSimple", "w:moveTo", "w:dir", "w:bdo"};
    for (const char* name : kNames) {
        if (Is(n, name)) return true;
    }
    return false;
}

Node InlineContent(Node container) {
    return Is(container, "w:sdt") ? container.child("w:sdtContent") : container;
}

int RunLength(Node run) {
    int length = 0;
    for (Node c = FirstElement(run); c; c = NextElement(c)) length += RunChildLength(c);
    return length;
}

int ParagraphLength(Node p) {
    int length = 0;
    for (Node c = FirstElement(p); c; c = NextElement(c)) length += InlineLength(c);
    return length;
}

std::vector<RunSpan> Runs(Node p) {
    std::vector<RunSpan> out;
    int offset = 0;
    CollectRuns(p, offset, out);
    return out;
}

Node RunAt(Node p, int offset) {
    for (const RunSpan& span : Runs(p)) {
        if (offset >= span.start && offset < span.start + span.length) return span.run;
    }
    return {};
}

int OffsetOf(Node p, Node node) {
    int offset = 0;
    FindOffset(p, node, offset);
    return offset;
}

std::string RunText(Node run, bool with_symbols) {
    std::string text;
    for (Node c = FirstElement(run); c; c = NextElement(c)) {
        if (Is(c, "w:t")) {
            text += TextOf(c);
        } else if (Is(c, "w:tab")) {
            text += '\t';
        } else if (Is(c, "w:br")) {
            text += std::strcmp(c.attribute("w:type").value(), "page") == 0 ? '\f' : '\v';
        } else if (Is(c, "w:cr")) {
            text += '\v';
        } else if (Is(c, "w:sym")) {
            if (!with_symbols) continue;
            unsigned code = 0;
            std::sscanf(c.attribute("w:char").value(), "%x", &code);
            AppendUtf8(text, code);
        } else if (Is(c, "w:noBreakHyphen")) {
            text += '\x1E';
        } else if (Is(c, "w:softHyphen")) {
            text += '\x1F';
        } else if (IsOneCharacter(c)) {
            text += '\x01';
        }
    }
    return text;
}

std::string ParagraphText(Node p, int from, int to) {
    std::string text;
    for (const RunSpan& span : Runs(p)) {
        if (span.length > 0) text += RunText(span.run);
    }
    if (from <= 0 && to >= CodePoints(text)) return text;
    return std::string(SliceCodePoints(text, from, to));
}

Node SplitRunAt(Node run, int offset) {
    Node second = run.parent().insert_child_after("w:r", run);
    for (Attribute a : run.attributes()) second.append_copy(a);
    if (Node properties = run.child("w:rPr")) second.append_copy(properties);
    int position = 0;
    Node c = run.first_child();
    while (c) {
        Node next = c.next_sibling();
        if (IsElement(c) && !Is(c, "w:rPr")) {
            int length = RunChildLength(c);
            if (position >= offset) {
                second.append_move(c);
            } else if (position + length > offset) {
                std::string text = TextOf(c);
                size_t cut = ByteOffset(text, offset - position);
                Node tail = second.append_child("w:t");
                SetText(tail, std::string_view(text).substr(cut));
                SetText(c, std::string_view(text).substr(0, cut));
            }
            position += length;
        }
        c = next;
    }
    return second;
}

InlineLocation LocateForInsert(Node p, int offset) {
    Node parent = p;
    int remaining = offset;
    for (;;) {
        Node c = FirstElement(parent);
        for (; c; c = NextElement(c)) {
            if (remaining == 0 && StartsField(c)) return {parent, c};
            int length = InlineLength(c);
            if (length == 0) continue;
            if (remaining == 0) return {parent, c};
            if (remaining < length) break;
            remaining -= length;
        }
        if (!c) return {parent, {}};
        if (IsRun(c)) return {parent, SplitRunAt(c, remaining)};
        parent = InlineContent(c);
    }
}

void RemoveChars(Node p, int from, int to) {
    if (to <= from) return;
    LocateForInsert(p, to);
    LocateForInsert(p, from);
    bool inside_container = false;
    for (const RunSpan& span : Runs(p)) {
        if (span.length > 0 && span.start >= from && span.start + span.length <= to) {
            Node parent = span.run.parent();
            inside_container = inside_container || parent != p;
            parent.remove_child(span.run);
        }
    }
    if (inside_container) PruneEmptyContainers(p);
}

Node SplitParagraph(Node p, int offset) {
    InlineLocation location = LocateForInsert(p, offset);
    Node second = p.parent().insert_child_after("w:p", p);
    if (Node properties = p.child("w:pPr")) {
        second.append_copy(properties);
        if (Node section = properties.child("w:sectPr")) properties.remove_child(section);
    }
    // The containers between p and the location are split too: each gets a copy in the
    // new paragraph that receives what follows the location.
    std::vector<Node> chain;
    for (Node n = location.parent; n != p; n = n.parent()) {
        if (!Is(n, "w:sdtContent")) chain.insert(chain.begin(), n);
    }
    Node destination = second;
    for (Node container : chain) {
        auto [copy, content] = ShallowCopy(container, destination);
        for (Node n = container.next_sibling(); n; ) {
            Node next = n.next_sibling();
            destination.append_move(n);
            n = next;
        }
        (void)copy;
        destination = content;
    }
    for (Node n = location.before; n; ) {
        Node next = n.next_sibling();
        destination.append_move(n);
        n = next;
    }
    return second;
}

void MoveInlineContent(Node from, Node to) {
    for (Node n = from.first_child(); n; ) {
        Node next = n.next_sibling();
        if (!Is(n, "w:pPr")) to.append_move(n);
        n = next;
    }
}

} // namespace engine
