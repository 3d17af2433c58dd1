#include "engine/render/text_layout.h"

namespace engine {

TextLayout TextGenerator::Layout(std::string_view text, const TextSettings& settings) { return {}; }
Vec2 TextGenerator::PreferredSize(std::string_view text, const TextSettings& settings) { return Vec2(0); }
std::u32string TextGenerator::DecodeUtf8(std::string_view text) { return {}; }

}  // namespace engine
