#pragma once
#include <stdexcept>
#include <string>

namespace hitch {

/// A bad argument. `what()` is the message exactly as given; `ParamName()` names the argument.
class ArgumentException : public std::invalid_argument {
public:
    /// The message is the argument's name (the helpers' own habit for missing text).
    explicit ArgumentException(const std::string& paramName) : ArgumentException(paramName, paramName) {}
    ArgumentException(const std::string& message, std::string paramName)
        : std::invalid_argument(message), paramName_(std::move(paramName)) {}
    const std::string& ParamName() const { return paramName_; }

private:
    std::string paramName_;
};

/// A required argument was missing.
class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(const std::string& paramName)
        : ArgumentException("Value cannot be null. (Parameter '" + paramName + "')", paramName) {}
    ArgumentNullException(const std::string& paramName, const std::string& message)
        : ArgumentException(message, paramName) {}
};

/// A number argument outside the values it may take.
class ArgumentOutOfRangeException : public ArgumentException {
public:
    ArgumentOutOfRangeException(const std::string& paramName, const std::string& message)
        : ArgumentException(message, paramName) {}
};

/// Text that does not have the form it must have (a number, a format item, a hexadecimal byte).
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace hitch
