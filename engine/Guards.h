#pragma once
// Scoped guard flags: set on entry, restored on every way out (errors included).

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
