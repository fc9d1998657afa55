/*
 * Serializes a node and everything below it to unformatted XML text. print sets up a buffer in
 * front of the caller's writer and walks the subtree without recursion, so deep nesting uses no
 * extra call stack. The walk writes each node's opening part on the way down and the end tags of
 * elements on the way up. Text and attribute values are escaped by separate rules, and the
 * buffer's destructor delivers the last piece.
 */
#include "xml/xml_tree.h"

#include <cstring>

namespace engine {

namespace {

// Gathers small pieces and hands them to the writer in large ones.
class Output {
public:
    explicit Output(XmlWriter& writer) : writer_(writer) {}
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    // The writer must outlive this object, since the remaining bytes reach it only here.
    ~Output() { Flush(); }

    void Put(const char* data, size_t size) {
        // used_ never exceeds kSize, so the subtraction cannot wrap.
        if (size > kSize - used_) {
            // Flushing first keeps the output in order, also when a piece larger than the whole
            // buffer then goes straight to the writer.
            Flush();
            if (size > kSize) {
                writer_.write(data, size);
                return;
            }
        }
        std::memcpy(buffer_ + used_, data, size);
        used_ += size;
    }
    void Put(const char* text) { Put(text, std::strlen(text)); }
    void Put(std::string_view text) { Put(text.data(), text.size()); }
    void Put(char c) {
        if (used_ == kSize) Flush();
        buffer_[used_++] = c;
    }
    void Flush() {
        if (used_) writer_.write(buffer_, used_);
        used_ = 0;
    }

private:
    static constexpr size_t kSize = 64 * 1024;
    XmlWriter& writer_;
    char buffer_[kSize];
    size_t used_ = 0;
};

// Characters below 32 the text may not hold raw are written as two-digit references.
void PutReference(Output& out, unsigned char c) {
    const char reference[] = {'&', '#', static_cast<char>('0' + c / 10), static_cast<char>('0' + c % 10), ';'};
    out.Put(reference, sizeof reference);
}

void PutText(Output& out, const char* s) {
    for (;;) {
        // Runs that need no escaping are copied whole. The unsigned cast keeps bytes from 128 up,
        // as in UTF-8, from counting as control characters; the terminating zero also stops the
        // run.
        const char* plain = s;
        while (static_cast<unsigned char>(*s) >= 32 ? (*s != '&' && *s != '<' && *s != '>') : (*s == '\t' || *s == '\n' || *s == '\r')) ++s;
        out.Put(plain, static_cast<size_t>(s - plain));
        const unsigned char c = static_cast<unsigned char>(*s);
        if (c == '\0') return;
        if (c == '&') out.Put("&amp;", 5);
        else if (c == '<') out.Put("&lt;", 4);
        else if (c == '>') out.Put("&gt;", 4);
        else PutReference(out, c);
        ++s;
    }
}

// Unlike in text, tab, newline and carriage return become references here, because an XML parser
// turns raw ones in an attribute value into spaces.
void PutAttributeValue(Output& out, const char* s) {
    for (;;) {
        const char* plain = s;
        while (static_cast<unsigned char>(*s) >= 32 && *s != '&' && *s != '<' && *s != '"') ++s;
        out.Put(plain, static_cast<size_t>(s - plain));
        const unsigned char c = static_cast<unsigned char>(*s);
        if (c == '\0') return;
        if (c == '&') out.Put("&amp;", 5);
        else if (c == '<') out.Put("&lt;", 4);
        else if (c == '"') out.Put("&quot;", 6);
        else PutReference(out, c);
        ++s;
    }
}

void PutAttributes(Output& out, Node n) {
    n.visit_attributes([&out](std::string_view name, const char* value) {
        out.Put(' ');
        out.Put(name);
        out.Put("=\"", 2);
        PutAttributeValue(out, value);
        out.Put('"');
    });
}

// A "]]>" inside is split across two sections; an empty value is one empty section.
void PutCdata(Output& out, const char* s) {
    do {
        const char* start = s;
        while (*s && !(s[0] == ']' && s[1] == ']' && s[2] == '>')) ++s;
        // The cut falls between "]]" and ">": "a]]>b" becomes a section holding "a]]" and one
        // holding ">b".
        if (*s) s += 2;
        out.Put("<![CDATA[", 9);
        out.Put(start, static_cast<size_t>(s - start));
        out.Put("]]>", 3);
    } while (*s);
}

// Everything but an element's end tag.
void PutOpening(Output& out, Node n) {
    switch (n.type()) {
    case NodeType::element:
        out.Put('<');
        out.Put(n.name_view());
        PutAttributes(out, n);
        // A childless element is closed here, which fits PutTree: it writes an end tag only when
        // climbing back from a child.
        out.Put(n.first_child() ? ">" : "/>");
        break;
    case NodeType::pcdata:
        PutText(out, n.value());
        break;
    case NodeType::cdata:
        PutCdata(out, n.value());
        break;
    case NodeType::comment:
        out.Put("<!--", 4);
        out.Put(n.value());
        out.Put("-->", 3);
        break;
    case NodeType::pi:
        out.Put("<?", 2);
        out.Put(n.name_view());
        if (*n.value()) {
            out.Put(' ');
            out.Put(n.value());
        }
        out.Put("?>", 2);
        break;
    case NodeType::declaration:
        out.Put("<?", 2);
        out.Put(n.name_view());
        PutAttributes(out, n);
        out.Put("?>", 2);
        break;
    case NodeType::doctype:
        out.Put("<!DOCTYPE", 9);
        if (*n.value()) {
            out.Put(' ');
            out.Put(n.value());
        }
        out.Put('>');
        break;
    case NodeType::null:
    // A document has no markup of its own; PutTree goes on to its children.
    case NodeType::document:
        break;
    }
}

void PutTree(Output& out, Node top) {
    Node n = top;
    for (;;) {
        PutOpening(out, n);
        if (Node child = n.first_child()) {
            n = child;
            continue;
        }
        // Closes what is finished on the way up to the next sibling.
        for (;;) {
            // Tested before the sibling step, so that nodes beside `top` are not written.
            if (n == top) return;
            if (Node next = n.next_sibling()) {
                n = next;
                break;
            }
            n = n.parent();
            // The climb can also end at the document node, which has no end tag.
            if (n.type() == NodeType::element) {
                out.Put("</", 2);
                out.Put(n.name_view());
                out.Put('>');
            }
        }
    }
}

} // namespace

void Node::print(XmlWriter& writer) const {
    if (!index_) return;
    Output out(writer);
    PutTree(out, *this);
}

} // namespace engine
