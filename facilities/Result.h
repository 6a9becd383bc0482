// A value or the reason a user-caused failure produced none.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace velmora {

// What kind of input a failure is about; a front end picks how to present it (a message box's icon) from this.
enum class ErrorKind {
    Input,     // a box left empty or holding something unusable
    BirthDate, // a date or hour the calendar cannot take
    Library,   // a name library missing, damaged or empty
    Text,      // a character the program's text cannot hold
    Storage,   // a user file that cannot be read or written
};

// Why an action failed, worded for the user (UTF-8), and what kind of failure it is.
struct Error {
    std::string message;
    ErrorKind kind = ErrorKind::Input;
};

// Either a value or an Error. Failures a user can cause travel as values; bugs throw.
template <class T> class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::move(value)) {}     // NOLINT(google-explicit-constructor)
    Result(Error error) : m_state(std::move(error)) {} // NOLINT(google-explicit-constructor)

    bool ok() const noexcept { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const noexcept { return ok(); }

    const T& value() const& { return std::get<T>(m_state); }
    T& value() & { return std::get<T>(m_state); }
    T&& value() && { return std::get<T>(std::move(m_state)); }
    const T& operator*() const& { return value(); }
    const T* operator->() const { return &value(); }

    const Error& error() const { return std::get<Error>(m_state); }

private:
    std::variant<T, Error> m_state;
};

} // namespace velmora
