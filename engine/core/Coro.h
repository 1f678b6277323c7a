#pragma once
// The one place that names the coroutine library, so another location can be
// swapped in on a toolchain that keeps it elsewhere.
#include <coroutine>

namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
