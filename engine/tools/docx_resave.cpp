// docx-resave IN OUT: loads a document with the engine and saves it unchanged, the yardstick the
// benchmark sets a fill against: the same unzipping, parsing, serializing and zipping, no
// edits (the main part is written from its tree, as after a fill, not copied as stored).
// Prints one line on standard error and ends with status 1 when either step fails.
#include "model/document_impl.h"

#include <engine/document.h>
#include <engine/errors.h>

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: docx-resave IN OUT\n";
        return 2;
    }
    try {
        auto document = engine::Document::Load(argv[1]);
        document->Impl().Touch();
        document->Save(argv[2]);
    } catch (const std::exception& error) {
        std::cerr << "docx-resave: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
