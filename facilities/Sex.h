// The child's sex, as the naming inputs give it.
#pragma once

namespace velmora {

enum class Sex { Male, Female };

} // namespace velmora
