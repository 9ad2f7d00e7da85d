"""The random player of test_random_play, in three parts:
  controls  real input to one game in game coordinates, its pauses and its calendar clock
  strategy  what to do next: the random actions, the places they aim at, a won game
  checks    what every screenshot and the end of the run must show
"""
