#include "runtime/engine/unfinished_save.h"

#include <engine/unfinished_save.h>

namespace fill {

void RemoveUnfinishedSave() noexcept { engine::RemoveUnfinishedSave(); }

} // namespace fill
