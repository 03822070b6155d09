#pragma once

#include <cstddef>
#include <stdexcept>
#include <type_traits>

#include "platform/scene/Referent.h"

// A weak handle to a scene object or component. It reads as empty (false, equal to nullptr) once its
// target has been destroyed; dereferencing an empty Ref is a programmer's mistake and throws. It resolves
// through its target's engine, so it must not be read after that engine is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            _table = target->refTable();
            _slot = target->refSlot();
            _generation = target->refGeneration();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The target, or null when it is gone.
    T* get() const { return _table ? static_cast<T*>(_table->Resolve(_slot, _generation)) : nullptr; }

    T& operator*() const { return *checked(); }
    T* operator->() const { return checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    T* checked() const {
        T* target = get();
        if (!target)
            throw std::logic_error("dereferenced an empty Ref");
        return target;
    }

    const RefTable* _table = nullptr;  // null for a Ref made from nothing or from a referent outside a scene
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};
