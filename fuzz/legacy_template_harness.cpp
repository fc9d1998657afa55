// The look into a legacy template before LibreOffice reads it, over any bytes: the input as a
// Word 97-2003 compound file or a rich text file. A compound file the reader cannot follow is an
// answer (CompoundFileError); any other exception, or a reference that is empty or longer than
// what is shown, is a fault.
#include "fuzz/harnesses.h"
#include "fuzz/scratch_folder.h"

#include "runtime/office/compound_file.h"
#include "runtime/office/outside_references.h"

#include <string>
#include <string_view>

namespace fuzzing::legacy_template {

void FuzzOne(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    try {
        for (const std::string& reference : fill::OutsideReferences(input))
            if (reference.empty() || reference.size() > 100)
                Fault("legacy template", ("a reference shown as \"" + reference + "\"").c_str());
    } catch (const fill::CompoundFileError&) {
    }
}

} // namespace fuzzing::legacy_template
