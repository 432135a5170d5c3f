// A variable of the environment set, or removed, for the life of the
// object: the destructor puts back what the variable held before (or its
// absence), so a test that ends early on a failed assertion leaves the
// environment as it found it.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace tvtest {

struct EnvironmentGuard {
    std::string name;
    std::optional<std::string> previous;

    // Sets `name` to `value`; no value removes it.
    EnvironmentGuard(std::string variable, const std::optional<std::string>& value) : name(std::move(variable)) {
        if (const char* old = std::getenv(name.c_str())) previous = old;
        set(value);
    }
    ~EnvironmentGuard() { set(previous); }
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

    void set(const std::optional<std::string>& value) const {
        if (value) ::setenv(name.c_str(), value->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
};

}  // namespace tvtest
