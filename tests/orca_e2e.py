#!/usr/bin/python3
"""What a blind student hears: the real Orca screen reader, speaking through speech-dispatcher
and espeak-ng into a silent sound device, with every utterance logged as text, while keys are
pressed in each program. Checks that each slider is spoken with the element's value (0.5,
never the slider's position 5), that F2 announces the measurement panel and reads its first
row, that F6 goes back to the window, and that each move of the chart's cursor is spoken with
its time and three values.

usage: orca_e2e.py PROGRAM_BINARY...
Runs inside a session bus and under an X server (orca_e2e.sh sets them up)."""

import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import time

CURSOR = r"t \d+,\d мс: Iвх -?\d+,\d А, Uвх -?\d+,\d В, Uн -?\d+,\d В"

# Per program, the keys in order and what Orca must say after each: patterns that some line
# must match, and patterns that no line may match. The window has the keyboard at the start.
# The window's facts are its folder's screen_reader.json: the first slider, the Tabs on to
# the chart and the sliders met going back from it.
ROOT = pathlib.Path(__file__).resolve().parent.parent


def steps(program):
    window = json.loads((ROOT / "programs" / program / "screen_reader.json").read_text(encoding="utf-8"))
    title = f"Измерения — {program.capitalize()}"
    slider = re.escape(next(iter(window["sliders"])))
    result = [
        ("Tab", [rf"^{slider} бегунок 0[.,]5\.?$"], [r"бегунок 5\b"]),
        ("Right", [r"^0[.,]6$"], [r"^6$"]),
        ("F2", [rf"^{title} рамка", r"^Среднее напряжение Ud\.?$", r"^\d+,\d В\.?$"], []),
        ("F6", [r"^Модель выпрямителя рамка", rf"^{slider} бегунок 0[.,]6\.?$"], []),
    ]
    result += [("Tab", [], [])] * (window["tabsToChart"] - 1)
    result.append(("Tab", [r"^Графики входного тока.* диаграмма", rf"^{CURSOR}\. H — звуковой след"], []))
    result += [(key, [rf"^{CURSOR}\.?$"], []) for key in ("Right", "Right", "End")]
    result += [("shift+Tab", [rf"^{re.escape(name)} бегунок {value}\.?$"], [r"бегунок 1\b"])
               for name, value in window["backFromChart"]]
    return result


SETTINGS = {
    "general": {"enableSpeech": True, "enableBraille": False, "enableSound": False,
                "activeProfile": ["Default", "default"], "startingProfile": ["Default", "default"]},
    "profiles": {"default": {"profile": ["Default", "default"], "pronunciations": {}, "keybindings": {}}},
    "pronunciations": {},
    "keybindings": {},
}

# Orca loads this at start: each utterance goes at once, as Orca logs it, to a file.
CUSTOMIZATIONS = """import logging, os
handler = logging.FileHandler(os.environ["ORCA_SPEECH_LOG"], encoding="utf-8")
handler.setFormatter(logging.Formatter("%(message)s"))
logging.getLogger("speech").addHandler(handler)
"""

SPEECHD = """AudioOutputMethod "alsa"
AudioALSADevice "default"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
Timeout 0
"""


def fail(message):
    print(f"orca: {message}", file=sys.stderr)
    sys.exit(1)


class Speech:
    """The speech log, read as it grows."""

    def __init__(self, path):
        self.path = path
        self.read = 0

    def size(self):
        return os.path.getsize(self.path) if os.path.exists(self.path) else 0

    def settle(self, longest=15.0, quiet=0.8):
        """Waits until Orca has said something new and then kept quiet for `quiet` seconds, at
        most `longest` seconds: on a busy machine the program may take a while to answer a key."""
        end = time.monotonic() + longest
        while self.size() == self.read and time.monotonic() < end:
            time.sleep(0.05)
        size, still = -1, time.monotonic()
        while time.monotonic() < end:
            now = self.size()
            if now != size:
                size, still = now, time.monotonic()
            elif time.monotonic() - still >= quiet:
                return
            time.sleep(0.05)

    def new_lines(self):
        with open(self.path, "rb") as log:
            log.seek(self.read)
            text = log.read().decode("utf-8", "replace")
            self.read = log.tell()
        # Lines as Orca logs them: SPEECH OUTPUT: 'text' (key echoes carry a voice after it).
        return [m.group(1) for m in re.finditer(r"SPEECH OUTPUT: '(.*?)'(?: \{.*\})?$", text, re.M)]


def start(home):
    os.makedirs(f"{home}/.local/share/orca")
    os.makedirs(f"{home}/.config/speech-dispatcher")
    with open(f"{home}/.local/share/orca/user-settings.conf", "w") as f:
        json.dump(SETTINGS, f)
    with open(f"{home}/.local/share/orca/orca-customizations.py", "w") as f:
        f.write(CUSTOMIZATIONS)
    with open(f"{home}/.config/speech-dispatcher/speechd.conf", "w") as f:
        f.write(SPEECHD)
    # Without a device that takes the sound, speech-dispatcher stalls, and Orca with it.
    with open(f"{home}/.asoundrc", "w") as f:
        f.write('pcm.!default { type null }\n')
    os.environ.update(HOME=home, XDG_CONFIG_HOME=f"{home}/.config", XDG_DATA_HOME=f"{home}/.local/share",
                      XDG_CACHE_HOME=f"{home}/.cache", ORCA_SPEECH_LOG=f"{home}/speech.log")
    speechd = subprocess.Popen(["speech-dispatcher", "-s", "-t", "0"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    orca = subprocess.Popen(["orca"], env=dict(os.environ, LANGUAGE="ru", LANG="C.UTF-8"),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    speech = Speech(os.environ["ORCA_SPEECH_LOG"])
    end = time.monotonic() + 20
    while speech.size() == 0 and orca.poll() is None and time.monotonic() < end:
        time.sleep(0.1)
    if speech.size() == 0:
        fail("Orca did not start speaking")
    speech.settle(5)
    speech.new_lines()
    return [orca, speechd], speech


def check(binary, speech):
    program = os.path.basename(binary)
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LC_ALL="C.UTF-8")
    app = subprocess.Popen([binary], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Модель выпрямителя$"],
                               capture_output=True, text=True, timeout=20)
        window = found.stdout.split()[0] if found.stdout.split() else fail(f"{program} showed no window")
        before = speech.size()
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True, timeout=10)
        end = time.monotonic() + 10
        while speech.size() == before and time.monotonic() < end:
            time.sleep(0.1)
        speech.settle(10)
        speech.new_lines()
        for n, (key, wanted, unwanted) in enumerate(steps(program), 1):
            subprocess.run(["xdotool", "key", key], check=True, timeout=10)
            speech.settle()
            heard = [line for line in speech.new_lines() if line.strip() not in ("табуляция", "левый shift")]
            missing = [w for w in wanted if not any(re.search(w, line) for line in heard)]
            wrong = [line for line in heard for u in unwanted if re.search(u, line)]
            if missing or wrong:
                fail(f"{program}, step {n} ({key}): heard {heard}; missing {missing}; must not hear {wrong}")
            print(f"{program}: {key}: {' | '.join(heard)}")
    finally:
        app.terminate()
        app.wait(timeout=10)


def main():
    with tempfile.TemporaryDirectory() as home:
        processes, speech = start(home)
        try:
            for binary in sys.argv[1:]:
                check(binary, speech)
        finally:
            for p in processes:
                p.terminate()
                try:
                    p.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    p.kill()


if __name__ == "__main__":
    main()
