// Immortal<T>(): one T, built in place on first use and never destroyed, for the system
// objects that detached threads may still read while the process exits (static
// destructors run then, and would pull the object from under them).
//
// Thread rules: the first use is thread-safe, as every function-local static is; T must
// be safe to read from many threads.
#pragma once

#include <new>

namespace kri::platform {

template <typename T>
const T& Immortal() {
    alignas(T) static unsigned char storage[sizeof(T)];
    static const T* object = new (storage) T;
    return *object;
}

}  // namespace kri::platform
