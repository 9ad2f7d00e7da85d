"""The end-to-end rig: the real program on a virtual X server, driven by real X events.

A test module runs one X server (Xvfb) for all its tests; each test starts the program in a
temporary current directory, moves the pointer (XWarpPointer through ctypes), clicks and types
with xdotool, presses C for screen.bmp and compares regions of it, by palette index, with the
pictures of game.dat, looked up by the names the art tool gives them. Conditions are awaited by
polling the X server's root window (XGetImage through ctypes) or the files the program writes;
where the game shows nothing, a round trip of C keys tells that it has taken every event sent
before.

The modules, one job each:
  paths     what CMake passes: the program, game.dat, the shim, the tools
  polling   waiting for a condition, and the rig's timeouts
  bmp       8-bit BMP files: screen.bmp and the extracted pictures
  pictures  the pictures of game.dat by name, and comparing them with a screen
  model     what the game should show: its boards, window geometry, menu rows, dialogs
  xlib      the Xlib and XTEST calls, through ctypes
  xserver   an Xvfb with a client connection: grabbing pixels, moving the pointer
  program   one run of the program, with the shim, its files and its input
  case      the unittest base class and `main()`, which every test module ends with
"""
