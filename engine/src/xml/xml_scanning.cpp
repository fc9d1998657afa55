#include "xml/xml_reading.h"

#include "xml/huge_pages.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace engine {

namespace {

// What a byte can be in character data: anything not plain stops the fast copy loop.
enum ByteClass : uint8_t { kPlain, kLess, kAmp, kCr, kTabOrLf, kBracket, kQuote, kForbidden, kMulti };

constexpr auto kByteClasses = [] {
    std::array<ByteClass, 256> classes{};
    for (int b = 0; b < 0x20; ++b) classes[b] = kForbidden;
    classes['\t'] = kTabOrLf;
    classes['\n'] = kTabOrLf;
    classes['\r'] = kCr;
    classes['<'] = kLess;
    classes['&'] = kAmp;
    classes[']'] = kBracket;
    classes['"'] = kQuote;
    classes['\''] = kQuote;
    for (int b = 0x80; b < 0x100; ++b) classes[b] = kMulti;
    return classes;
}();

constexpr auto kNameBytes = [] {
    // 1: may start a name, 2: may follow in one; ASCII only, the rest is left to expat.
    std::array<uint8_t, 256> bytes{};
    for (int b = 'a'; b <= 'z'; ++b) bytes[b] = 1;
    for (int b = 'A'; b <= 'Z'; ++b) bytes[b] = 1;
    bytes['_'] = 1;
    bytes[':'] = 1;
    for (int b = '0'; b <= '9'; ++b) bytes[b] = 2;
    bytes['.'] = 2;
    bytes['-'] = 2;
    return bytes;
}();

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The length of the well-formed UTF-8 sequence of a character XML allows at `p`; 0 for any other.
size_t CharacterLength(const unsigned char* p, const unsigned char* end) {
    const size_t left = static_cast<size_t>(end - p);
    const unsigned char b = p[0];
    auto follows = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    if (b >= 0xC2 && b <= 0xDF) return left >= 2 && follows(p[1]) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        if (left < 3 || !follows(p[1]) || !follows(p[2])) return 0;
        if (b == 0xE0 && p[1] < 0xA0) return 0;  // overlong
        if (b == 0xED && p[1] >= 0xA0) return 0;  // a surrogate
        if (b == 0xEF && p[1] == 0xBF && p[2] >= 0xBE) return 0;  // U+FFFE, U+FFFF
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (left < 4 || !follows(p[1]) || !follows(p[2]) || !follows(p[3])) return 0;
        if (b == 0xF0 && p[1] < 0x90) return 0;  // overlong
        if (b == 0xF4 && p[1] >= 0x90) return 0;  // past U+10FFFF
        return 4;
    }
    return 0;
}

