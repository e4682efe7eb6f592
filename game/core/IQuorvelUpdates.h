#pragma once

namespace Vexmoor {

// The phases of the custom update loop (see LogicManager): three inside the physics step, three
// inside the late frame, each run in this order.

class IQuorvelPreFixedUpdate
{
public:
    virtual ~IQuorvelPreFixedUpdate() = default;
    virtual void ProcessPreFixedUpdate() = 0;
};

class IQuorvelFixedUpdate
{
public:
    virtual ~IQuorvelFixedUpdate() = default;
    virtual void ProcessFixedUpdate() = 0;
};

class IQuorvelPostFixedUpdate
{
public:
    virtual ~IQuorvelPostFixedUpdate() = default;
    virtual void ProcessPostFixedUpdate() = 0;
};

class IQuorvelPreLateUpdate
{
public:
    virtual ~IQuorvelPreLateUpdate() = default;
    virtual void ProcessPreLateUpdate() = 0;
};

class IQuorvelLateUpdate
{
public:
    virtual ~IQuorvelLateUpdate() = default;
    virtual void ProcessLateUpdate() = 0;
};

class IQuorvelPostLateUpdate
{
public:
    virtual ~IQuorvelPostLateUpdate() = default;
    virtual void ProcessPostLateUpdate() = 0;
};

} // namespace Vexmoor
