/*
 * Gives scene tests behaviours that note which engine hooks ran and in what order, by appending to
 * one log shared by the whole process. Entries outlast a single test, so a test has to clear the
 * log before it relies on the contents.
 */
#pragma once

#include <stdexcept>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"

namespace scenetest {

inline engine::testing::CallLog& Calls()
{
    static engine::testing::CallLog s_log;
    return s_log;
}

// Records every hook as "<object>.<Hook>".
class Recorder : public engine::Behaviour
{
public:
    std::string label;
    std::string throwIn;

    void OnCreate() override { Record("Create"); }
    void OnActivate() override { Record("Activate"); }
    void OnStart() override { Record("Start"); }
    void OnFrame() override { Record("Frame"); }
    void OnLateFrame() override { Record("Late"); }
    void OnPhysicsStep() override { Record("Physics"); }
    void OnDeactivate() override { Record("Deactivate"); }
    void OnDestroyed() override { Record("Destroyed"); }

private:
    void Record(const char* hook)
    {
        // With an empty label the object's name is the prefix, so "host" gives "host.Start".
        Calls().Add((label.empty() ? gameObject()->name() : label) + "." + hook);
        // Thrown after logging, so a failing hook still leaves its entry. The match is on the
        // logged name: "Late", not "OnLateFrame".
        if (throwIn == hook) throw std::runtime_error(std::string("thrown in ") + hook);
    }
};

// Only a frame hook.
class Ticker : public engine::Behaviour
{
public:
    int frames = 0;
    void OnFrame() override { ++frames; }
};

class Early : public Recorder
{
};

} // namespace scenetest
