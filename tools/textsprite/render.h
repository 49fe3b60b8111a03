#pragma once
// Renders one label as outlined text into an RGBA surface (needs TTF_Init, no video).

#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_ttf.h>

#include "label_recipe.h"

namespace lg::textsprite {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct RenderError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Transparent margin, in pixels, kept around the outlined text so filtering never clips it.
inline constexpr int kMargin = 2;

// Opens `font` at the label's size, checks that it has every glyph of the text, and renders
// the outline pass with the fill pass on top. Throws RenderError with a one-line message.
SurfacePtr renderLabel(const std::filesystem::path& font, const Label& label);

// Writes dir/NAME.png and dir/NAME.sprite.json (centre pivot). Throws RenderError.
void writeLabel(const std::filesystem::path& dir, const Label& label, SDL_Surface* picture);

}  // namespace lg::textsprite
