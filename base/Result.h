#pragma once
// The outcome of an operation that can fail: success, or the problem in words a user can read.
// Every file write, read, copy and settings access that can fail reports through this type.
//
//     TResult r = WriteFileAtomic(path, bytes);
//     if (!r) ReportProblem(r.Problem());
//
// TValueResult<T> carries a value on success as well. A TValueResult is made from a value or
// from a TFailure, which only TResult::Failure makes (or Failed() of a failed result), so a
// success can never be passed where a failure is meant:
//
//     if (!r) return r.Failed();
//     return TResult::Failure(QStringLiteral("..."));

#include <QString>
#include <optional>
#include <utility>

class TResult;
template <typename T>
class TValueResult;

// A failure and its problem; made by TResult::Failure and by Failed() of a failed result.
class [[nodiscard]] TFailure {
public:
    const QString &Problem() const { return m_problem; }

private:
    friend class TResult;
    template <typename T>
    friend class TValueResult;
    explicit TFailure(QString Problem) : m_problem(std::move(Problem)) { }
    QString m_problem;
};

class [[nodiscard]] TResult {
public:
    TResult() = default;  // success
    TResult(TFailure Failed) : m_ok(false), m_problem(std::move(Failed.m_problem)) { }
    static TResult Success() { return TResult(); }
    static TFailure Failure(QString Problem) { return TFailure(std::move(Problem)); }

    bool Ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    // Empty on success.
    const QString &Problem() const { return m_problem; }
    // The failure, to pass on (only on a failure: a success passed on becomes a failure
    // without a problem and stops a debug build).
    TFailure Failed() const
    {
        Q_ASSERT(!m_ok);
        return TFailure(m_problem);
    }

private:
    bool m_ok = true;
    QString m_problem;
};

template <typename T>
class [[nodiscard]] TValueResult {
public:
    TValueResult(T Value) : m_value(std::move(Value)) { }  // success
    TValueResult(TFailure Failed) : m_problem(std::move(Failed.m_problem)) { }

    bool Ok() const { return m_value.has_value(); }
    explicit operator bool() const { return Ok(); }
    // Empty on success.
    const QString &Problem() const { return m_problem; }
    // Only on success.
    const T &Value() const & { return *m_value; }
    T &Value() & { return *m_value; }
    T &&Value() && { return std::move(*m_value); }
    // The outcome without the value.
    TResult Outcome() const { return Ok() ? TResult() : TResult(TFailure(m_problem)); }
    // The failure, to pass on (only on a failure, as TResult::Failed).
    TFailure Failed() const
    {
        Q_ASSERT(!Ok());
        return TFailure(m_problem);
    }

private:
    std::optional<T> m_value;
    QString m_problem;
};
