#include "runtime/engine/bookmark_mending.h"

#include "runtime/errors.h"
#include "runtime/utf8_path.h"

#include <engine/document.h>
#include <engine/errors.h>

namespace fill {

int MendBookmarksOf(const std::filesystem::path& package)
{
    try {
        auto document = engine::Document::Load(package);
        const int removed = document->MendBookmarks();
        if (removed > 0)
            document->Save(package);
        return removed;
    } catch (const engine::Error& error) {
        throw FillError(messages::Tr("{1}: {2}", PathToUtf8(package), error.what()));
    }
}

} // namespace fill
