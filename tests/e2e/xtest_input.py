"""Pointer and key events through the XTEST extension on one of the rig's X servers, sent on the
rig's own connection: no process per event, so a long random run can keep up a steady rate of
real input. Each X server is driven from one thread only."""

import ctypes
import ctypes.util

_CURRENT_SCREEN = -1
_NO_DELAY = 0

_xtst = None


def _library():
    global _xtst
    if _xtst is None:
        _xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
        _xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                               ctypes.c_int, ctypes.c_ulong]
        _xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                               ctypes.c_ulong]
        _xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                            ctypes.c_ulong]
    return _xtst


class Input:
    """Absolute pointer moves in X screen pixels, X buttons (1 left, 2 middle, 3 right) and keys
    by keysym name ("a", "5", "Delete", "Return")."""

    def __init__(self, server):
        self.server = server
        self.xtst = _library()
        server.x.XStringToKeysym.restype = ctypes.c_ulong
        server.x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        server.x.XKeysymToKeycode.restype = ctypes.c_ubyte
        server.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.keycodes = {}

    def _flush(self):
        self.server.x.XFlush(self.server.connection)

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.server.connection, _CURRENT_SCREEN, x, y, _NO_DELAY)
        self._flush()

    def button(self, number, down):
        self.xtst.XTestFakeButtonEvent(self.server.connection, number, 1 if down else 0, _NO_DELAY)
        self._flush()

    def keycode(self, name):
        if name not in self.keycodes:
            keysym = self.server.x.XStringToKeysym(name.encode())
            code = self.server.x.XKeysymToKeycode(self.server.connection, keysym) if keysym else 0
            if not code:
                raise ValueError("no key for keysym %r" % name)
            self.keycodes[name] = code
        return self.keycodes[name]

    def key(self, name, down):
        self.xtst.XTestFakeKeyEvent(self.server.connection, self.keycode(name), 1 if down else 0,
                                    _NO_DELAY)
        self._flush()
