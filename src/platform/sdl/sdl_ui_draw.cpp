// The screen-space UI and the GUI boxes, drawn over the world.
#include "platform/sdl/sdl_draw.h"

namespace lg::sdl {

void FrameDrawer::DrawUi() {}

}  // namespace lg::sdl
