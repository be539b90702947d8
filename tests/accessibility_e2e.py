#!/usr/bin/python3
"""Each program as a screen reader meets it, through AT-SPI: every slider found by its
name, the groups, arrow buttons and chart named, one slider moved with the keyboard and
its caption's new text read back; then the measurement panel opened with F2, announced as a
window, a figure read from its table, the load moved and the figure read again; then the
chart's time cursor moved with the keys and its values read from the chart's description.
Then each program opened with the argument #lang=en: every name and description it gives in
English. Then a link's setting and task, and the dependence panel (F8), a window too, its
cursor's point read.

usage: accessibility_e2e.py PROGRAM_BINARY...
Runs inside a session bus and under an X server (accessibility_e2e.sh sets them up)."""

import json
import os
import pathlib
import re
import subprocess
import urllib.parse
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

# Per program, what its folder's screen_reader.json says of its window.
ROOT = pathlib.Path(__file__).resolve().parent.parent


def facts(program):
    return json.loads((ROOT / "programs" / program / "screen_reader.json").read_text(encoding="utf-8"))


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


def figure(table, name, column="Значение"):
    """The named quantity's cell of the column in the measurement table, or None."""
    cells = table.queryTable()
    at = next((c for c in range(cells.nColumns) if cells.getColumnDescription(c) == column), None)
    for row in range(cells.nRows):
        if at is not None and cells.getAccessibleAt(row, 0).name == name:
            return cells.getAccessibleAt(row, at).name
    return None


def focus_slider(program, frame, name):
    slider = next(n for n in nodes(frame) if n.getRole() == pyatspi.ROLE_SLIDER and n.name == name)
    slider.queryComponent().grabFocus()
    if not wait_for(lambda: slider.getState().contains(pyatspi.STATE_FOCUSED)):
        fail(program, f"slider {name!r} did not take the focus")
    return slider


def check_window_role(program, window, title):
    """A panel is announced as a window of its own, as the program's window is, not as a
    filler a screen reader passes over."""
    if window.getRole() != pyatspi.ROLE_FRAME:
        fail(program, f"{title!r} is a {window.getRoleName()}, not a frame as the window is")


def check_panel(program, frame):
    title = f"Измерения — {program.capitalize()}"
    subprocess.run(["xdotool", "key", "F2"], check=True, timeout=10)
    panel = wait_for(lambda: next((w for w in application(program) or [] if w and w.name == title), None))
    if not panel:
        fail(program, f"F2 opened no window named {title!r}")
    check_window_role(program, panel, title)
    table = next((n for n in nodes(panel) if n.getRole() == pyatspi.ROLE_TABLE), None)
    if not table or table.name != "Результаты измерений":
        fail(program, f"the panel's table is named {table and table.name!r}")
    quantity = "Среднее напряжение Ud"
    before = wait_for(lambda: figure(table, quantity))
    if not before:
        fail(program, f"the panel has no figure for {quantity!r}")

    # The panel has the keyboard, its table in focus; F6 gives it back to the window: End on
    # the load slider, and the figure follows.
    if not wait_for(lambda: table.getState().contains(pyatspi.STATE_FOCUSED)):
        fail(program, "F2 did not give the panel's table the keyboard")
    subprocess.run(["xdotool", "key", "F6"], check=True, timeout=10)
    if not wait_for(lambda: frame.getState().contains(pyatspi.STATE_ACTIVE)):
        fail(program, "F6 in the panel did not give the window the keyboard back")
    focus_slider(program, frame, "Rн, Ом")
    subprocess.run(["xdotool", "key", "End"], check=True, timeout=10)
    after = wait_for(lambda: (lambda now: now if now and now != before else None)(figure(table, quantity)))
    if not after:
        fail(program, f"{quantity} still reads {before!r} after End on the load slider")
    print(f"{program}: F2 opened {title!r} with the keyboard, F6 went back; {quantity} read {before!r}, "
          f"after End on 'Rн, Ом' {after!r}")


