// The unit tests read the size words of game.dat as a build whose long has 32 bits does, as on
// i386: a word of 0x80000000 or more comes out negative there, so the walk's checks of a negative
// size are exercised here too. Linked with --wrap=pack_mgetl, for the game's own calls only.
#include <allegro.h>
#include <cstdint>

extern "C" long __real_pack_mgetl(PACKFILE *f);

extern "C" long __wrap_pack_mgetl(PACKFILE *f)
{
   long word = __real_pack_mgetl(f);
   return static_cast<int32_t>(static_cast<uint32_t>(word));
}
