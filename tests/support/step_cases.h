// Plays tables of cases made of steps, as the latch tables are: each case on a fresh rig, each
// step `times` over, every assertion traced to its case and the step's number.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

// `Case` has a name and its steps; a step has `times`. `take(rig, step)` plays one step.
template <typename Rig, typename Case, typename Take>
void play_steps(const std::vector<Case> &cases, Take take)
{
   for (const Case &c : cases) {
      SCOPED_TRACE(c.name);
      Rig rig;
      int number = 0;
      for (const auto &s : c.steps)
         for (int i = 0; i < s.times; i++) {
            SCOPED_TRACE("step " + std::to_string(++number));
            take(rig, s);
         }
   }
}
