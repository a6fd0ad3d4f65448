#pragma once
// Scoped guard flags: set on entry, restored on every way out (errors included).

#include <optional>

template <typename Flag>
class FlagGuard {
public:
    explicit FlagGuard(Flag &flag, Flag value = Flag(true)) : m_flag(flag), m_old(flag)
    {
        m_flag = value;
    }
    ~FlagGuard() { m_flag = m_old; }
    FlagGuard(const FlagGuard &) = delete;
    FlagGuard &operator=(const FlagGuard &) = delete;

private:
    Flag &m_flag;
    Flag m_old;
};

// A guard flag held across events (a drag from press to release): Hold sets it through a
// FlagGuard, Release restores it, and so does the holder's end, so that a holder that goes
// mid-gesture leaves nothing set.
template <typename Flag>
class HeldFlag {
public:
    explicit HeldFlag(Flag &flag) : m_flag(flag) { }
    HeldFlag(const HeldFlag &) = delete;
    HeldFlag &operator=(const HeldFlag &) = delete;

    // Sets the flag unless it is held already.
    void Hold(Flag value = Flag(true))
    {
        if (!m_guard)
            m_guard.emplace(m_flag, value);
    }
    void Release() { m_guard.reset(); }

private:
    Flag &m_flag;
    std::optional<FlagGuard<Flag>> m_guard;
};
