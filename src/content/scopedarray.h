#ifndef VX_CONTENT_SCOPEDARRAY_H
#define VX_CONTENT_SCOPEDARRAY_H

// One heap array of plain elements for the content library to fill: allocated
// uninitialised (the library writes every element) and freed when it goes out of scope.

#include <cstddef>
#include <memory>
#include <type_traits>

template <class T>
class ScopedArray
{
    static_assert(std::is_trivial_v<T>, "elements the library fills byte by byte");

public:
    explicit ScopedArray(size_t count) : m_data(new T[count]), m_count(count) {}

    T* get() { return m_data.get(); }
    const T* get() const { return m_data.get(); }
    size_t size() const { return m_count; }
    T& operator[](size_t index) { return m_data[index]; }
    const T& operator[](size_t index) const { return m_data[index]; }
    const T* begin() const { return m_data.get(); }
    const T* end() const { return m_data.get() + m_count; }

private:
    std::unique_ptr<T[]> m_data;
    size_t m_count;
};

#endif
