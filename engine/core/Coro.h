#pragma once
// The one place that names the coroutine library, so another location can be
// swapped in on a toolchain that keeps it elsewhere (the WebAssembly
// toolchain's standard library has it only under experimental/).
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
