#pragma once
// Calls a function for the events of one object, before the object itself sees them; the
// function returns true for an event it has taken. The hook is a child of the object.

#include <QEvent>
#include <QObject>
#include <functional>

class TEventHook : public QObject {
public:
    TEventHook(QObject *Target, std::function<bool(QEvent *)> Handler)
        : QObject(Target), m_handler(std::move(Handler))
    {
        Target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *Event) override { return m_handler(Event); }

private:
    std::function<bool(QEvent *)> m_handler;
};
