#pragma once

// What the widget tests share: opening a window, finding its controls, a row per program.

#include <QString>
#include <QTest>

#include <memory>
#include <vector>

#include "programs/windows.h"

inline std::unique_ptr<TForm1> MakeForm(const QString& program, Lang lang = Lang::Ru)
{
    return OpenProgram(program.toStdString(), lang);
}

// The window of the circuit's first program, for a test of what is the circuit's.
inline std::unique_ptr<TForm1> MakeForm(Circuit circuit, Lang lang = Lang::Ru)
{
    return OpenProgram(ProgramOf(circuit)->name, lang);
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

// The circuit's first program by name, for rows of what is the circuit's.
inline QString NameOf(Circuit circuit)
{
    return QString::fromLatin1(ProgramOf(circuit)->name);
}

inline Circuit CircuitOf(const QString& program)
{
    return ProgramNamed(program.toStdString())->circuit;
}

// Every program's name, for rows that say more than the program.
inline std::vector<const char*> ProgramNames()
{
    std::vector<const char*> names;
    for (const ProgramEntry& p : Programs)
        names.push_back(p.name);
    return names;
}

// A row per program of the registry, so that a program added to it is tested, not skipped.
inline void AddProgramRows()
{
    QTest::addColumn<QString>("program");
    for (const ProgramEntry& p : Programs)
        QTest::newRow(p.name) << QString::fromLatin1(p.name);
}
