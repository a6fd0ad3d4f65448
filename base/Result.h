#pragma once
// The outcome of an operation that can fail: success, or the problem in words a user can read.
// Every file write, read, copy and settings access that can fail reports through this type.
//
//     TResult r = WriteFileAtomic(path, bytes);
//     if (!r) ReportProblem(r.Problem());
//
// TValueResult<T> carries a value on success as well.

#include <QString>
#include <optional>
#include <utility>

class [[nodiscard]] TResult {
public:
    TResult() = default;  // success
    static TResult Success() { return TResult(); }
    static TResult Failure(QString Problem)
    {
        TResult r;
        r.m_ok = false;
        r.m_problem = std::move(Problem);
        return r;
    }

    bool Ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    // Empty on success.
    const QString &Problem() const { return m_problem; }

private:
    bool m_ok = true;
    QString m_problem;
};

template <typename T>
class [[nodiscard]] TValueResult {
public:
    TValueResult(T Value) : m_value(std::move(Value)) { }            // success
    TValueResult(TResult Failed) : m_failure(std::move(Failed)) { }  // must be a failure

    bool Ok() const { return m_value.has_value(); }
    explicit operator bool() const { return Ok(); }
    const QString &Problem() const { return m_failure.Problem(); }
    // Only on success.
    const T &Value() const & { return *m_value; }
    T &Value() & { return *m_value; }
    T &&Value() && { return std::move(*m_value); }
    // The outcome without the value.
    TResult Outcome() const { return Ok() ? TResult() : m_failure; }

private:
    std::optional<T> m_value;
    TResult m_failure;
};
