"""The display lost: the X server's end (in the field and in the new-record dialog) and xkill on
the game's window end the game as a logout's SIGTERM does, with game.cfg saved and a record being
typed kept, status 0, one line on standard error and no process left; so do SIGTERM and the X
server's end together, in either order and at once. And the game's own manager of Allegro's X
handlers: `mines` runs its thread, and where Allegro keeps its own manager the game plays as
before."""

import os
import signal
import subprocess

import test_menu
import test_play
import test_shutdown
from rig import case, model, program, xserver
from rig.paths import Paths, tool_environment

# Seconds for the game to end: far more than it takes, so that only a hang fails.
END_TIMEOUT = 30.0
REPEATS = 3  # of each order of SIGTERM and the X server's end: each run is a race of its own
OUR_THREAD = "x events"  # the name our manager gives its thread
FIRST_RUN_CFG = "800 \n600 \n8 \n8 \n10 \n1\n" + test_menu.FIRST_RUN


def lost_line(server):
    return 'The display "%s" was lost\n' % server.display


def end_x_server(game):
    game.server.stop()


def kill_connection(game):
    """xkill on the game's window: the X server closes the game's connection and goes on."""
    env = dict(tool_environment(), DISPLAY=game.server.display)
    found = subprocess.run([Paths.xdotool, "search", "--class", "^Mines$"], env=env,
                           capture_output=True, text=True, timeout=10).stdout.split()
    if not found:
        raise AssertionError("no window of class Mines on %s" % game.server.display)
    subprocess.run([case.tool("xkill"), "-id", found[0]], env=env, check=True, timeout=10,
                   stdout=subprocess.DEVNULL)


def sigterm_then_x_end(game):
    game.process.send_signal(signal.SIGTERM)
    game.server.stop()


def x_end_then_sigterm(game):
    game.server.stop()
    # Sent only if the game has not ended on the X server's end meanwhile.
    game.process.send_signal(signal.SIGTERM)


def at_once(sigterm_first):
    """SIGTERM and the X server's end sent as close together as two calls can be."""
    def end(game):
        game.server.disconnect()
        ends = [lambda: os.kill(game.process.pid, signal.SIGTERM), game.server.process.terminate]
        for send in ends if sigterm_first else reversed(ends):
            send()
        game.server.stop()
    return end


class DisplayLost(test_shutdown.EndTest):

    def start_alone(self, **options):
        """The game on an X server of its own, which the test may end."""
        server = xserver.XServer()
        self.addCleanup(server.log.close)
        self.addCleanup(server.stop)
        game = program.Game(server, **options)
        self.games.append(game)
        return game

    def end_as_a_logout(self, game, lines):
        """Waits for the end, a hang shown with the threads' backtraces; then status 0, standard
        error holding one of `lines` and nothing else, and no process of the run left."""
        try:
            game.process.wait(END_TIMEOUT)
        except subprocess.TimeoutExpired:
            threads = game.backtraces()
            game.kill()
            self.fail("the program did not end within %.0f s\nstderr:\n%s\nits threads:\n%s" %
                      (END_TIMEOUT, game.stderr()[-4000:], threads))
        self.finish(game, 0)
        self.assertIn(game.stderr(), lines)
        self.assertEqual(game.stdout(), "")
        self.assertEqual(game.processes_left(), [])

    def test_the_display_lost_saves_and_ends_as_a_logout_does(self):
        cases = [("the X server's end", "the field", end_x_server, None, None),
                 ("the X server's end", "the new-record dialog", end_x_server,
                  self.win_and_type("Logout"), "Logout"),
                 ("the X server's end", "the new-record dialog", end_x_server,
                  self.win_a_record, "Anonymous"),
                 ("xkill", "the field", kill_connection, None, None)]
        for i, (how, place, end, reach, holder) in enumerate(cases):
            with self.subTest(how=how, place=place, holder=holder):
                workdir = os.path.join(self.workdir, str(i))
                os.mkdir(workdir)
                game = self.start_at(reach, workdir, holder, start=self.start_alone)
                end(game)
                self.end_as_a_logout(game, [lost_line(game.server)])
                self.assertSaved(game, holder)

    def test_sigterm_and_the_x_servers_end_together_save_and_end_in_every_order(self):
        # A game that ended on SIGTERM before the X server went never lost its display: then
        # standard error holds nothing. At once, the two go out one way round, then the other.
        orders = [("SIGTERM, then the X server's end", [sigterm_then_x_end]),
                  ("the X server's end, then SIGTERM", [x_end_then_sigterm]),
                  ("both at once", [at_once(True), at_once(False)])]
        for i, (name, ways) in enumerate(orders):
            for run in range(REPEATS):
                with self.subTest(order=name, run=run):
                    end = ways[run % len(ways)]
                    workdir = os.path.join(self.workdir, "%d-%d" % (i, run))
                    os.mkdir(workdir)
                    game = self.start_at(None, workdir, None, start=self.start_alone)
                    end(game)
                    self.end_as_a_logout(game, ["", lost_line(game.server)])
                    self.assertSaved(game, None)

    def test_the_game_plays_as_before_where_allegro_keeps_its_own_x_handler_manager(self):
        self.assertTrue(Paths.stock_program, "no --stock-program to run")
        field = test_play.Field(test_shutdown.ONE_CLICK_SEED)
        cell = field.cells("number")[0]
        look = model.NUMBER_PICTURES[field.value(cell)]
        folder = os.path.join(self.workdir, "time")
        os.mkdir(folder)
        clock = program.TimeFile(folder, test_shutdown.ONE_CLICK_SEED)
        # Both play; only `mines` runs our manager's thread.
        for name, path, ours in (("mines", Paths.program, True),
                                 ("Allegro's own", Paths.stock_program, False)):
            with self.subTest(manager=name):
                workdir = os.path.join(self.workdir, name)
                os.mkdir(workdir)
                game = self.start(workdir=workdir, program=path, time_file=clock)
                game.wait_ready()
                threads = program.thread_names(game.process.pid)
                game.move(*model.cell_pointer(*cell))
                game.press(1)
                game.release(1, until=lambda: game.shows_cell(look, *cell),
                             what="cell %s opened" % (cell,))
                self.quit(game)
                with open(game.path("game.cfg")) as f:
                    self.assertEqual(f.read(), FIRST_RUN_CFG)
                self.assertEqual(OUR_THREAD in threads, ours, "threads: %s" % threads)


if __name__ == "__main__":
    case.main()
