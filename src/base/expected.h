// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

// The one way a fallible call of the program reports its outcome: a value, or why there is none.
// It is the part of C++23's std::expected that the program uses, under the same names, so that
// moving to the standard one is a rename (Expected -> std::expected, Unexpected ->
// std::unexpected). Reading the value of a failure, or the error of a success, is a bug of the
// caller: operator*, value() and error() check it with Q_ASSERT only. (std::expected's value()
// throws instead; the game throws nothing, since its calls run under Qt's timers and slots.)

template <typename E>
class Unexpected {
public:
    explicit Unexpected(E error)
        : error_(std::move(error))
    {
    }

    const E& error() const& { return error_; }
    E&& error() && { return std::move(error_); }

private:
    E error_;
};

// Unexpected("text") fails with a QString, as the default error type is.
template <typename E>
Unexpected(E) -> Unexpected<E>;
template <size_t N>
Unexpected(const char (&)[N]) -> Unexpected<QString>;

template <typename T, typename E = QString>
class [[nodiscard]] Expected {
public:
    Expected()
        requires std::is_default_constructible_v<T>
        : state_(std::in_place_index<0>)
    {
    }
    // Implicit, as std::expected's: `return value;` and `return Unexpected(why);` both work.
    template <typename U = T>
        requires std::is_constructible_v<T, U&&> && (!std::is_same_v<std::remove_cvref_t<U>, Expected>)
    Expected(U&& value)
        : state_(std::in_place_index<0>, std::forward<U>(value))
    {
    }
    template <typename G>
        requires std::is_constructible_v<E, const G&>
    Expected(const Unexpected<G>& failure)
        : state_(std::in_place_index<1>, failure.error())
    {
    }
    template <typename G>
        requires std::is_constructible_v<E, G&&>
    Expected(Unexpected<G>&& failure)
        : state_(std::in_place_index<1>, std::move(failure).error())
    {
    }

    bool has_value() const { return state_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    const T& operator*() const&
    {
        Q_ASSERT(has_value());
        return *std::get_if<0>(&state_);
    }
    T& operator*() &
    {
        Q_ASSERT(has_value());
        return *std::get_if<0>(&state_);
    }
    T&& operator*() && { return std::move(**this); }
    const T* operator->() const { return &**this; }
    T* operator->() { return &**this; }
    const T& value() const& { return **this; }
    T& value() & { return **this; }
    T&& value() && { return std::move(**this); }

    template <typename U>
    T value_or(U&& fallback) const&
    {
        return has_value() ? **this : static_cast<T>(std::forward<U>(fallback));
    }

    const E& error() const
    {
        Q_ASSERT(!has_value());
        return *std::get_if<1>(&state_);
    }

private:
    std::variant<T, E> state_;
};

// A call that only succeeds or fails. Default-constructed, it is a success.
template <typename E>
class [[nodiscard]] Expected<void, E> {
public:
    Expected() = default;
    template <typename G>
        requires std::is_constructible_v<E, const G&>
    Expected(const Unexpected<G>& failure)
        : error_(failure.error())
    {
    }
    template <typename G>
        requires std::is_constructible_v<E, G&&>
    Expected(Unexpected<G>&& failure)
        : error_(std::move(failure).error())
    {
    }

    bool has_value() const { return !error_.has_value(); }
    explicit operator bool() const { return has_value(); }
    void operator*() const { Q_ASSERT(has_value()); }
    void value() const { Q_ASSERT(has_value()); }

    const E& error() const
    {
        Q_ASSERT(!has_value());
        return *error_;
    }

private:
    std::optional<E> error_;
};
