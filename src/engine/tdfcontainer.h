#ifndef VX_ENGINE_TDFCONTAINER_H
#define VX_ENGINE_TDFCONTAINER_H

// Nodes of the TDF tree read and written for start scripts.

#include "core/refcounted.h"

class Node : public RefcountedContainer
{
public:
    ~Node() override = default;
};

class DataList : public Node
{
};

class DataLeaf : public Node
{
};

typedef RefcountedPointer<Node> PNode;
typedef RefcountedPointer<DataList> PDataList;
typedef RefcountedPointer<DataLeaf> PDataLeaf;

#endif
