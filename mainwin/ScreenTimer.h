#pragma once
// A timer of a screen: named, with its interval, calling a handler of its owner. An error in
// the handler is reported by the application, as for every other event.

#include <QTimer>

template <typename Owner>
QTimer *MakeScreenTimer(Owner *Screen, const char *Name, int Interval, bool Running,
                        void (Owner::*Handler)())
{
    auto *timer = new QTimer(Screen);
    timer->setObjectName(QLatin1String(Name));
    timer->setInterval(Interval);
    QObject::connect(timer, &QTimer::timeout, Screen, Handler);
    if (Running)
        timer->start();
    return timer;
}
