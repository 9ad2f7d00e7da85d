"""Benchmarks of the running game on a virtual X server: processor time while idle, time to the
first frame, peak memory, and the delay from a button press or release over a cell to the cell's
new look on the screen. Usage: running_game.py PATHS.json (written by CMake into BUILD/bench)."""

import json
import os
import shutil
import statistics
import sys
import tempfile
import time

# The end-to-end rig, beside the tests.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from rig import model, polling, program, xlib, xserver
from rig.paths import take_table

IDLE_SECONDS = 10
WARM_UP_SECONDS = 1.0
FIRST_FRAME_STARTS = 5
PRESSES_PER_MODE = 8
MODES = [(640, 480), (800, 600), (1024, 768)]
PINNED_TIME = 1000000007  # any calendar second: it fixes the board of the latency runs
TICK_MS = 30


def load_paths(paths_file):
    """The paths CMake wrote, handed to the rig too."""
    with open(paths_file) as f:
        paths = json.load(f)
    take_table(paths)
    return paths


class Run:
    """A program started in a temporary current directory of its own."""

    def __init__(self, server, **options):
        self.workdir = tempfile.mkdtemp(prefix="mines-bench-")
        self.game = program.Game(server, self.workdir, **options)

    def __enter__(self):
        return self.game

    def __exit__(self, *exc):
        self.game.close()
        shutil.rmtree(self.workdir, ignore_errors=True)


def thread_seconds(pid):
    """Processor time so far of each thread of the process, by thread id."""
    times = {}
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            times[int(tid)] = program.cpu_seconds(pid, int(tid))
        except FileNotFoundError:
            continue
    return times


def idle_share(server, pid):
    """Shares of IDLE_SECONDS of wall time: the process, its main thread, and the X server."""
    time.sleep(WARM_UP_SECONDS)
    own, threads = program.cpu_seconds(pid), thread_seconds(pid)
    x_server = program.cpu_seconds(server.process.pid)
    start = time.monotonic()
    time.sleep(IDLE_SECONDS)
    wall = time.monotonic() - start
    main_thread = thread_seconds(pid).get(pid, 0.0) - threads.get(pid, 0.0)
    return ((program.cpu_seconds(pid) - own) / wall, main_thread / wall,
            (program.cpu_seconds(server.process.pid) - x_server) / wall)


def idle_and_memory(server, sleeper):
    with Run(server, preload=False) as game:
        game.wait_shows("menu_bar", 0, 0, timeout=polling.START_TIMEOUT)
        game_share = idle_share(server, game.process.pid)
        game_peak = program.status_kb(game.process.pid, "VmHWM")
        game.key("Escape")
        game.wait_exit()
    with Run(server, program=sleeper, preload=False, args=(800, 600, 60)) as baseline:
        baseline_share = idle_share(server, baseline.process.pid)
        baseline_peak = program.status_kb(baseline.process.pid, "VmHWM")
        baseline.kill()
    return game_share, baseline_share, game_peak, baseline_peak


def first_frames(server):
    """Milliseconds from the start of the process until the menu bar is on the X screen."""
    times = []
    for _ in range(FIRST_FRAME_STARTS):
        with Run(server, preload=False) as game:
            polling.wait_for(lambda: game.shows("menu_bar", 0, 0), polling.START_TIMEOUT,
                             "the first frame")
            times.append((time.monotonic() - game.started) * 1000)
            game.key("Escape")
            game.wait_exit()
    return times


def latency_for_mode(server, w, h):
    """Press-to-pressed and release-to-opened delays in ms over numbered cells of a known board."""
    cols, rows, mines = model.LEVELS[1]
    board = model.known_board(PINNED_TIME, cols, rows, mines)
    targets = [(c, r) for r in range(rows) for c in range(cols) if 1 <= board[c][r] <= 8]
    pressed, released = [], []
    buttons = xlib.Input(server)  # sent at once, for timing
    folder = tempfile.mkdtemp(prefix="mines-time-")
    try:
        clock = program.TimeFile(folder, PINNED_TIME)
        with Run(server, cfg="%-4d\n%-4d\n" % (w, h), time_file=clock) as game:
            game.screen_w, game.screen_h = w, h
            game.wait_ready()
            for c, r in targets[:PRESSES_PER_MODE]:
                game.move(*model.cell_pointer(c, r))
                polling.wait_for(lambda: game.shows_cell("cell_covered", c, r), what="a covered cell")
                start = time.perf_counter()
                buttons.button(1, True)
                polling.wait_for(lambda: game.shows_cell("cell_open", c, r), what="the pressed cell")
                pressed.append((time.perf_counter() - start) * 1000)
                start = time.perf_counter()
                buttons.button(1, False)
                opened = model.NUMBER_PICTURES[board[c][r]]
                polling.wait_for(lambda: game.shows_cell(opened, c, r), what="the opened cell")
                released.append((time.perf_counter() - start) * 1000)
            game.key("Escape")
            game.wait_exit()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return pressed, released


def figures(values):
    return "median %5.1f  max %5.1f" % (statistics.median(values), max(values))


def main():
    paths = load_paths(sys.argv[1])
    server = xserver.XServer()
    try:
        print("Running game under Xvfb (%dx%d screen, X11 fullscreen driver, 8 bits)" %
              (server.width, server.height))
        game_share, sleeper_share, game_peak, sleeper_peak = idle_and_memory(
            server, paths["sleeper"])
        print("Idle processor time over %d s, as a share of wall time (target: game <= 2 x sleeper)"
              % IDLE_SECONDS)
        line = "  %-8s %6.3f   (its main thread %6.3f, X server meanwhile %6.3f)"
        print(line % (("game",) + game_share))
        print(line % (("sleeper",) + sleeper_share))
        if sleeper_share[0] > 0:
            print("  ratio    %6.1f" % (game_share[0] / sleeper_share[0]))
        else:
            print("  ratio    (the sleeper used no measurable processor time)")

        print("Peak resident memory, VmHWM (target: game <= 32 MB)")
        print("  game     %6.1f MB" % (game_peak / 1024))
        print("  sleeper  %6.1f MB" % (sleeper_peak / 1024))

        times = first_frames(server)
        print("Start to first frame on the screen over %d starts (target <= 200 ms)" % len(times))
        print("  %s ms" % figures(times))

        print("Button over a covered cell to its new look on the screen (target <= %d ms)" %
              (2 * TICK_MS))
        for w, h in MODES:
            pressed, released = latency_for_mode(server, w, h)
            print("  %4dx%-4d press -> pressed  %s ms   release -> opened  %s ms" %
                  (w, h, figures(pressed), figures(released)))
    finally:
        server.stop()


if __name__ == "__main__":
    main()
