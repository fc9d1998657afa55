#include <engine/unfinished_save.h>

#include "package/save_file.h"

namespace engine {

void RemoveUnfinishedSave() noexcept { RemoveTemporaryOfSave(); }

} // namespace engine
