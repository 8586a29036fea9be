#include "core/globalobjectholder.h"

#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

// The globals manager is process-wide and DestroyGlobals is final, so everything that
// needs a live manager runs in one test, in order, ending with DestroyGlobals.

namespace {

std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

struct First;
struct Second;
struct Throwing;
struct Recursive;
First& first();
Second& second();
Throwing& throwing();
struct Late
{
};
Late& late();

struct First
{
    First() { Events().push_back("First()"); }
    ~First() noexcept(false)
    {
        Events().push_back("~First()");
        second();  // reaches another global while the second pass runs
        Events().push_back("not reached");
    }
};

struct Second
{
    Second() { Events().push_back("Second()"); }
    ~Second() { Events().push_back("~Second()"); }
};

int g_throwingTries = 0;
struct Throwing
{
    Throwing()
    {
        if (++g_throwingTries == 1)
            throw std::runtime_error("first construction fails");
    }
};

struct Recursive
{
    Recursive();
};

First& first()
{
    static GlobalObjectHolder<First> holder;
    return holder.GetInstance();
}
Second& second()
{
    static GlobalObjectHolder<Second> holder;
    return holder.GetInstance();
}
Throwing& throwing()
{
    static GlobalObjectHolder<Throwing> holder;
    return holder.GetInstance();
}
Late& late()
{
    static GlobalObjectHolder<Late> holder;
    return holder.GetInstance();
}

// A holder whose object reaches the holder itself while it is being built.
GlobalObjectHolder<Recursive>* g_recursiveHolder = nullptr;
Recursive::Recursive()
{
    if (g_recursiveHolder)
        g_recursiveHolder->GetInstance();
}

TEST(Globals, LifecycleFromFirstAccessToDestroyGlobals)
{
    // A constructor that throws leaves the accessor unconstructed; the next call tries again.
    EXPECT_THROW(throwing(), std::runtime_error);
    EXPECT_NO_THROW(throwing());
    EXPECT_EQ(g_throwingTries, 2);

    // First access order decides destruction order.
    EXPECT_EQ(&first(), &first());
    second();
    EXPECT_EQ(Events(), (std::vector<std::string>{"First()", "Second()"}));

    // An object that reaches its own holder while being built.
    alignas(GlobalObjectHolder<Recursive>) static unsigned char storage[sizeof(GlobalObjectHolder<Recursive>)];
    g_recursiveHolder = reinterpret_cast<GlobalObjectHolder<Recursive>*>(storage);
    EXPECT_THROW(new (storage) GlobalObjectHolder<Recursive>, GlobalRecursiveError);

    LogCapture log;
    DestroyGlobals();

    // ~First reached Second after the first pass cut all access: it failed, was logged, and
    // Second was still destroyed.
    EXPECT_EQ(Events(), (std::vector<std::string>{"First()", "Second()", "~First()", "~Second()"}));
    EXPECT_TRUE(log.Has("GlobalsManager::DestroyAll(), runtume_error 'trying to access global during or after "
                        "DestroyAll' when destroying"));
    EXPECT_TRUE(log.Has("GlobalsManager::DestroyAll() done"));

    EXPECT_THROW(first(), GlobalDestroyedError);
    // Never constructed before: its holder registers in vain.
    EXPECT_THROW(late(), GlobalDestroyedError);
    EXPECT_EQ(GetGlobalsManager(), nullptr);
    try {
        second();
        FAIL();
    } catch (const GlobalDestroyedError& e) {
        EXPECT_STREQ(e.what(), "trying to access global during or after DestroyAll");
    }
}

TEST(Globals, ManagerRefusesRegistrationAfterDestroyAll)
{
    struct Holder : IGlobalObjectHolder
    {
        int nullified = 0, destroyed = 0;
        void Nullify() override { ++nullified; }
        void Destroy() override { ++destroyed; }
    } a, b;
    GlobalsManager manager;
    LogCapture log;
    EXPECT_TRUE(manager.RegisterGlobal(&a));
    EXPECT_TRUE(log.Has("GlobalsManager::RegisterGlobal (  )", wxLOG_Info));
    EXPECT_TRUE(manager.RegisterGlobal(&b));
    manager.DestroyAll();
    EXPECT_EQ(a.nullified + a.destroyed + b.nullified + b.destroyed, 4);
    EXPECT_FALSE(manager.RegisterGlobal(&a));
    manager.DestroyAll();  // the list stayed empty
    EXPECT_EQ(a.destroyed, 1);
}

} // namespace
