#include "model/formatting.h"

#include "model/story.h"

#include <string>

namespace engine {

namespace {

// Run properties that come after w:vertAlign in the schema's order.
bool ComesAfterVertAlign(Node c) {
    static constexpr const char* kNames[] = {"w:rtl", "w:cs", "w:em", "w:lang", "w:eastAsianLayout",
                                             "w:specVanish", "w:oMath", "w:rPrChange"};
    for (const char* name : kNames) {
        if (Is(c, name)) return true;
    }
    return PrefixOf(c.name()) != "w";
}

void SetVertAlign(Node run, const char* value) {
    Node properties = run.child("w:rPr");
    if (!value) {
        if (properties) {
            if (Node v = properties.child("w:vertAlign")) properties.remove_child(v);
            if (!FirstElement(properties)) run.remove_child(properties);
        }
        return;
    }
    if (!properties) properties = run.prepend_child("w:rPr");
    Node v = properties.child("w:vertAlign");
    if (!v) {
        Node before;
        for (Node c = FirstElement(properties); c && !before; c = NextElement(c)) {
            if (ComesAfterVertAlign(c)) before = c;
        }
        v = InsertElement(properties, before, "w:vertAlign");
    }
    Attribute val = v.attribute("w:val");
    if (!val) val = v.append_attribute("w:val");
    val.set_value(value);
}

bool IsOn(Node toggle) {
    if (!toggle) return false;
    std::string value = toggle.attribute("w:val").value();
    return value != "0" && value != "false" && value != "off";
}

} // namespace

namespace {

// Makes a copy of properties a run's own: named w:rPr, without a paragraph mark's revision
// marks, which have no place in a run's properties.
void AsRunProperties(Node copy) {
    // Renaming a name shared with the source would allocate one of its own.
    if (!SameName(copy.name(), "w:rPr")) copy.set_name("w:rPr");
    for (Node c = copy.first_child(); c;) {
        const Node next = c.next_sibling();
        if (Is(c, "w:ins") || Is(c, "w:del") || Is(c, "w:moveFrom") || Is(c, "w:moveTo")) copy.remove_child(c);
        c = next;
    }
}

} // namespace

RunProps::RunProps(Node properties) {
    if (properties) AsRunProperties(holder_.emplace().append_copy(properties));
}

RunProps RunProps::Borrowing(Node properties) {
    RunProps props;
    props.borrowed_ = properties;
    return props;
}

void RunProps::ApplyTo(Node run, const VertOverride& override) const {
    if (borrowed_) {
        // Copied within the document, the names and values are shared, not duplicated.
        Node copy = run.prepend_copy(borrowed_);
        AsRunProperties(copy);
        if (!FirstElement(copy)) run.remove_child(copy);
    } else if (Node source = holder_ ? holder_->child("w:rPr") : Node{}; source && FirstElement(source)) {
        run.prepend_copy(source);
    }
    ApplyVertOverride(run, override);
}

namespace {

// The properties PropsAt takes, where they are.
Node PropsSourceAt(Node p, int offset) {
    if (offset > 0) {
        if (Node before = RunAt(p, offset - 1)) return before.child("w:rPr");
    }
    if (Node after = RunAt(p, offset)) return after.child("w:rPr");
    return p.child("w:pPr").child("w:rPr");
}

} // namespace

RunProps PropsAt(Node p, int offset) { return RunProps(PropsSourceAt(p, offset)); }

RunProps BorrowedPropsAt(Node p, int offset) { return RunProps::Borrowing(PropsSourceAt(p, offset)); }

void ApplyVertOverride(Node run, const VertOverride& override) {
    if (override.Empty()) return;
    if (override.subscript == true) {
        SetVertAlign(run, "subscript");
    } else if (override.superscript == true) {
        SetVertAlign(run, "superscript");
    } else {
        std::string current = VertAlignOf(run);
        if ((override.subscript == false && current == "subscript") ||
            (override.superscript == false && current == "superscript")) {
            SetVertAlign(run, nullptr);
        }
    }
}

std::string VertAlignOf(Node run) {
    return run.child("w:rPr").child("w:vertAlign").attribute("w:val").value();
}

bool IsBold(Node run) { return IsOn(run.child("w:rPr").child("w:b")); }

} // namespace engine
