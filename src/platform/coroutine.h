#pragma once
// The coroutine types the game's sequences use, from <coroutine> where the standard library has it and
// from <experimental/coroutine> on the older libc++ of the web build. Only names, nothing re-implemented.

#if __has_include(<coroutine>)
#include <coroutine>
namespace hw::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace hw::co
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace hw::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace hw::co
#else
#error "this compiler's standard library has no coroutine support"
#endif
