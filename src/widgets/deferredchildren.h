#ifndef VX_WIDGETS_DEFERREDCHILDREN_H
#define VX_WIDGETS_DEFERREDCHILDREN_H

// A window that creates some of its children only when they come into view or in idle
// time, in the room that it holds for them meanwhile. Code that looks its children up by
// name or walks them asks for all of them first.
class DeferredChildren
{
public:
    // Creates every child still waiting.
    virtual void CreateDeferredChildren() = 0;

protected:
    ~DeferredChildren() = default;
};

#endif
