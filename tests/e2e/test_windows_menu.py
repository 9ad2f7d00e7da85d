"""The Windows program under Wine through its menu, as the Linux program is tested: every level,
the custom field dialog, the resolutions there and back, the best times, Exit; and board and
dialog clicks of 10 ms and of none at all."""

from rig import case
from rig.wine import OnWine
import test_idle
import test_menu


class WindowsLevels(OnWine, test_menu.Levels):
    pass


class WindowsResolutions(OnWine, test_menu.Resolutions):
    # Refusing a mode takes the Linux shim in the game's own process: Wine's has none.
    test_refused_mode_leaves_the_mode_in_force_and_its_check_mark = None
    test_mode_without_memory_for_its_buffer_gives_way_to_the_mode_in_force = None


class WindowsRecordsAndExit(OnWine, test_menu.RecordsAndExit):
    pass


class WindowsShortClicks(OnWine, test_idle.ShortClicks):
    pass


if __name__ == "__main__":
    case.main()
