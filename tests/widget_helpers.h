#pragma once

// What the widget tests share: opening a window, finding its controls, a row per program.

#include <QString>
#include <QTest>

#include <memory>

#include "programs/catalogue.h"

inline std::unique_ptr<TForm1> MakeForm(const QString& program, Lang lang = Lang::Ru)
{
    return OpenProgram(program.toStdString(), lang);
}

template <class T>
T* Child(const QWidget& form, const char* name)
{
    T* w = form.findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// Shows a window and waits until it has the keyboard, as a person's click would give it.
inline bool Activate(QWidget* window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

inline void AddProgramRows()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("pontel") << "pontel";
    QTest::newRow("dravik") << "dravik";
}