void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsXmlCharacter(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

// Reads XML in the form Word writes straight from the text into the tree: UTF-8, the predefined
// entities and character references, comments, processing instructions and CDATA, no document
// type. It gives up (false) on anything else or anything not well-formed, leaving that to expat.
class XmlScanner {
public:
    // With `release_read`, the pages of the text read past are given back as the scan goes.
    XmlScanner(Node parent, bool release_read)
        : tree_(*parent.tree_), top_(parent.index_), current_(parent.index_), release_read_(release_read) {}

    bool Scan(std::string_view text) {
        p_ = reinterpret_cast<const unsigned char*>(text.data());
        end_ = p_ + text.size();
        released_ = text.data();
        if (Left() >= 3 && p_[0] == 0xEF && p_[1] == 0xBB && p_[2] == 0xBF) p_ += 3;
        if (Left() >= 6 && std::memcmp(p_, "<?xml", 5) == 0 && IsSpace(static_cast<char>(p_[5]))) {
            if (!Declaration()) return false;
        }
        bool root_seen = false;
        for (;;) {
            if (current_ == top_) {
                while (p_ < end_ && IsSpace(static_cast<char>(*p_))) ++p_;
                if (p_ == end_) return root_seen;
                if (*p_ != '<') return false;
            } else {
                if (!Text()) return false;
                if (p_ == end_) return false;  // an element left open
            }
            // At '<', with nothing before it still in use.
            if (release_read_ && static_cast<size_t>(reinterpret_cast<const char*>(p_) - released_) >= kReleaseStep) {
                released_ = ReleasePages(released_, static_cast<size_t>(reinterpret_cast<const char*>(p_) - released_));
            }
            if (Left() < 2) return false;
            const unsigned char next = p_[1];
            if (next == '/') {
                if (current_ == top_ || !EndTag()) return false;
                if (current_ == top_) root_seen = true;
            } else if (next == '!') {
                if (Left() >= 4 && p_[2] == '-' && p_[3] == '-') {
                    if (!Comment()) return false;
                } else if (current_ != top_ && Left() >= 9 && std::memcmp(p_, "<![CDATA[", 9) == 0) {
                    if (!Cdata()) return false;
                } else {
                    return false;  // a document type, or markup out of place
                }
            } else if (next == '?') {
                if (!Instruction()) return false;
            } else {
                if (current_ == top_ && root_seen) return false;  // a second root
                bool empty = false;
                if (!StartTag(empty)) return false;
                if (empty && current_ == top_) root_seen = true;
            }
        }
    }

    // Removes what Scan appended after `before_last` (all of the parent's children when null).
    // An empty document is cleared whole, so that the texts stored for a long part given up on
    // late are freed before expat stores them again.
    void TakeBack(Node before_last) {
        if (top_ == Node::kDocumentIndex && !before_last) {
            tree_.Clear();
            return;
        }
        RemoveChildrenAfter(Node(&tree_, top_), before_last);
    }

private:
    size_t Left() const { return static_cast<size_t>(end_ - p_); }
    std::string_view View(const unsigned char* from, const unsigned char* to) const {
        return {reinterpret_cast<const char*>(from), static_cast<size_t>(to - from)};
    }

    uint32_t Add(NodeType type, uint32_t name) {
        const uint32_t fresh = tree_.NewNode(type, name);
        Node(&tree_, current_).Insert(fresh, 0);
        return fresh;
    }

    void AddValued(NodeType type, uint32_t name, std::string_view value) {
        const uint32_t node = Add(type, name);
        const uint32_t handle = tree_.Store(value);
        tree_.NodeAt(node).content = handle;
    }

    // A name of ASCII name characters at p_; empty when there is none (or it is not ASCII).
    std::string_view Name() {
        const unsigned char* start = p_;
        if (p_ == end_ || kNameBytes[*p_] != 1) return {};
        ++p_;
        while (p_ < end_ && kNameBytes[*p_] != 0) ++p_;
        if (p_ < end_ && *p_ >= 0x80) return {};
        return View(start, p_);
    }

    // The tree's id for a name read from the text. A part names the same few elements and
    // attributes over and over: the last name seen in each of 64 slots answers most of them
    // with one comparison of the name's first eight bytes, read in one load.
    uint32_t InternName(std::string_view name) {
        if (static_cast<size_t>(end_ - reinterpret_cast<const unsigned char*>(name.data())) < 8) return tree_.Intern(name);
        uint64_t head;
        std::memcpy(&head, name.data(), 8);
        if (name.size() < 8) head &= (uint64_t{1} << (8 * name.size())) - 1;
        CachedName& slot = names_[((head ^ name.size()) * 0x9E3779B97F4A7C15ull) >> 58];
        if (slot.head == head && slot.length == name.size() &&
            (name.size() <= 8 || std::memcmp(slot.text + 8, name.data() + 8, name.size() - 8) == 0)) {
            return slot.id;
        }
        const uint32_t id = tree_.Intern(name);
        slot = CachedName{head, static_cast<uint32_t>(name.size()), id, tree_.NameText(id)};
        return id;
    }

    bool SkipSpace() {
        const unsigned char* start = p_;
        while (p_ < end_ && IsSpace(static_cast<char>(*p_))) ++p_;
        return p_ != start;
    }

    bool Expect(std::string_view s) {
        if (Left() < s.size() || std::memcmp(p_, s.data(), s.size()) != 0) return false;
        p_ += s.size();
        return true;
    }
    bool Expect(char c) {
        if (p_ == end_ || *p_ != static_cast<unsigned char>(c)) return false;
        ++p_;
        return true;
    }

    // At '&': appends the character it stands for to `out`.
    bool Reference(std::string& out) {
        ++p_;
        if (p_ < end_ && *p_ == '#') {
            ++p_;
            const bool hex = p_ < end_ && *p_ == 'x';
            if (hex) ++p_;
            uint32_t c = 0;
            const unsigned char* digits = p_;
            for (; p_ < end_ && *p_ != ';'; ++p_) {
                unsigned digit;
                if (*p_ >= '0' && *p_ <= '9') digit = *p_ - '0';
                else if (hex && (*p_ | 0x20) >= 'a' && (*p_ | 0x20) <= 'f') digit = (*p_ | 0x20) - 'a' + 10;
                else return false;
                c = c * (hex ? 16 : 10) + digit;
                if (c > 0x10FFFF) return false;
            }
            if (p_ == end_ || p_ == digits || !IsXmlCharacter(c)) return false;
            ++p_;
            AppendUtf8(out, c);
            return true;
        }
        static constexpr std::pair<std::string_view, char> kEntities[] = {
            {"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"quot;", '"'}, {"apos;", '\''}};
        for (const auto& [name, c] : kEntities) {
            if (Expect(name)) {
                out += c;
                return true;
            }
        }
        return false;
    }

    // Text read in place, copied to scratch_ only once something in it is replaced.
    class Replacing {
    public:
        explicit Replacing(XmlScanner& scanner) : s_(scanner), run_(scanner.p_) {}
        // What was read up to p_, in scratch_, for the caller to append the replacement of the
        // bytes at p_; After() once p_ has passed them.
        std::string& Before() {
            if (!copying_) s_.scratch_.clear();
            copying_ = true;
            s_.scratch_.append(s_.View(run_, s_.p_));
            return s_.scratch_;
        }
        void After() { run_ = s_.p_; }
        // The text up to p_: a view of the input while nothing was replaced.
        std::string_view Finish() {
            if (!copying_) return s_.View(run_, s_.p_);
            s_.scratch_.append(s_.View(run_, s_.p_));
            return s_.scratch_;
        }

    private:
        XmlScanner& s_;
        const unsigned char* run_;
        bool copying_ = false;
    };

    // Passes the multi-byte character at p_; false when it is not one XML allows.
    bool SkipCharacter() {
        const size_t length = CharacterLength(p_, end_);
        p_ += length;
        return length != 0;
    }

    // Character data up to the next '<' or the end, stored as a text node when there is any.
    bool Text() {
        Replacing text(*this);
        for (;;) {
            while (p_ < end_ && kByteClasses[*p_] <= kPlain) ++p_;
            if (p_ < end_) {
                switch (kByteClasses[*p_]) {
                case kTabOrLf:
                case kQuote:
                    ++p_;
                    continue;
                case kMulti:
                    if (!SkipCharacter()) return false;
                    continue;
                case kBracket:
                    if (Left() >= 3 && p_[1] == ']' && p_[2] == '>') return false;
                    ++p_;
                    continue;
                case kForbidden:
                    return false;
                case kCr:
                case kAmp:
                    if (*p_ == '\r') {
                        text.Before() += '\n';
                        ++p_;
                        if (p_ < end_ && *p_ == '\n') ++p_;
                    } else if (!Reference(text.Before())) {
                        return false;
                    }
                    text.After();
                    continue;
                default:
                    break;  // '<'
                }
            }
            break;
        }
        const std::string_view value = text.Finish();
        if (!value.empty()) AddValued(NodeType::pcdata, 0, value);
        return true;
    }

    // Checks the characters of [p_, until) and stores them, line ends made LF, as a node's value.
    bool Checked(const unsigned char* until, std::string_view& value) {
        const unsigned char* start = p_;
        bool has_cr = false;
        while (p_ < until) {
            const ByteClass c = kByteClasses[*p_];
            if (c == kForbidden) return false;
            if (c == kMulti) {
                const size_t length = CharacterLength(p_, until);
                if (!length) return false;
                p_ += length;
                continue;
            }
            has_cr |= c == kCr;
            ++p_;
        }
        value = View(start, until);
        if (!has_cr) return true;
        scratch_.clear();
        for (const unsigned char* q = start; q < until; ++q) {
            if (*q != '\r') {
                scratch_ += static_cast<char>(*q);
                continue;
            }
            scratch_ += '\n';
            if (q + 1 < until && q[1] == '\n') ++q;
        }
        value = scratch_;
        return true;
    }

    const unsigned char* Find(std::string_view s) const {
        const std::string_view left(reinterpret_cast<const char*>(p_), Left());
        const size_t at = left.find(s);
        return at == std::string_view::npos ? nullptr : p_ + at;
    }

    bool Comment() {
        p_ += 4;
        const unsigned char* close = Find("--");
        if (!close || close + 2 >= end_ || close[2] != '>') return false;
        std::string_view value;
        if (!Checked(close, value)) return false;
        AddValued(NodeType::comment, 0, value);
        p_ = close + 3;
        return true;
    }

    bool Cdata() {
        p_ += 9;
        const unsigned char* close = Find("]]>");
        if (!close) return false;
        std::string_view value;
        if (!Checked(close, value)) return false;
        AddValued(NodeType::cdata, 0, value);
        p_ = close + 3;
        return true;
    }

    bool Instruction() {
        p_ += 2;
        const std::string_view target = Name();
        if (target.empty()) return false;
        if (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' && (target[2] | 0x20) == 'l') {
            return false;  // a declaration out of place
        }
        const uint32_t name = tree_.Intern(target);
        std::string_view value;
        if (Expect("?>")) {
            value = {};
        } else {
            if (!SkipSpace()) return false;
            const unsigned char* close = Find("?>");
            if (!close || !Checked(close, value)) return false;
            p_ = close + 2;
        }
        AddValued(NodeType::pi, name, value);
        return true;
    }

    // A quoted value at p_, entities and character references replaced, white space made spaces.
    bool AttributeValue(std::string_view& value) {
        if (p_ == end_ || (*p_ != '"' && *p_ != '\'')) return false;
        const unsigned char quote = *p_++;
        Replacing text(*this);
        for (;;) {
            while (p_ < end_ && kByteClasses[*p_] <= kPlain) ++p_;
            if (p_ == end_) return false;
            switch (kByteClasses[*p_]) {
            case kQuote:
                if (*p_ == quote) break;
                ++p_;
                continue;
            case kBracket:
                ++p_;
                continue;
            case kMulti:
                if (!SkipCharacter()) return false;
                continue;
            case kLess:
            case kForbidden:
                return false;
            default:  // white space or a reference
                if (*p_ == '&') {
                    if (!Reference(text.Before())) return false;
                } else {
                    text.Before() += ' ';
                    if (*p_ == '\r' && p_ + 1 < end_ && p_[1] == '\n') ++p_;
                    ++p_;
                }
                text.After();
                continue;
            }
            break;
        }
        value = text.Finish();
        ++p_;
        return true;
    }

    bool StartTag(bool& empty) {
        ++p_;
        const std::string_view name = Name();
        if (name.empty()) return false;
        const uint32_t element = Add(NodeType::element, InternName(name));
        if (++stamp_ == 0) {
            std::fill(seen_.begin(), seen_.end(), 0);
            stamp_ = 1;
        }
        uint32_t last = 0;
        for (;;) {
            const bool spaced = SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == '>') {
                ++p_;
                current_ = element;
                return true;
            }
            if (*p_ == '/') {
                ++p_;
                empty = true;
                return Expect('>');
            }
            if (!spaced) return false;
            const std::string_view attribute = Name();
            if (attribute.empty()) return false;
            const uint32_t id = InternName(attribute);
            if (id >= seen_.size()) seen_.resize(id + 1, 0);
            if (seen_[id] == stamp_) return false;  // named twice
            seen_[id] = stamp_;
            SkipSpace();
            if (!Expect('=')) return false;
            SkipSpace();
            std::string_view value;
            if (!AttributeValue(value)) return false;
            const uint32_t fresh = tree_.NewAttribute(id, tree_.Store(value));
            (last ? tree_.AttributeAt(last).next : tree_.NodeAt(element).content) = fresh;
            last = fresh;
        }
    }

    bool EndTag() {
        p_ += 2;
        const std::string_view name = Name();
        if (name.empty() || name != tree_.NameView(tree_.NodeAt(current_).kind_and_name & xml_detail::kNameMask)) return false;
        SkipSpace();
        if (!Expect('>')) return false;
        current_ = tree_.NodeAt(current_).parent;
        return true;
    }

    // The declaration in its usual form: version 1.0, UTF-8 if any encoding is named.
    bool Declaration() {
        p_ += 5;
        // False when the pseudo-attribute is not there; `malformed` when it is there but broken.
        bool malformed = false;
        auto pseudo_attribute = [this, &malformed](std::string_view name, std::string_view& value) {
            const unsigned char* at = p_;
            if (!SkipSpace() || !Expect(name)) {
                p_ = at;
                return false;
            }
            SkipSpace();
            const bool quoted = Expect('=') && (SkipSpace(), p_ < end_) && (*p_ == '"' || *p_ == '\'');
            const unsigned char* close = quoted ? static_cast<const unsigned char*>(std::memchr(p_ + 1, *p_, Left() - 1)) : nullptr;
            if (!close) {
                malformed = true;
                return false;
            }
            value = View(p_ + 1, close);
            p_ = close + 1;
            return true;
        };
        std::string_view version, encoding, standalone;
        if (!pseudo_attribute("version", version) || version != "1.0") return false;
        if (pseudo_attribute("encoding", encoding)) {
            if (encoding.size() != 5 || (encoding[0] | 0x20) != 'u' || (encoding[1] | 0x20) != 't' ||
                (encoding[2] | 0x20) != 'f' || encoding[3] != '-' || encoding[4] != '8') {
                return false;
            }
        }
        if (pseudo_attribute("standalone", standalone) && standalone != "yes" && standalone != "no") return false;
        if (malformed) return false;
        SkipSpace();
        if (!Expect("?>")) return false;
        Node declaration = Node(&tree_, current_).append_child(NodeType::declaration);
        declaration.append_attribute("version").set_value(version);
        if (!encoding.empty()) declaration.append_attribute("encoding").set_value(encoding);
        if (!standalone.empty()) declaration.append_attribute("standalone").set_value(standalone);
        return true;
    }

    xml_detail::Tree& tree_;
    const uint32_t top_;
    uint32_t current_;
    const unsigned char* p_ = nullptr;
    const unsigned char* end_ = nullptr;
    std::string scratch_;
    std::vector<uint32_t> seen_;  // per attribute name, the stamp of the last element it was on
    struct CachedName {
        uint64_t head = 0;  // the first eight bytes, zero past a shorter name's end
        uint32_t length = 0;  // 0: the slot is empty, as no name is empty
        uint32_t id = 0;
        const char* text = nullptr;
    };
    std::array<CachedName, 64> names_{};
    // Read text is given back in steps of this much, a few calls for a part of hundreds of MB.
    static constexpr size_t kReleaseStep = size_t{8} << 20;
    const bool release_read_;
    const char* released_ = nullptr;  // where the text not yet given back starts
    uint32_t stamp_ = 0;
};

namespace {

bool Scan(Node parent, std::string_view text, bool release_read) {
    const Node before_last = parent.last_child();
    XmlScanner scanner(parent, release_read);
    if (scanner.Scan(text)) return true;
    scanner.TakeBack(before_last);
    return false;
}

} // namespace

bool ScanInto(Node parent, std::string_view text) { return Scan(parent, text, false); }

bool ScanIntoReleasing(Node parent, std::string& text) { return Scan(parent, text, true); }

} // namespace engine
