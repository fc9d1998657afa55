#pragma once
// The fuzz harnesses: each takes one input of any bytes and runs it through one part of the
// system. An input the system handles (a refusal, a data error, a swallowed error) returns; a
// fault aborts the process (a sanitizer report, an unexpected exception, a broken invariant).
// The libFuzzer entries and the regression replay test call the same functions.
#include <cstddef>
#include <cstdint>

namespace fuzzing {

// The data-file reader: decoding and encoding detection, lines, markers, kind digits, section
// seeks and field splitting over the input as a data file's bytes.
namespace data_file { void FuzzOne(const std::uint8_t* data, std::size_t size); }

// The package loader: the input as a package file, loaded, saved, and the saved copy loaded again.
namespace package { void FuzzOne(const std::uint8_t* data, std::size_t size); }

// The look into a legacy template before LibreOffice reads it: the input as a Word 97-2003
// compound file or a rich text file, searched for links to other computers.
namespace legacy_template { void FuzzOne(const std::uint8_t* data, std::size_t size); }

// The engine's chunked compressor: the input compressed a chunk at a time and inflated again.
namespace deflate { void FuzzOne(const std::uint8_t* data, std::size_t size); }

// The engine's XML tree: the input parsed, written, read back and written again, its root
// copied and the copy removed.
namespace xml_tree { void FuzzOne(const std::uint8_t* data, std::size_t size); }

// Whole recipe runs: the input as the data file, copies of the example's templates made small
// (fuzz/templates/) as the documents; the filled copy is saved into memory, loaded again, and
// must have no structural fault its templates did not have (recipe_run.h).
namespace plan_text { void FuzzOne(const std::uint8_t* data, std::size_t size); }
namespace repeated_blocks { void FuzzOne(const std::uint8_t* data, std::size_t size); }
namespace refined_lots { void FuzzOne(const std::uint8_t* data, std::size_t size); }
namespace party_details_lot { void FuzzOne(const std::uint8_t* data, std::size_t size); }
namespace row_sections { void FuzzOne(const std::uint8_t* data, std::size_t size); }

} // namespace fuzzing
