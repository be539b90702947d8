#!/usr/bin/python3
"""Each program as a screen reader meets it, through AT-SPI: every slider found by its
name, the groups, arrow buttons and chart named, one slider moved with the keyboard and
its caption's new text read back.

usage: accessibility_e2e.py PROGRAM_BINARY...
Runs inside a session bus and under an X server (accessibility_e2e.sh sets them up)."""

import os
import subprocess
import sys
import time

try:
    import pyatspi
except ImportError:
    print("skipped: python3-pyatspi is not installed")
    sys.exit(77)

SHARED = {
    "push button": ["Короче развертка", "Длиннее развертка"],
    "chart": ["Графики входного тока, напряжения сети и напряжения на нагрузке"],
}

# Per program: the names by role, then the slider to move (one step right), its caption's
# first word, and the caption before and after (the C locale's decimal point).
PROGRAMS = {
    "pontel": (
        {
            "slider": ["R1, Ом", "Rн, Ом", "Начальная фаза, град."],
            "panel": ["Предел измерения I, A", "Развертка", "C1, мкФ"],
        },
        "R1, Ом", "R1 ", "R1 0.5", "R1 0.6",
    ),
    "dravik": (
        {
            "slider": ["Rд, Ом", "Rп, Ом", "L1, мГн", "Rн, Ом", "Начальная фаза, град."],
            "panel": ["Шкала I, A", "Развертка", "C1, мкФ"],
        },
        "L1, мГн", "L1 ", "L1 0.1 мГн", "L1 0.2 мГн",
    ),
}


def fail(program, message):
    print(f"accessibility {program}: {message}", file=sys.stderr)
    sys.exit(1)


def wait_for(what, timeout=10.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        found = what()
        if found:
            return found
        time.sleep(0.1)
    return None


def application(name):
    return next((app for app in pyatspi.Registry.getDesktop(0) if app and app.name == name), None)


def nodes(root):
    yield root
    for child in root:
        yield from nodes(child)


def caption(frame, first_word):
    return next((n for n in nodes(frame) if n.getRole() == pyatspi.ROLE_LABEL and n.name.startswith(first_word)), None)


def check(binary):
    program = os.path.basename(binary)
    names, moved, first_word, before, after = PROGRAMS[program]
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LC_ALL="C.UTF-8")
    app = subprocess.Popen([binary], env=env)
    try:
        frame = wait_for(lambda: next(iter(application(program) or []), None), 20)
        if not frame:
            fail(program, "did not appear on the accessibility bus")
        if frame.getRole() != pyatspi.ROLE_FRAME or frame.name != "Модель выпрямителя":
            fail(program, f"top level is a {frame.getRoleName()} named {frame.name!r}")

        found = {}
        for node in nodes(frame):
            found.setdefault(node.getRoleName(), []).append(node.name)
        for role, expected in {**SHARED, **names}.items():
            if found.get(role) != expected:
                fail(program, f"{role} names {found.get(role)} instead of {expected}")
        print(f"{program}: sliders {found['slider']}; groups {found['panel']}; "
              f"buttons {found['push button']}; chart {found['chart']}")

        label = caption(frame, first_word)
        if not label or label.name != before:
            fail(program, f"caption reads {label and label.name!r} at start, not {before!r}")
        slider = next(n for n in nodes(frame) if n.getRole() == pyatspi.ROLE_SLIDER and n.name == moved)
        value = slider.queryValue().currentValue

        # The keys go to the window with the X input focus; AT-SPI puts the slider in focus.
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", frame.name, "windowfocus", "--sync"],
                       check=True, timeout=20)
        slider.queryComponent().grabFocus()
        if not wait_for(lambda: slider.getState().contains(pyatspi.STATE_FOCUSED)):
            fail(program, f"slider {moved!r} did not take the focus")
        subprocess.run(["xdotool", "key", "Right"], check=True, timeout=10)

        if not wait_for(lambda: caption(frame, first_word).name == after):
            fail(program, f"caption reads {caption(frame, first_word).name!r} after Right, not {after!r}")
        print(f"{program}: Right on {moved!r} moved it from {value:g} to {slider.queryValue().currentValue:g}; "
              f"caption {before!r} became {after!r}")
    finally:
        app.terminate()
        app.wait(timeout=10)


for binary in sys.argv[1:]:
    check(binary)