# The point, then the audio trace's keys.
CURSOR = re.compile(r"^t (\d+,\d) мс: Iвх -?\d+,\d А, Uвх -?\d+,\d В, Uн -?\d+,\d В\. H — ")


def ms(match):
    return float(match.group(1).replace(",", "."))


def check_cursor(program, frame):
    chart = next(n for n in nodes(frame) if n.getRole() == pyatspi.ROLE_CHART)
    chart.queryComponent().grabFocus()
    if not wait_for(lambda: chart.getState().contains(pyatspi.STATE_FOCUSED)):
        fail(program, "the chart did not take the focus")
    start = wait_for(lambda: CURSOR.match(chart.description))
    if not start or ms(start) != 0:
        fail(program, f"the chart's description reads {chart.description!r} with the cursor at the start")
    # One column, then 1 ms further: the description follows each key.
    subprocess.run(["xdotool", "key", "Right", "shift+Right"], check=True, timeout=10)
    moved = wait_for(lambda: (lambda m: m if m and ms(m) != 0 else None)(CURSOR.match(chart.description)))
    if not moved or not 1.0 <= ms(moved) <= 1.2:
        fail(program, f"after Right and Shift+Right the description reads {chart.description!r}")
    subprocess.run(["xdotool", "key", "End"], check=True, timeout=10)
    end = wait_for(lambda: (lambda m: m if m and ms(m) > 29 else None)(CURSOR.match(chart.description)))
    if not end:
        fail(program, f"after End the description reads {chart.description!r}")
    print(f"{program}: the chart's cursor read {start.group(0)!r}, then {moved.group(0)!r}, then {end.group(0)!r}")


def check(binary):
    program = os.path.basename(binary)
    window = facts(program)
    names = {"slider": list(window["sliders"]), "panel": window["panels"]}
    moved, first_word, before, after = window["moved"]
    slider_values = {name: tuple(v) for name, v in window["sliders"].items()}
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

        for node in nodes(frame):
            if node.getRole() == pyatspi.ROLE_SLIDER:
                value = node.queryValue()
                read = (value.currentValue, value.minimumValue, value.maximumValue)
                if any(abs(a - b) > 1e-9 for a, b in zip(read, slider_values[node.name])):
                    fail(program, f"slider {node.name!r} reads {read}, not {slider_values[node.name]}")
        print(f"{program}: sliders read (value, least, greatest) {slider_values}")

        label = caption(frame, first_word)
        if not label or label.name != before:
            fail(program, f"caption reads {label and label.name!r} at start, not {before!r}")
        # The keys go to the window with the X input focus; AT-SPI puts the slider in focus.
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", frame.name, "windowfocus", "--sync"],
                       check=True, timeout=20)
        slider = focus_slider(program, frame, moved)
        value = slider.queryValue().currentValue
        subprocess.run(["xdotool", "key", "Right"], check=True, timeout=10)

        if not wait_for(lambda: caption(frame, first_word).name == after):
            fail(program, f"caption reads {caption(frame, first_word).name!r} after Right, not {after!r}")
        print(f"{program}: Right on {moved!r} moved it from {value:g} to {slider.queryValue().currentValue:g}; "
              f"caption {before!r} became {after!r}")
        check_panel(program, frame)
        check_cursor(program, frame)
    finally:
        app.terminate()
        app.wait(timeout=10)


CYRILLIC = re.compile("[\u0400-\u04ff]")


def check_english(binary):
    program = os.path.basename(binary)
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LC_ALL="C.UTF-8")
    app = subprocess.Popen([binary, "#lang=en"], env=env)
    try:
        frame = wait_for(lambda: next(iter(application(program) or []), None), 20)
        if not frame or frame.name != "Rectifier model":
            fail(program, f"with #lang=en the top level is named {frame and frame.name!r}")
        spoken = [t for n in nodes(frame) for t in (n.name, n.description) if t]
        russian = [t for t in spoken if CYRILLIC.search(t)]
        if russian:
            fail(program, f"with #lang=en it still says {russian}")
        print(f"{program}: with #lang=en, {len(spoken)} names and descriptions, all in English")
    finally:
        app.terminate()
        app.wait(timeout=10)


