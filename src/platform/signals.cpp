/*
 * Polled by the pump; a noted request ends with status 0.
 */
#include "platform/signals.h"

#include "platform/system.h"

void end_if_signalled()
{
   if (end_signalled())
      end_program(0);
}
