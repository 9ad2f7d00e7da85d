"""What the game should show, written down independently of its code: the board it makes for a
pinned calendar time, the screen modes, the window's geometry, the LED digits, the menu rows and
the dialogs; and the size of the X screens the rig runs it on.

A screen mode added to the game is added to MODE_MENU_ROWS here, with its row's box and check
mark, and the rows below it in GAME_MENU_ROWS and GAME_MENU_FOOT moved down as the game menu moves
them; nothing else in the rig. The end-to-end modules, the rig's X screens, which grow to hold a
larger mode, and the running game's benchmarks take the modes from here. Only a test that starts
the game in a mode of its choosing, or expects one in a game.cfg or a message, names that mode
itself."""

import ctypes
import ctypes.util

MINE = 9
NEIGHBOURS = [(-1, -1), (0, -1), (1, -1), (1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0)]
NUMBER_PICTURES = {0: "cell_open", 1: "cell_1", 2: "cell_2", 3: "cell_3", 4: "cell_4",
                   5: "cell_5", 6: "cell_6", 7: "cell_7", 8: "cell_8"}
LEVELS = {1: (8, 8, 10), 2: (16, 16, 40), 3: (30, 16, 99)}  # level: cols, rows, mines

_libc = ctypes.CDLL(ctypes.util.find_library("c"))
_libc.srand.argtypes = [ctypes.c_uint]


def glibc_numbers(seed):
    """rand() after srand(seed) in glibc, on the process's one C generator, so one thread at a
    time may draw from it."""
    _libc.srand(seed)
    while True:
        yield _libc.rand()


def msvcrt_numbers(seed):
    """rand() after srand(seed) in the Windows C library, msvcrt (Wine's has the same
    generator): a linear congruence whose bits 16 to 30 are drawn."""
    state = seed
    while True:
        state = (state * 214013 + 2531011) & 0xFFFFFFFF
        yield (state >> 16) & 0x7FFF


# The C library of the program under test: the Windows program's tests choose msvcrt's.
c_generator = glibc_numbers


def known_board(seed, cols, rows, mines):
    """board[column][row] as the game places it: srand(seed), then a column and a row from
    rand() per attempt until `mines` distinct cells hold a mine; the others hold counts."""
    numbers = c_generator(seed)
    board = [[0] * rows for _ in range(cols)]
    placed = 0
    while placed < mines:
        c = next(numbers) % cols
        r = next(numbers) % rows
        if board[c][r] != MINE:
            board[c][r] = MINE
            placed += 1
    for c in range(cols):
        for r in range(rows):
            if board[c][r] != MINE:
                board[c][r] = sum(1 for dc, dr in NEIGHBOURS
                                  if 0 <= c + dc < cols and 0 <= r + dr < rows
                                  and board[c + dc][r + dr] == MINE)
    return board


# ---------------------------------------------------------------------------------------------
# The screen modes

# The modes the game offers, smallest first, each with its game menu row: the box where a release
# chooses it, and the line of the check mark it shows while that width is in force.
MODE_MENU_ROWS = {(640, 480): ((0, 92, 89, 105), 94),
                  (800, 600): ((0, 106, 89, 120), 109),
                  (1024, 768): ((0, 121, 89, 135), 125)}
MODES = list(MODE_MENU_ROWS)
SMALLEST_MODE, LARGEST_MODE = MODES[0], MODES[-1]
# A first run opens in this mode, and so does a game.cfg that names none the game offers.
FIRST_MODE = (800, 600)
MODE_HEIGHTS = dict(MODES)  # by width, which alone tells the modes apart


def mode_label(w, h):
    """The mode as its menu row, the shim and the game's messages name it."""
    return "%dx%d" % (w, h)


# The Linux program's X screen is the largest mode: its full screen fills it, and a smaller one
# stands in the middle.
X_SCREEN = LARGEST_MODE
# The Windows program's windows stand in openbox's frame: WINE_FRAME is room for it beside a window
# and above it. Its X screen holds four of the smallest framed, two by two, as the tests put copies
# side by side or one below another, and the largest framed.
WINE_FRAME = 32
WINE_X_SCREEN = (max(2 * (SMALLEST_MODE[0] + WINE_FRAME), LARGEST_MODE[0] + WINE_FRAME),
                 max(2 * (SMALLEST_MODE[1] + WINE_FRAME), LARGEST_MODE[1] + WINE_FRAME))


