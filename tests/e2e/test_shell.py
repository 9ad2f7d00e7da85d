"""Quitting and screenshots: ESC, the close request, game.cfg written back, the C key."""

import os

from rig import case, pictures, polling

FIRST_RUN_CFG = ("800 \n600 \n8 \n8 \n10 \n1\n"
                 "999\nAnonymous \n999\nAnonymous \n999\nAnonymous \n")
# A player's file: a custom field at 1024x768 and two records, one with a ten-character name.
PLAYER_CFG = ("1024\n768 \n45\n20\n150\n0\n"
              "7  \nzed42     \n999\nAnonymous \n312\nTopScorer1\n")


class Quitting(case.GameTest):

    def test_escape_writes_the_first_run_defaults(self):
        game = self.start()
        game.wait_ready()
        self.quit(game)
        self.assertEqual(self.read_cfg(), FIRST_RUN_CFG)
        self.assertEqual(sorted(os.listdir(self.workdir)), ["game.cfg", "screen.bmp"])

    def test_escape_writes_back_what_was_read(self):
        game = self.start(cfg=PLAYER_CFG)
        game.screen_w, game.screen_h = 1024, 768
        shot = game.wait_ready()
        self.assertEqual((shot.width, shot.height), (1024, 768))
        self.quit(game)
        self.assertEqual(self.read_cfg(), PLAYER_CFG)

    def test_close_request_acts_like_escape(self):
        game = self.start()
        game.wait_ready()
        # No window manager runs here, so the rig sends what a close button sends.
        self.assertGreater(game.server.delete_window_requests(), 0,
                           "no window takes part in the close protocol")
        self.finish(game, 0)
        self.assertEqual(self.read_cfg(), FIRST_RUN_CFG)


class Screenshots(case.GameTest):

    def test_c_saves_the_back_buffer_with_the_palette_and_a_second_c_replaces_it(self):
        game = self.start()
        first = game.wait_ready()
        self.assertEqual((first.width, first.height), (800, 600))
        self.assertEqual(first.palette, pictures.game_palette())
        self.assertShot(first, "menu_bar", 0, 0)

        # A damaged file in its place shows that the second C writes the file anew.
        path = game.path("screen.bmp")
        with open(path, "wb") as f:
            f.write(b"not a picture")
        game.key("c")
        second = polling.wait_for(game.complete_screenshot, what="the second screen.bmp")
        self.assertEqual(second.pixels, first.pixels)
        self.assertEqual(second.palette, first.palette)
        self.quit(game)


if __name__ == "__main__":
    case.main()
