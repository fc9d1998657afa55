#pragma once
// The settings of the throw-away LibreOffice profile each run gets: a document from outside may
// make it run nothing and fetch nothing.
#include <filesystem>
#include <string>

namespace fill {

// Writes the profile's settings under `profile` (its user/registrymodifications.xcu): macros
// never run (the highest security level, their execution off, no script bound to a document's
// events, VBA neither loaded nor kept in what is written), links and fields are never
// updated, links from documents outside the trusted locations (there are none) are blocked,
// Java is off, and http, https and ftp go to a proxy at 127.0.0.1:9, which fetches nothing. Throws ConversionError naming `what` when the file cannot be written.
void WriteOfficeProfile(const std::filesystem::path& profile, const std::string& what);

} // namespace fill
