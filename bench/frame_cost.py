#!/usr/bin/env python3
"""Measures what the game's frames cost in a real window.

Starts the game on a private virtual display (Xvfb), brings it to each
scenario with real X pointer events (xdotool), and prints for a stretch of
10 s the process's CPU use as a share of one core, the frames it presented
per second, and the spacing of those frames (mean and standard deviation).
The game writes the moment of each presented frame to the file named by
PIECEWISE_PRESENT_TIMES.

    bench/frame_cost.py                      # every scenario, release build
    bench/frame_cost.py --list               # the scenarios' names
    bench/frame_cost.py framework-idle game-idle  # some of them
    bench/frame_cost.py --renderer software  # SDL_RENDER_DRIVER for the game

The library's scenarios start the program as a player does, and see the
library after the start-up screen. The game screen's scenarios open level 1
straight away (--level 1). A scenario whose options the program does not take
is said and skipped.

Needs Xvfb and xdotool (apt-get install xvfb xdotool).
"""

import argparse
import math
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
PICTURE_WIDTH = 720
PICTURE_HEIGHT = 1280


@dataclass
class Wait:
    """Lets the game run on its own."""
    seconds: float


@dataclass
class Click:
    """A press and release at a point of the picture, in fractions of its width and height from the top left."""
    x: float
    y: float


@dataclass
class Key:
    """A key pressed and released in the game's window (an xdotool key name)."""
    name: str


@dataclass
class Swipe:
    """A press, a steady move to another point over the given time, and a release (a scroll)."""
    x: float
    y: float
    to_x: float
    to_y: float
    seconds: float = 0.4


@dataclass
class DragInCircles:
    """Presses at (from_x, from_y), moves to the circle round (x, y) and round it for the measured
    stretch, then releases. The press happens before the measurement starts, the release after it
    ends. The radius is a fraction of the picture's height."""
    from_x: float
    from_y: float
    x: float
    y: float
    radius: float
    turns_per_second: float = 0.5
    moves_per_second: int = 125


@dataclass
class Scenario:
    name: str
    what: str
    args: list
    # Steps before the measurement; a DragInCircles as the last step runs during it.
    steps: list = field(default_factory=list)
    # The measured stretch when the scenario lasts less than --seconds.
    seconds: float = None


SCENARIOS = [
    Scenario("library-idle", "the library scrolled past the current level's card, nothing moving",
             [], [Wait(2.5), Swipe(0.5, 0.8, 0.5, 0.25), Swipe(0.5, 0.8, 0.5, 0.25), Wait(6.0)]),
    Scenario("library-badge", "the library at the top, the current level's Play badge pulsing",
             [], [Wait(3.0)]),
    Scenario("game-idle", "the game screen on level 1, its pieces in the list, nobody touching it",
             ["--level", "1"], [Wait(8.0)]),
    Scenario("game-drag", "the game screen with a piece dragged in circles over the board",
             ["--level", "1"], [Wait(8.0), DragInCircles(0.5, 0.82, 0.55, 0.5, 0.08)]),
    Scenario("game-finished", "the game screen after its level is finished (the debug key C), Next shown",
             ["--level", "1", "--debug-keys"], [Wait(8.0), Key("c"), Wait(6.0)]),
    Scenario("completed", "the completed screen after its count-up (level 1 finished with the debug key C, then Next)",
             ["--level", "1", "--debug-keys"], [Wait(8.0), Key("c"), Wait(6.0), Click(0.5, 0.82), Wait(6.0)]),
    Scenario("framework-idle", "the framework preview after its popup has come in",
             ["--preview", "framework"], [Wait(4.0)]),
    Scenario("rewarded-countdown", "a test rewarded advert counting down its 5 s (one small animation)",
             ["--preview", "rewarded"], [Wait(3.0)], seconds=4.0),
]


def run(command, **kwargs):
    return subprocess.run(command, check=True, capture_output=True, text=True, **kwargs).stdout


