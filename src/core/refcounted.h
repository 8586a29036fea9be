#ifndef VX_CORE_REFCOUNTED_H
#define VX_CORE_REFCOUNTED_H

// Intrusive reference counting for objects several holders share (TDF nodes, download rows).
// The counts are plain integers: shared objects are used on one thread at a time.

#include <type_traits>

class Lockable
{
public:
    virtual ~Lockable() = default;
    void Lock() { ++m_count; }
    void Unlock() { --m_count; }
    bool IsLocked() const { return m_count > 0; }

private:
    int m_count = 0;
};

class RefcountedContainer
{
public:
    virtual ~RefcountedContainer() = default;
    void Reference() { m_refs.Lock(); }
    void Unreference() { m_refs.Unlock(); }
    bool IsReferenced() const { return m_refs.IsLocked(); }

private:
    Lockable m_refs;
};

template <class T>
class RefcountedPointer
{
public:
    RefcountedPointer() = default;

    RefcountedPointer(T* object) : m_object(object) { Hold(); }

    RefcountedPointer(const RefcountedPointer& other) : m_object(other.m_object) { Hold(); }

    // From a pointer to a derived class.
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    RefcountedPointer(const RefcountedPointer<U>& other) : m_object(other.get())
    {
        Hold();
    }

    // Type-tested down-cast from a pointer to a base class: empty when the object is no T.
    template <class U, class = std::enable_if_t<std::is_base_of_v<U, T> && !std::is_same_v<T, U>>, class = void>
    RefcountedPointer(const RefcountedPointer<U>& other) : m_object(dynamic_cast<T*>(other.get()))
    {
        Hold();
    }

    ~RefcountedPointer() { Release(); }

    RefcountedPointer& operator=(const RefcountedPointer& other)
    {
        if (this == &other)
            return *this;
        T* object = other.m_object;
        if (object)
            object->Reference();
        Release();
        m_object = object;
        return *this;
    }

    bool ok() const { return m_object != nullptr; }
    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }

    bool operator==(const RefcountedPointer& other) const { return m_object == other.m_object; }
    bool operator!=(const RefcountedPointer& other) const { return m_object != other.m_object; }
    bool operator<(const RefcountedPointer& other) const { return m_object < other.m_object; }

private:
    void Hold()
    {
        if (m_object)
            m_object->Reference();
    }

    void Release()
    {
        if (!m_object)
            return;
        m_object->Unreference();
        if (!m_object->IsReferenced())
            delete m_object;
        m_object = nullptr;
    }

    T* m_object = nullptr;
};

#endif