# ---------------------------------------------------------------------------------------------
# The window

FACE_Y = 19
LED_Y = 24
# The notice of a failed save: its colour, and the rows at the foot of the screen that hold its
# last line of text.
NOTICE_INK, NOTICE_FOOT = 1, 16
LED_DIGIT_W = 15
LED_PICTURES = ["led_%d" % digit for digit in range(10)] + ["led_blank"]


def window_right(cols):
    return cols * 20 + 10


def window_bottom(rows):
    return rows * 20 + 55


def face_x(cols):
    return window_right(cols) // 2 - 15


def clock_x(cols):
    return window_right(cols) - 50


def led_pictures(value):
    """The three digit pictures of an LED display showing 0..999: leading zeros blank."""
    hundreds = "led_%d" % (value // 100) if value > 99 else "led_blank"
    tens = "led_%d" % (value // 10 % 10) if value > 9 else "led_blank"
    return [hundreds, tens, "led_%d" % (value % 10)]


def most_cells(w, h):
    """The columns and rows of the largest custom field, whose window a w x h screen shows
    whole."""
    return (w - 1 - window_right(0)) // 20, (h - 1 - window_bottom(0)) // 20


def cell_position(c, r):
    """Top-left corner of cell (c, r) in the window."""
    return 5 + 20 * c, 51 + 20 * r


# Pointing at the last pixel of a cell's hit area, one pixel right of and below its picture,
# leaves all of the picture in view but its bottom-right pixel: the pointer's tip is drawn one
# pixel up and left of the pointer position, the rest of it right and down. The face is pointed
# at the same way.
CELL_IN_VIEW = (0, 0, 19, 19)
FACE_IN_VIEW = (0, 0, 29, 29)


def cell_pointer(c, r):
    """Where to point at cell (c, r) without hiding it."""
    x, y = cell_position(c, r)
    return x + 20, y + 20


# ---------------------------------------------------------------------------------------------
# The menus and dialogs

GAME_TITLE, SECOND_TITLE = (0, 1, 42, 14), (43, 1, 80, 14)  # x1, y1, x2, y2 inclusive
# The rows of the two drop-down menus from the top, named by their labels, as the boxes where a
# release chooses them; a row lights up across the same lines.
GAME_MENU_ROWS = {
    "new": (0, 17, 86, 29), "beginner": (0, 32, 89, 46), "intermediate": (0, 47, 89, 61),
    "expert": (0, 62, 89, 76), "custom": (0, 77, 89, 89),
    **{mode_label(*mode): box for mode, (box, _) in MODE_MENU_ROWS.items()},
    "best times": (0, 138, 89, 150), "exit": (0, 153, 89, 165)}
GAME_MENU_FOOT = 174  # the lowest line the open game menu covers, the longer drop-down
MENU_PANEL, MENU_LIT = 27, 11  # a lit row's panel colour turns from the first to the second
SECOND_MENU_ROWS = {"version": (45, 17, 87, 29), "enjoy": (45, 32, 87, 45)}
LEVEL_ROWS = {1: "beginner", 2: "intermediate", 3: "expert"}
# The lines of the check marks of the levels' rows, the custom field's (level 0) and the modes'.
LEVEL_CHECK_Y = {0: 79, 1: 34, 2: 49, 3: 64}
MODE_ROWS = {w: mode_label(w, h) for w, h in MODES}
MODE_CHECK_Y = {mode[0]: check_y for mode, (_, check_y) in MODE_MENU_ROWS.items()}

# Each dialog's picture and how far up and left of the screen's centre it stands.
DIALOGS = {"custom": ("custom_dialog", 64, 64), "times": ("best_times_dialog", 160, 80),
           "record": ("record_dialog", 100, 50)}


def dialog_origin(kind, w, h):
    """Top-left corner of the dialog of `kind` in a w x h mode."""
    _, left, up = DIALOGS[kind]
    return w // 2 - left, h // 2 - up
