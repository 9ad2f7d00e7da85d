"""Start-up: finding game.dat, the settings' resolution, and every start-up failure, which also
reaches standard error."""

import ctypes
import os
import random
import shutil
import struct
import threading
import time

from rig import case, model, pictures, xlib
from rig.paths import Paths

REFUSAL = "Mode refused by the test shim"  # the shim's allegro_error text
FIRST_UNUSED_DISPLAY = 4000  # far above the numbers the rig's servers take
# One more object after the last that the game uses: a data object of four bytes.
EXTRA_OBJECT = b"DATA" + struct.pack(">II", 4, 4) + b"more"
BLACK = b"\0\0\0"


def install_copy(folder, game_dat=None):
    """The program copied into `folder`, with game.dat beside it when given (bytes)."""
    os.makedirs(folder, exist_ok=True)
    program = os.path.join(folder, "mines")
    shutil.copy2(Paths.program, program)
    if game_dat is not None:
        with open(os.path.join(folder, "game.dat"), "wb") as f:
            f.write(game_dat)
    return program


def datafile_objects(data):
    """Splits an uncompressed datafile into its header and one (name, chunk) per object, each
    chunk with the property chunks that precede it, among them the object's name."""
    if data[:8] != b"slh.ALL.":
        raise ValueError("game.dat is not an uncompressed datafile")
    count = struct.unpack_from(">I", data, 8)[0]
    objects, position, start, name = [], 12, 12, ""
    while len(objects) < count:
        kind = data[position:position + 4]
        size = struct.unpack_from(">I", data, position + 8)[0]
        if kind == b"prop" and data[position + 4:position + 8] == b"NAME":
            name = data[position + 12:position + 12 + size].decode()
        position += 12 + size
        if kind != b"prop":
            objects.append((name, data[start:position]))
            start, name = position, ""
    return data[:8], objects


def rebuilt(data, choose):
    """A well-formed datafile holding the objects that choose() keeps of the (name, chunk) list."""
    header, objects = datafile_objects(data)
    kept = choose(objects)
    return header + struct.pack(">I", len(kept)) + b"".join(chunk for _, chunk in kept)