TASK = "Задание: Предскажите размах пульсаций."


def check_link(binary):
    """A teacher's link as the argument: its setting, its task read out, and the figure it holds
    back offered for a prediction in the panel, which opens."""
    program = os.path.basename(binary)
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LC_ALL="C.UTF-8")
    link = f"{program}.html#rload=150&hide=uout_ripple_pp_V&task=" + urllib.parse.quote(TASK.split(": ", 1)[1])
    app = subprocess.Popen([binary, link], env=env)
    try:
        frame = wait_for(lambda: next((w for w in application(program) or [] if w and w.name == "Модель выпрямителя"), None), 20)
        if not frame:
            fail(program, "with a link the window did not open")
        if not wait_for(lambda: any(n.getRole() == pyatspi.ROLE_LABEL and n.name == TASK for n in nodes(frame))):
            fail(program, f"with a link no label reads {TASK!r}")
        # Spoken with the window's name as it takes the keyboard.
        if frame.description != TASK:
            fail(program, f"with a link the window's description is {frame.description!r}")
        load = next(n for n in nodes(frame) if n.getRole() == pyatspi.ROLE_SLIDER and n.name == "Rн, Ом")
        if load.queryValue().currentValue != 150:
            fail(program, f"with rload=150 the load slider stands at {load.queryValue().currentValue}")
        title = f"Измерения — {program.capitalize()}"
        panel = wait_for(lambda: next((w for w in application(program) or [] if w and w.name == title), None))
        if not panel:
            fail(program, f"a link that holds a figure back opened no window named {title!r}")
        table = next(n for n in nodes(panel) if n.getRole() == pyatspi.ROLE_TABLE)
        held = wait_for(lambda: figure(table, "Размах пульсаций", "Значение"))
        field = "Прогноз: Размах пульсаций, В"
        # The cells that take a prediction say so in their description (Qt has no editable state for them).
        editable = [n.description for n in nodes(table) if n.description]
        buttons = [n.name for n in nodes(panel) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        if held != "скрыто" or editable != [field] or "Показать значения" not in buttons:
            fail(program, f"the ripple reads {held!r}; editable cells {editable}; buttons {buttons}")
        print(f"{program}: a link's setting, its task {TASK!r}, and the ripple held back beside a cell {field!r}")

        # F8 opens a figure against C1 beside the window: not the ripple, which the link holds
        # back, but the first figure shown. Its cursor's point is the chart's description,
        # which follows the keys.
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", frame.name, "windowfocus", "--sync"],
                       check=True, timeout=20)
        subprocess.run(["xdotool", "key", "F8"], check=True, timeout=10)
        title = f"Зависимость — {program.capitalize()}"
        sweep = wait_for(lambda: next((w for w in application(program) or [] if w and w.name == title), None))
        if not sweep:
            fail(program, f"F8 opened no window named {title!r}")
        check_window_role(program, sweep, title)
        chart = next((n for n in nodes(sweep) if n.name == "График зависимости"), None)
        if not chart:
            fail(program, f"the dependence window names {[n.name for n in nodes(sweep)]}")
        first = wait_for(lambda: chart.description if chart.description.startswith("C1, мкФ: 470; Среднее напряжение Ud, В: ") else None, 30)
        if not first:
            fail(program, f"the dependence chart says {chart.description!r}")
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", title, "windowfocus", "--sync"],
                       check=True, timeout=20)
        chart.queryComponent().grabFocus()
        subprocess.run(["xdotool", "key", "Right"], check=True, timeout=10)
        moved = wait_for(lambda: chart.description if chart.description.startswith("C1, мкФ: 1000; ") else None)
        if not moved:
            fail(program, f"after Right the dependence chart says {chart.description!r}")
        print(f"{program}: F8 opened {title!r}; its cursor read {first!r}, then {moved!r}")
    finally:
        app.terminate()
        app.wait(timeout=10)


for binary in sys.argv[1:]:
    check(binary)
for binary in sys.argv[1:]:
    check_english(binary)
for binary in sys.argv[1:]:
    check_link(binary)
