; The installer: the game for the player who installs it, with no administrator asked for, and two
; Start-menu shortcuts that both play in %APPDATA%\Mines, so that they keep one set of records and
; nothing is written beside the program. The uninstaller leaves that folder, the player's, alone.
;   makensis -DVERSION=1.0 -DFILE_VERSION=1.0.0.0 -DHOLDER=... -DCOPYRIGHT=... -DICON=mines.ico
;            -DFILES=<folder of what is installed> -DOUTFILE=<installer> mines.nsi
; A 64-bit installer for the 64-bit game: it installs nothing a 32-bit Windows could run.
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma

Name "Mines"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Mines"
Icon "${ICON}"
UninstallIcon "${ICON}"

VIProductVersion "${FILE_VERSION}"
VIAddVersionKey "ProductName" "Mines"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Mines installer"
VIAddVersionKey "CompanyName" "${HOLDER}"
VIAddVersionKey "LegalCopyright" "Copyright ${COPYRIGHT}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Mines"
!define DATA "$APPDATA\Mines"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section
  SetOutPath "$INSTDIR"
  File "${FILES}\mines.exe"
  File "${FILES}\mines-window.exe"
  File "${FILES}\game.dat"
  File "${FILES}\LICENSE.txt"
  File "${FILES}\README.txt"
  ; Beside the game an allegro.cfg would choose for both shortcuts: the window's lives below.
  SetOutPath "$INSTDIR\window"
  File "${FILES}\window\allegro.cfg"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; A shortcut starts in the folder that is the output folder as it is made.
  CreateDirectory "${DATA}"
  SetOutPath "${DATA}"
  CreateShortcut "$SMPROGRAMS\Mines.lnk" "$INSTDIR\mines-window.exe" "" "$INSTDIR\mines.exe" 0
  CreateShortcut "$SMPROGRAMS\Mines (full screen).lnk" "$INSTDIR\mines.exe" "" "$INSTDIR\mines.exe" 0

  ; The entry of the system's list of programs, which offers the uninstaller.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Mines"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\mines.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${HOLDER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; File by file, and the folders only if they are empty then: a player's own files stay.
Section "Uninstall"
  Delete "$SMPROGRAMS\Mines.lnk"
  Delete "$SMPROGRAMS\Mines (full screen).lnk"
  Delete "$INSTDIR\window\allegro.cfg"
  RMDir "$INSTDIR\window"
  Delete "$INSTDIR\mines.exe"
  Delete "$INSTDIR\mines-window.exe"
  Delete "$INSTDIR\game.dat"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
