#include "input/pointer.h"

#include "frame/frame.h"
#include "game/game.h"
#include "game_state.h"
#include "geometry.h"
#include "input/gesture.h"
#include "input/menu.h"
#include "input/under_pointer.h"
#include "mouse_buttons.h"
#include "platform/mouse.h"
#include "resources.h"
#include "view/draw.h"

// The face square starts one row below the picture's top edge and reaches one column past its right edge.
static int over_face()
{
   int left = face_x();
   return (pointer_x() >= left && pointer_x() <= left + FACE_SIZE && pointer_y() > FACE_Y &&
           pointer_y() <= FACE_Y + FACE_SIZE)
              ? -1
              : 0;
}

static void show_face(int index)
{
   draw_hidden([&] { draw_picture(index, face_x(), FACE_Y); });
}

void dispatch_pointer()
{
   if (pointer_in(MENU_TITLES)) {
      track_menu_bar();
      return;
   }
   if (over_board(pointer_x(), pointer_y()) && pointer_buttons() > 0 && game_lost == 0) {
      handle_board_gesture();
      return;
   }
   if (!(over_face() && pointer_buttons() == BUTTON_LEFT))
      return;

   show_face(OBJ_FACE_PRESSED);
   while (over_face() && pointer_buttons() == BUTTON_LEFT)
      pump_frame();

   // Only the position decides: a button joining the left one on the face counts as a release there.
   if (over_face()) {
      start_new_game();
      return;
   }
   if (game_won == 0 && game_lost == 0)
      show_face(OBJ_FACE_NORMAL);
   else if (game_won != 0)
      show_face(OBJ_FACE_WON);
   else
      show_face(OBJ_FACE_LOST);
}
