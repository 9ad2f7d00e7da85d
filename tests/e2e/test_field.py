"""The first screen of a first run: menu bar, frame, face, counters and a covered beginner field."""

from rig import case, model

PANEL, LIGHT_EDGE, DARK_EDGE, BLACK = 27, 21, 16, 0


class FirstScreen(case.GameTest):

    def test_first_run_shows_a_covered_beginner_field(self):
        game = self.start()
        game.wait_ready()
        game.park()
        shot = game.screenshot()
        cols = rows = 8
        right, bottom = model.window_right(cols), model.window_bottom(rows)

        self.assertShot(shot, "menu_bar", 0, 0)
        self.assertColour(shot, 90, 0, right, 14, PANEL)
        self.assertColour(shot, 0, 15, right - 2, 16, LIGHT_EDGE)
        self.assertColour(shot, 0, 15, 1, bottom - 2, LIGHT_EDGE)
        self.assertColour(shot, 0, bottom - 1, right, bottom, DARK_EDGE)
        self.assertColour(shot, right - 1, 15, right, bottom, DARK_EDGE)
        # The panel shows between the pictures.
        self.assertColour(shot, 2, 17, right - 2, 18, PANEL)
        self.assertColour(shot, 2, 49, right - 2, 50, PANEL)
        self.assertColour(shot, 2, 17, 4, bottom - 2, PANEL)
        self.assertColour(shot, right - 5, 17, right - 2, bottom - 2, PANEL)
        self.assertColour(shot, 2, bottom - 4, right - 2, bottom - 2, PANEL)
        # Nothing is drawn outside the window but the parked pointer.
        self.assertColour(shot, right + 1, 0, game.screen_w - 1, 500, BLACK)
        self.assertColour(shot, 0, bottom + 1, 700, game.screen_h - 1, BLACK)

        self.assertShot(shot, "face_normal", model.face_x(cols), model.FACE_Y)
        self.assertNumber(shot, 10, 5)
        self.assertNumber(shot, 0, model.clock_x(cols))
        for r in range(rows):
            for c in range(cols):
                self.assertShot(shot, "cell_covered", *model.cell_position(c, r))
        self.quit(game)


if __name__ == "__main__":
    case.main()
