#pragma once
// The units the selection moves by.

namespace engine {

// Units of the selection's moves, with Word's WdUnits values.
enum class Unit : int { Character = 1, Paragraph = 4, Line = 5, Story = 6 };

} // namespace engine
