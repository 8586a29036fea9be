#ifndef VX_CORE_GLOBALOBJECTHOLDER_H
#define VX_CORE_GLOBALOBJECTHOLDER_H

// Process-wide objects created on first access and destroyed in one orderly step at exit.
// Each accessor owns a function-local static GlobalObjectHolder<T>:
//     Settings& settings() { static GlobalObjectHolder<Settings> holder; return holder; }

#include <stdexcept>
#include <vector>

class GlobalDestroyedError : public std::runtime_error
{
public:
    GlobalDestroyedError() : std::runtime_error("trying to access global during or after DestroyAll") {}
};

class GlobalRecursiveError : public std::runtime_error
{
public:
    GlobalRecursiveError() : std::runtime_error("trying to access global during its construction") {}
};

class IGlobalObjectHolder
{
public:
    virtual void Nullify() = 0;
    virtual void Destroy() = 0;

protected:
    ~IGlobalObjectHolder() = default;
    bool RegisterSelf();
    void UnregisterSelf();
};

class GlobalsManager
{
public:
    GlobalsManager();
    virtual ~GlobalsManager() = default;

    bool RegisterGlobal(IGlobalObjectHolder* holder);
    void UnregisterGlobal(IGlobalObjectHolder* holder);
    void DestroyAll();

private:
    std::vector<IGlobalObjectHolder*> m_objects;
    bool m_destroyed = false;
};

// Null once DestroyGlobals has run; otherwise the one manager, created on first use.
GlobalsManager* GetGlobalsManager();

// The program's last exit step.
void DestroyGlobals();

template <class T>
class GlobalObjectHolder : public IGlobalObjectHolder
{
public:
    GlobalObjectHolder()
    {
        m_constructing = true;
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{m_constructing};
        if (RegisterSelf()) {
            try {
                m_object = new T;
            } catch (...) {
                // The holder is not constructed: the manager must not keep it.
                UnregisterSelf();
                throw;
            }
            m_access = m_object;
        }
    }

    T& GetInstance()
    {
        if (m_constructing)
            throw GlobalRecursiveError();
        if (!m_access)
            throw GlobalDestroyedError();
        return *m_access;
    }

    operator T&() { return GetInstance(); }

    void Nullify() override { m_access = nullptr; }

    void Destroy() override
    {
        m_access = nullptr;
        T* object = m_object;
        m_object = nullptr;
        delete object;
    }

private:
    T* m_object = nullptr;
    T* m_access = nullptr;
    bool m_constructing = false;
};

#endif
