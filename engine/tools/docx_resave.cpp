// docx-resave IN OUT: loads a document with the engine and saves it unchanged, the yardstick the
// benchmark sets a fill against (the same unzipping, parsing and zipping, no edits). Prints one
// line on standard error and ends with status 1 when either step fails.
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
        engine::Document::Load(argv[1])->Save(argv[2]);
    } catch (const std::exception& error) {
        std::cerr << "docx-resave: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
