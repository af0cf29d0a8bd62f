#pragma once
/// An object template: a named factory that builds a fresh object tree.
/// "Making a copy" builds it again (Runtime::Instantiate).

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Object.h"

namespace Engine {

class Template {
public:
    using Factory = std::function<std::unique_ptr<Object>()>;

    Template(std::string name, Factory factory) : m_Name(std::move(name)), m_Factory(std::move(factory)) {}

    /// The template's name, for log lines and lookups by people.
    const std::string& Name() const { return m_Name; }
    /// Builds a detached tree; its hooks run when it goes live.
    std::unique_ptr<Object> Build() const { return m_Factory(); }

private:
    std::string m_Name;
    Factory m_Factory;
};

} // namespace Engine
