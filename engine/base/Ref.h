#pragma once

#include <cstdint>
#include <utility>

namespace engine {

/// Intrusive reference count. A new object starts with a count of 1 owned by whoever called `new`;
/// `create` functions hand that reference to the autorelease pool, which drops it at the end of the frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    /// Drops one reference; deletes the object when the count reaches 0.
    void release();
    /// Hands one reference to the current autorelease pool; returns this.
    Ref* autorelease();

    [[nodiscard]] unsigned getReferenceCount() const { return m_referenceCount; }

protected:
    Ref() = default;

private:
    unsigned m_referenceCount = 1;
};

/// Ends every `create`: hands `object` (just made with `new`, its count still 1) to the autorelease pool and
/// returns it, so the caller does not own it. When `initialized` is false the object is deleted instead (it
/// never entered the pool) and nullptr comes back. A type whose set-up cannot fail passes nothing.
template <class T>
[[nodiscard]] T* finishCreate(T* object, bool initialized = true) {
    if (!initialized) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

/// Owning smart pointer for Ref objects: retains on copy-in, releases on destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* ptr) : m_ptr(ptr) {  // NOLINT: implicit on purpose, like a raw pointer
        if (m_ptr)
            m_ptr->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.m_ptr) {}
    RefPtr(RefPtr&& other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other) {
        RefPtr(other).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        RefPtr(std::move(other)).swap(*this);
        return *this;
    }
    RefPtr& operator=(T* ptr) {
        RefPtr(ptr).swap(*this);
        return *this;
    }

    void reset() {
        if (m_ptr)
            std::exchange(m_ptr, nullptr)->release();
    }
    void swap(RefPtr& other) noexcept { std::swap(m_ptr, other.m_ptr); }

    [[nodiscard]] T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    bool operator==(const RefPtr& other) const { return m_ptr == other.m_ptr; }
    bool operator==(const T* other) const { return m_ptr == other; }

private:
    T* m_ptr = nullptr;
};

}  // namespace engine