class VirtualDisplay:
    """An Xvfb server on a display number nobody uses, stopped with the object."""

    def __init__(self):
        for number in range(200 + os.getpid() % 500, 1000):
            if not Path(f"/tmp/.X{number}-lock").exists() and not Path(f"/tmp/.X11-unix/X{number}").exists():
                break
        self.name = f":{number}"
        self.process = subprocess.Popen(["Xvfb", self.name, "-screen", "0", "1280x1400x24", "-nolisten", "tcp"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while not Path(f"/tmp/.X11-unix/X{number}").exists():
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise RuntimeError("Xvfb did not start")
            time.sleep(0.05)

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


class Game:
    """The game in a window on the display, with its own data folder and present-times file."""

    def __init__(self, program, args, display, renderer):
        self.folder = Path(tempfile.mkdtemp(prefix="piecewise-bench-"))
        self.present_times = self.folder / "presents.txt"
        self.env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", PIECEWISE_PRESENT_TIMES=str(self.present_times))
        self.env.pop("SDL_VIDEODRIVER", None)
        if renderer:
            self.env["SDL_RENDER_DRIVER"] = renderer
        self.process = subprocess.Popen([str(program), "--data-dir", str(self.folder / "data"), "--seed", "7", *args],
                                        env=self.env, stdout=subprocess.DEVNULL, stderr=open(self.folder / "stderr.txt", "w"))
        self.window = self.find_window()
        geometry = run(["xdotool", "getwindowgeometry", "--shell", self.window], env=self.env)
        values = dict(line.split("=", 1) for line in geometry.split())
        self.left, self.top = int(values["X"]), int(values["Y"])
        self.width, self.height = int(values["WIDTH"]), int(values["HEIGHT"])

    def find_window(self):
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                said = (self.folder / "stderr.txt").read_text().strip()
                raise RuntimeError(f"the game ended at once (exit {self.process.returncode}): {said}")
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                                   capture_output=True, text=True, env=self.env).stdout.split()
            if found:
                return found[0]
            time.sleep(0.05)
        raise RuntimeError("the game's window did not appear")

    def point(self, x, y):
        """Screen coordinates of a point of the picture (fractions from the top left); the picture fills the window's middle."""
        scale = min(self.width / PICTURE_WIDTH, self.height / PICTURE_HEIGHT)
        left = self.left + (self.width - PICTURE_WIDTH * scale) / 2
        top = self.top + (self.height - PICTURE_HEIGHT * scale) / 2
        return round(left + x * PICTURE_WIDTH * scale), round(top + y * PICTURE_HEIGHT * scale)

    def xdotool(self, *words):
        run(["xdotool", *map(str, words)], env=self.env)

    def swipe(self, swipe, release=True):
        moves = max(2, int(swipe.seconds * 60))
        words = ["mousemove", *self.point(swipe.x, swipe.y), "sleep", 0.05, "mousedown", 1]
        for step in range(1, moves + 1):
            t = step / moves
            words += ["sleep", f"{swipe.seconds / moves:.4f}", "mousemove",
                      *self.point(swipe.x + (swipe.to_x - swipe.x) * t, swipe.y + (swipe.to_y - swipe.y) * t)]
        self.xdotool(*words, *(["mouseup", 1] if release else []))

    def click(self, x, y):
        px, py = self.point(x, y)
        self.xdotool("mousemove", px, py, "sleep", 0.05, "mousedown", 1, "sleep", 0.08, "mouseup", 1)

    def cpu_seconds(self):
        fields = Path(f"/proc/{self.process.pid}/stat").read_text().rsplit(")", 1)[1].split()
        # utime and stime, fields 14 and 15 of the whole line; the threads' time is included.
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()

    def presents(self):
        if not self.present_times.exists():
            return []
        return [float(line) for line in self.present_times.read_text().split()]

    def remove(self):
        shutil.rmtree(self.folder, ignore_errors=True)


def drag_in_circles(game, drag, seconds):
    """Moves the pressed pointer round a circle for the given time, as one xdotool chain."""
    moves = int(seconds * drag.moves_per_second)
    words = []
    for step in range(moves + 1):
        angle = 2 * math.pi * drag.turns_per_second * step / drag.moves_per_second
        x = drag.x + drag.radius * math.cos(angle) * PICTURE_HEIGHT / PICTURE_WIDTH
        y = drag.y + drag.radius * math.sin(angle)
        words += ["mousemove", *game.point(x, y), "sleep", f"{1 / drag.moves_per_second:.4f}"]
    return subprocess.Popen(["xdotool", *map(str, words)], env=game.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def spacing(presents, start, end):
    inside = [t for t in presents if start <= t <= end]
    gaps = [b - a for a, b in zip(inside, inside[1:])]
    if len(gaps) < 2:
        return len(inside), None, None, None
    mean = sum(gaps) / len(gaps)
    deviation = math.sqrt(sum((g - mean) ** 2 for g in gaps) / (len(gaps) - 1))
    return len(inside), mean, deviation, max(gaps)


def measure(program, scenario, display, renderer, seconds):
    if scenario.seconds:
        seconds = min(seconds, scenario.seconds)
    game = Game(program, scenario.args, display, renderer)
    try:
        drag = None
        for step in scenario.steps:
            if isinstance(step, Wait):
                time.sleep(step.seconds)
            elif isinstance(step, Click):
                game.click(step.x, step.y)
            elif isinstance(step, Swipe):
                game.swipe(step)
            elif isinstance(step, Key):
                game.xdotool("windowfocus", game.window, "key", "--window", game.window, step.name)
            elif isinstance(step, DragInCircles):
                drag = step
        mover = None
        if drag:
            game.swipe(Swipe(drag.from_x, drag.from_y, drag.x + drag.radius * PICTURE_HEIGHT / PICTURE_WIDTH, drag.y), release=False)
            mover = drag_in_circles(game, drag, seconds + 1)
            time.sleep(0.5)
        cpu_before, start = game.cpu_seconds(), time.monotonic()
        time.sleep(seconds)
        cpu_after, end = game.cpu_seconds(), time.monotonic()
        if mover:
            mover.wait()
            game.xdotool("mouseup", 1)
        game.stop()
        count, mean, deviation, longest = spacing(game.presents(), start, end)
        return (cpu_after - cpu_before) / (end - start), count / (end - start), mean, deviation, longest
    finally:
        if game.process.poll() is None:
            game.stop()
        game.remove()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("scenarios", nargs="*", help="names of scenarios to run (default: all)")
    parser.add_argument("--program", default=str(REPO / "build/release/bin/piecewise"))
    parser.add_argument("--renderer", default="", help="SDL_RENDER_DRIVER for the game (software, opengl); default: the game's choice")
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--list", action="store_true")
    options = parser.parse_args()
    if options.list:
        for scenario in SCENARIOS:
            print(f"{scenario.name:20} {scenario.what}")
        return 0
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print(f"frame_cost: needs {tool} (apt-get install xvfb xdotool)", file=sys.stderr)
            return 2
    chosen = [s for s in SCENARIOS if not options.scenarios or s.name in options.scenarios]
    unknown = set(options.scenarios) - {s.name for s in SCENARIOS}
    if unknown:
        print(f"frame_cost: no scenario {', '.join(sorted(unknown))} (see --list)", file=sys.stderr)
        return 2
    display = VirtualDisplay()
    try:
        print(f"{'scenario':20} {'CPU':>7} {'frames/s':>9} {'spacing':>9} {'std dev':>8} {'longest':>8}")
        for scenario in chosen:
            try:
                cpu, rate, mean, deviation, longest = measure(options.program, scenario, display.name, options.renderer, options.seconds)
            except RuntimeError as error:
                print(f"{scenario.name:20} not measured: {error}", flush=True)
                continue
            ms = lambda value: f"{value * 1000:.2f} ms" if value is not None else "-"
            print(f"{scenario.name:20} {cpu * 100:6.1f}% {rate:9.1f} {ms(mean):>9} {ms(deviation):>8} {ms(longest):>8}", flush=True)
    finally:
        display.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
