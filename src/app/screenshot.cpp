// Screenshots come from the SDL backend's software renderer: no window or display needed.
#include "app/runner.h"
#include "platform/sdl/sdl_backend.h"

namespace app {

std::string CaptureScreenshot(const std::string& file) { return lg::sdl::SaveScreenshotPng(file); }

std::shared_ptr<void> InstallTextMetrics() { return lg::sdl::InstallTextMetrics(); }

}  // namespace app
