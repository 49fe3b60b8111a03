// The one place that picks the coroutine header: the web toolchain ships only the
// experimental one.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace lg::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace lg::co
#else
#include <experimental/coroutine>
namespace lg::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace lg::co
#endif