def damaged_datafiles(data):
    """Name and content of every damaged game.dat the program must refuse without crashing."""
    garbage = random.Random(1).randbytes(len(data))
    return [
        ("cut to a third", data[:len(data) // 3]),
        ("cut in half", data[:len(data) // 2]),
        ("cut to 50 bytes", data[:50]),
        ("cut to 500 bytes", data[:500]),
        ("cut inside its last object", data[:-10]),
        ("empty", b""),
        ("without its last object", rebuilt(data, lambda objects: objects[:-1])),
        ("without the picture of cell 8", rebuilt(data, lambda objects: [
            o for o in objects if pictures.art_name(o[0]) != "cell_8"])),
        ("garbage", garbage),
        ("garbage after a valid header", data[:12] + garbage[12:]),
    ]


class StartUp(case.GameTest):

    def test_finds_game_dat_beside_itself_and_writes_in_the_current_directory(self):
        with open(Paths.game_dat, "rb") as f:
            install = os.path.join(self.workdir, "install")
            install_copy(install, f.read())
        here = os.path.join(self.workdir, "elsewhere")
        os.mkdir(here)
        game = self.start(workdir=here, program=os.path.join("..", "install", "mines"))
        game.wait_ready()
        self.quit(game)
        self.assertEqual(sorted(os.listdir(here)), ["game.cfg", "screen.bmp"])
        self.assertEqual(sorted(os.listdir(install)), ["game.dat", "mines"])

    def test_objects_after_the_catalogue_are_no_reason_to_refuse_game_dat(self):
        with open(Paths.game_dat, "rb") as f:
            more = rebuilt(f.read(), lambda objects: objects + [("", EXTRA_OBJECT)])
        game = self.start(program=install_copy(os.path.join(self.workdir, "more"), more))
        shot = game.wait_ready()
        self.assertShot(shot, "face_normal", model.face_x(8), model.FACE_Y)
        self.assertShot(shot, "cell_covered", *model.cell_position(0, 0))
        self.quit(game)

    def test_without_game_dat_it_names_the_path_and_sets_no_mode(self):
        program = install_copy(os.path.join(self.workdir, "alone"))
        game = self.start(program=program)
        self.finish(game, 1)
        self.assertEqual(game.messages(), ["Error loading %s!\n" % os.path.join(
            os.path.dirname(program), "game.dat")])
        self.assertNotIn("set_gfx_mode", game.log())

    def test_started_by_name_through_a_link_on_path_it_finds_game_dat_beside_the_real_program(self):
        with open(Paths.game_dat, "rb") as f:
            data = f.read()
        here = os.path.join(self.workdir, "elsewhere")
        os.mkdir(here)
        for name, game_dat in (("installed", data), ("without game.dat", None)):
            with self.subTest(name):
                real = os.path.join(self.workdir, name.replace(" ", "_"))
                bin_dir = os.path.join(self.workdir, name.replace(" ", "_") + "_bin")
                os.mkdir(bin_dir)
                os.symlink(install_copy(real, game_dat), os.path.join(bin_dir, "mines"))
                game = self.start(workdir=here, program="mines", search_path=[bin_dir])
                if game_dat is None:
                    self.finish(game, 1)
                    self.assertEqual(game.messages(), ["Error loading %s!\n" % os.path.join(
                        os.path.realpath(real), "game.dat")])
                else:
                    game.wait_ready()
                    self.quit(game)
                    self.assertEqual(sorted(os.listdir(here)), ["game.cfg", "screen.bmp"])

    def test_damaged_game_dat_is_refused_without_a_crash(self):
        with open(Paths.game_dat, "rb") as f:
            data = f.read()
        for name, content in damaged_datafiles(data):
            with self.subTest(name):
                folder = os.path.join(self.workdir, name.replace(" ", "_"))
                program = install_copy(folder, content)
                game = self.start(program=program)
                self.finish(game, 1)
                self.assertEqual(game.messages(),
                                 ["Error loading %s!\n" % os.path.join(folder, "game.dat")])
                self.assertNotIn("set_gfx_mode", game.log())

    def test_without_a_display_it_names_the_display_tried_on_stderr(self):
        absent = unused_display()
        cases = [("DISPLAY not set", {}, "DISPLAY is not set"),
                 ("DISPLAY naming no server", {"DISPLAY": absent}, 'DISPLAY is "%s"' % absent)]
        for name, env, tried in cases:
            with self.subTest(name):
                game = self.start(display=False, shim=env)
                self.finish(game, 1)
                self.assertEqual(game.stderr(), "No display could be opened: %s\n" % tried)
                self.assertEqual(game.messages(), [])

    def test_refused_start_up_mode_ends_after_text_mode_and_message(self):
        cases = [("the default mode", None, "800x600"),
                 ("a mode read from game.cfg", "1024\n768\n", "1024x768")]
        for name, cfg, mode in cases:
            with self.subTest(name):
                workdir = os.path.join(self.workdir, mode)
                os.mkdir(workdir)
                game = self.start(workdir=workdir, cfg=cfg, shim={"MINES_SHIM_REFUSE_MODE": mode})
                self.finish(game, 1)
                message = "Unable to set any graphic mode\n%s\n" % REFUSAL
                self.assertEqual(game.messages(), [message])
                self.assertEqual(log_lines(game), ["set_gfx_mode %s -> -1" % mode,
                                                   "set_gfx_mode text -> 0", "xmessage " + message])

    def test_failed_back_buffer_ends_with_status_minus_one(self):
        game = self.start(shim={"MINES_SHIM_FAIL_BITMAP": "800x600"})
        self.finish(game, 255)
        self.assertEqual(game.messages(), ["Not enough video memory\n"])
        self.assertEqual(log_lines(game), [
            "set_gfx_mode 800x600 -> 0", "set_gfx_mode text -> 0",
            "xmessage Not enough video memory\n"])

    def test_each_fatal_message_reaches_stderr_where_no_message_box_can_be_shown(self):
        program = install_copy(os.path.join(self.workdir, "alone"))
        cases = [("without game.dat", {"program": program}, 1,
                  "Error loading %s!\n" % os.path.join(os.path.dirname(program), "game.dat")),
                 ("a refused start-up mode", {"shim": {"MINES_SHIM_REFUSE_MODE": "800x600"}}, 1,
                  "Unable to set any graphic mode\n%s\n" % REFUSAL),
                 ("no back buffer", {"shim": {"MINES_SHIM_FAIL_BITMAP": "800x600"}}, 255,
                  "Not enough video memory\n")]
        for name, options, status, message in cases:
            with self.subTest(name):
                game = self.start(message_box=False, **options)
                self.finish(game, status)
                self.assertEqual(game.stderr(), message)

    def test_resolution_from_game_cfg_is_the_one_opened(self):
        for w, h in model.MODES:
            with self.subTest("%dx%d" % (w, h)):
                workdir = os.path.join(self.workdir, str(w))
                os.mkdir(workdir)
                game = self.start(workdir=workdir, cfg="%-4d\n%-4d\n" % (w, h))
                shot = game.wait_ready()
                self.assertEqual((shot.width, shot.height), (w, h))
                self.assertEqual(game.log().splitlines(), ["set_gfx_mode %dx%d -> 0" % (w, h)])
                self.quit(game)

    def test_a_mode_too_small_to_show_anything_opens_at_800_by_600_and_is_saved_so(self):
        for cfg in ("0\n0\n", "639\n480\n"):
            with self.subTest(cfg=cfg):
                workdir = os.path.join(self.workdir, cfg.split()[0])
                os.mkdir(workdir)
                game = self.start(workdir=workdir, cfg=cfg)
                shot = game.wait_ready()
                self.assertEqual((shot.width, shot.height), (800, 600))
                self.assertShot(shot, "menu_bar", 0, 0)
                self.assertEqual(game.log().splitlines(), ["set_gfx_mode 800x600 -> 0"])
                self.quit(game)
                with open(os.path.join(workdir, "game.cfg")) as f:
                    self.assertEqual(f.read().splitlines()[:2], ["800 ", "600 "])

    def test_nothing_but_black_shows_before_the_first_picture(self):
        allegro = os.path.join(self.workdir, "allegro")
        os.mkdir(allegro)
        with open(os.path.join(allegro, "allegro.cfg"), "w") as f:
            f.write("[graphics]\ngfx_card = XWIN\n")
        server = case.server()
        w, h = model.FIRST_MODE
        # Without a window manager the window stands in the top left corner of the X screen.
        cases = [("full screen", {}, ((server.width - w) // 2, (server.height - h) // 2)),
                 ("window", {"ALLEGRO": allegro}, (0, 0))]
        for name, shim, origin in cases:
            with self.subTest(name):
                workdir = os.path.join(self.workdir, name.replace(" ", "_"))
                os.mkdir(workdir)
                # Where Allegro puts its own pointer at a mode set: nothing moves it from there.
                server.warp(origin[0] + w // 2, origin[1] + h // 2)
                watch = ScreenWatch(server)
                game = self.start(workdir=workdir, shim=shim)
                game.origin = lambda origin=origin: origin
                try:
                    game.wait_ready()
                    game.wait_shows("menu_bar", 0, 0)
                finally:
                    frames, first_picture = watch.stop()
                # Gone before the next case: the full screen holds the keyboard.
                self.quit(game)
                for shown_at, frame in frames:
                    stray = stray_pixel(frame, first_picture, server.width)
                    if stray:
                        x, y, found, wanted = stray
                        self.fail("%.0f ms after the start the X screen showed %s at (%d, %d), "
                                  "where the first picture has %s" %
                                  (1000 * shown_at, found, x, y, wanted))


class ScreenWatch(threading.Thread):
    """Every distinct picture of the whole X screen from now until stop(), with the seconds
    since the start at which it was first seen, grabbed on a connection of its own."""

    def __init__(self, server):
        super().__init__(daemon=True)
        self.x = xlib.xlib()
        self.connection = self.x.XOpenDisplay(server.display.encode())
        self.root = self.x.XDefaultRootWindow(self.connection)
        self.size = (server.width, server.height)
        self.frames = []
        self.watching = True
        self.started = time.monotonic()
        self.start()

    def grab(self):
        """The X screen now, three bytes a pixel (blue, green, red)."""
        image = self.x.XGetImage(self.connection, self.root, 0, 0, *self.size, xlib.ALL_PLANES,
                                 xlib.ZPIXMAP)
        try:
            im = image.contents
            raw = ctypes.string_at(im.data, im.bytes_per_line * im.height)
        finally:
            self.x.XFree(image)
        pixels = bytearray(len(raw) // 4 * 3)
        for part in range(3):
            pixels[part::3] = raw[part::4]
        return bytes(pixels)

    def run(self):
        last = None
        while self.watching:
            frame = self.grab()
            if frame != last:
                self.frames.append((time.monotonic() - self.started, frame))
                last = frame

    def stop(self):
        """The pictures seen, and the X screen as it stands now."""
        self.watching = False
        self.join()
        now = self.grab()
        self.x.XCloseDisplay(self.connection)
        return self.frames, now


def stray_pixel(frame, picture, width):
    """The first pixel of the frame that is neither black nor the picture's pixel there: its
    place and both colours as "#rrggbb"; None when there is none."""
    line = 3 * width
    black = BLACK * width
    for start in range(0, len(frame), line):
        row = frame[start:start + line]
        wanted_row = picture[start:start + line]
        if row == wanted_row or row == black:
            continue
        for x in range(0, line, 3):
            found, wanted = row[x:x + 3], wanted_row[x:x + 3]
            if found != BLACK and found != wanted:
                return (x // 3, start // line, "#%02x%02x%02x" % tuple(reversed(found)),
                        "#%02x%02x%02x" % tuple(reversed(wanted)))
    return None


def unused_display():
    """A display name that no X server answers to, as the X library itself finds."""
    x = xlib.xlib()
    number = FIRST_UNUSED_DISPLAY
    while True:
        connection = x.XOpenDisplay(b":%d" % number)
        if not connection:
            return ":%d" % number
        x.XCloseDisplay(connection)
        number += 1


def log_lines(game):
    """The shim's log with each stand-in xmessage call as one line: "xmessage TEXT"."""
    lines, text = [], game.log()
    for part in text.split("xmessage\036"):
        if "\037\n" in part:
            message, part = part.split("\037\n", 1)
            lines.append("xmessage " + message.split("\036")[-1])
        lines.extend(line for line in part.splitlines() if line)
    return lines


if __name__ == "__main__":
    case.main()
