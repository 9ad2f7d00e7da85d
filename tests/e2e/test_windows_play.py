"""The Windows program under Wine, played as the Linux program is: whole games on a known board,
won with flags, a question mark, a chord and a new record typed into the name dialog, and lost."""

from rig import case
from rig.wine import OnWine
import test_play


class WindowsPlay(OnWine, test_play.Play):
    pass


if __name__ == "__main__":
    case.main()
