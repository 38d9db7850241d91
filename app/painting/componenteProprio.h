#pragma once

#include "engine/core/Component.h"

namespace lumora::app {

// The component `handle` names, or else the one of that type on `owner`'s own object, which
// the handle then keeps: a template may leave a stroke's renderer field unset.
template <typename T>
T* componenteProprio(Handle<T>& handle, const Component& owner) {
    if (!handle) {
        if (T* own = owner.getComponent<T>()) {
            handle = own->template handleAs<T>();
        }
    }
    return handle.get();
}

} // namespace lumora::app
