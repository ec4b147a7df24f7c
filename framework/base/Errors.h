#pragma once

#include <stdexcept>
#include <string>

namespace fw {

// Root of every error the framework raises to its callers.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An argument value is invalid.
class ArgumentError : public Error {
public:
    using Error::Error;
};

// A required object argument is missing.
class ArgumentNullError : public ArgumentError {
public:
    using ArgumentError::ArgumentError;
};

// A number lies outside its allowed range.
class ArgumentOutOfRangeError : public ArgumentError {
public:
    using ArgumentError::ArgumentError;
};

// An element index is not below the element count.
class IndexOutOfRangeError : public Error {
public:
    using Error::Error;
};

// The object's state or the calling thread forbids the operation.
class InvalidOperationError : public Error {
public:
    using Error::Error;
};

// The object was disposed; carries the name of the object's type.
class ObjectDisposedError : public InvalidOperationError {
public:
    explicit ObjectDisposedError(std::string typeName)
        : InvalidOperationError("cannot use a disposed " + typeName), typeName_(std::move(typeName)) {}
    const std::string& TypeName() const noexcept { return typeName_; }

private:
    std::string typeName_;
};

// A lookup by key found no entry.
class KeyNotFoundError : public Error {
public:
    using Error::Error;
};

// The operation is not offered, such as changing a read-only collection.
class NotSupportedError : public Error {
public:
    using Error::Error;
};

// The operation has no implementation.
class NotImplementedError : public Error {
public:
    using Error::Error;
};

// Integer division or remainder by zero.
class DivisionByZeroError : public Error {
public:
    using Error::Error;
};

// Integer arithmetic whose result does not fit its type.
class ArithmeticOverflowError : public Error {
public:
    using Error::Error;
};

// An error of no more specific kind.
class GeneralError : public Error {
public:
    using Error::Error;
};

// A stream ended before the bytes a read needed.
class EndOfDataError : public Error {
public:
    using Error::Error;
};

}  // namespace fw
