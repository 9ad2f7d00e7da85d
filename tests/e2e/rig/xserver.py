"""An Xvfb of the rig's own, with a client connection: grabbing the root window's pixels, moving
the pointer, xdotool, and the close request a window manager would send."""

import ctypes
import os
import select
import subprocess
import tempfile
import time

from rig import model, xlib
from rig.paths import Paths
from rig.polling import wait_for

SCREEN_W, SCREEN_H = model.X_SCREEN
NUDGE = b"_MINES_RIG_NUDGE"  # the type of the rig's client message, which no program knows


class XServer:
    """An Xvfb on a display number of its own choosing (-displayfd), with a client connection."""

    def __init__(self, width=SCREEN_W, height=SCREEN_H):
        self.width, self.height = width, height
        self.log = tempfile.TemporaryFile()
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            [Paths.xvfb, "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (width, height),
             "-nolisten", "tcp", "-noreset"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=self.log)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                self.process.kill()
                self.log.seek(0)
                raise RuntimeError("Xvfb did not start: %s" %
                                   self.log.read().decode(errors="replace"))
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()
        self.x = xlib.xlib()
        self.connection = self.x.XOpenDisplay(self.display.encode())
        if not self.connection:
            self.stop()
            raise RuntimeError("cannot connect to " + self.display)
        self.root = self.x.XDefaultRootWindow(self.connection)

    def stop(self):
        if getattr(self, "connection", None):
            self.x.XCloseDisplay(self.connection)
            self.connection = None
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def disconnect(self):
        """Closes the rig's own connection, as stop does first: once the X server has ended, Xlib
        would end the rig over the broken connection."""
        if getattr(self, "connection", None):
            self.x.XCloseDisplay(self.connection)
            self.connection = None

    def grab_raw(self, x, y, w, h):
        """The root window's pixels in the rectangle as X keeps them (blue, green, red, pad),
        with the length of a row in bytes."""
        image = self.x.XGetImage(self.connection, self.root, x, y, w, h, xlib.ALL_PLANES,
                                 xlib.ZPIXMAP)
        if not image:
            raise RuntimeError("XGetImage failed")
        try:
            im = image.contents
            if im.bits_per_pixel != 32:
                raise RuntimeError("unexpected X pixel format: %d bits" % im.bits_per_pixel)
            return ctypes.string_at(im.data, im.bytes_per_line * im.height), im.bytes_per_line
        finally:
            self.x.XFree(image)

    def grab(self, x, y, w, h):
        """The root window's pixels in the rectangle, as rows of (r, g, b)."""
        raw, stride = self.grab_raw(x, y, w, h)
        rows = []
        for r in range(h):
            line = raw[r * stride:r * stride + 4 * w]
            rows.append([(line[4 * i + 2], line[4 * i + 1], line[4 * i]) for i in range(w)])
        return rows

    def pointer(self):
        """Where the X pointer is on the screen."""
        root, child = ctypes.c_ulong(), ctypes.c_ulong()
        x, y, wx, wy = (ctypes.c_int() for _ in range(4))
        mask = ctypes.c_uint()
        self.x.XQueryPointer(self.connection, self.root, ctypes.byref(root), ctypes.byref(child),
                             ctypes.byref(x), ctypes.byref(y), ctypes.byref(wx), ctypes.byref(wy),
                             ctypes.byref(mask))
        return x.value, y.value

    def warp(self, x, y, confirm=True):
        """Moves the pointer to (x, y) of the screen and, unless told otherwise, waits until the
        server shows it there (a client that moves it back at once would hide that)."""
        self.x.XWarpPointer(self.connection, 0, self.root, 0, 0, 0, 0, x, y)
        self.x.XSync(self.connection, 0)
        if confirm:
            wait_for(lambda: self.pointer() == (x, y), what="the pointer at (%d, %d)" % (x, y))

    def xdotool(self, *args):
        subprocess.run([Paths.xdotool] + [str(a) for a in args], check=True, timeout=10,
                       env=dict(os.environ, DISPLAY=self.display))

    def top_windows(self):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children = ctypes.POINTER(ctypes.c_ulong)()
        count = ctypes.c_uint()
        self.x.XQueryTree(self.connection, self.root, ctypes.byref(root), ctypes.byref(parent),
                          ctypes.byref(children), ctypes.byref(count))
        try:
            return [children[i] for i in range(count.value)]
        finally:
            if children:
                self.x.XFree(children)

    def nudge(self, window):
        """Sends the window a client message of the rig's own, which its program ignores: its
        window thread wakes to read it."""
        event = xlib.ClientMessage(type=xlib.CLIENT_MESSAGE, window=int(window), format=32,
                                   message_type=self.x.XInternAtom(self.connection, NUDGE, 0))
        self.x.XSendEvent(self.connection, int(window), 0, 0, ctypes.byref(event))
        self.x.XFlush(self.connection)

    def delete_window_requests(self):
        """Sends WM_DELETE_WINDOW, as a window manager's close button does, to every top-level
        window that asks for it; returns how many windows took part in that protocol."""
        protocols = self.x.XInternAtom(self.connection, b"WM_PROTOCOLS", 0)
        delete = self.x.XInternAtom(self.connection, b"WM_DELETE_WINDOW", 0)
        asked = 0
        for window in self.top_windows():
            atoms = ctypes.POINTER(ctypes.c_ulong)()
            count = ctypes.c_int()
            if not self.x.XGetWMProtocols(self.connection, window, ctypes.byref(atoms),
                                          ctypes.byref(count)):
                continue
            wanted = delete in [atoms[i] for i in range(count.value)]
            self.x.XFree(atoms)
            if not wanted:
                continue
            event = xlib.ClientMessage(type=xlib.CLIENT_MESSAGE, window=window,
                                       message_type=protocols, format=32)
            event.data[0] = delete
            event.data[1] = xlib.CURRENT_TIME
            self.x.XSendEvent(self.connection, window, 0, 0, ctypes.byref(event))
            asked += 1
        self.x.XSync(self.connection, 0)
        return asked

