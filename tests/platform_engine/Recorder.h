#pragma once
/// Components that write their hooks into a shared journal, so tests can
/// assert the order in which the runtime calls them.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Testing {

using Journal = std::vector<std::string>;

class HookRecorder : public Engine::Component {
public:
    HookRecorder(Journal& journal, std::string name) : m_Journal(journal), m_Name(std::move(name)) {}
    void Awake() override { m_Journal.push_back(m_Name + ".Awake"); }
    void Start() override { m_Journal.push_back(m_Name + ".Start"); }
    void Update() override { m_Journal.push_back(m_Name + ".Update"); }
    void OnDestroy() override { m_Journal.push_back(m_Name + ".OnDestroy"); }
    void OnApplicationPause(bool paused) override { m_Journal.push_back(m_Name + (paused ? ".Pause" : ".Resume")); }

private:
    Journal& m_Journal;
    std::string m_Name;
};

} // namespace Testing
