#include "engine/render/font_library.h"

namespace engine {

FontLibrary::FontLibrary() = default;
FontLibrary::~FontLibrary() = default;

}  // namespace engine
