// The C++20 coroutine library the routines are written against. A standard library that ships it
// only under its experimental name (the browser build's) gets the names the routines use
// brought into std, so the routine code reads the same everywhere.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
