; The Windows installer: per user (no administrator rights), into %LOCALAPPDATA%\Programs,
; a Start-menu entry and an uninstaller that leaves the player's settings in %APPDATA%.
; makensis -DVERSION=... -DDIST=folder -DOUT=setup.exe zorubaton.nsi
Unicode true
; 64-bit stubs: the program is 64-bit, and wine64 alone runs the installer in CI.
Target amd64-unicode
!define NAME "zorubaton"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"
Name "ゾルバトン ${VERSION}"
OutFile "${OUT}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${NAME}"
SetCompressor /SOLID lzma
Icon "${ICON}"
UninstallIcon "${ICON}"
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Install"
  SetOutPath "$INSTDIR"
  File /r "${DIST}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\ゾルバトン.lnk" "$INSTDIR\zorubaton.exe" "" "$INSTDIR\zorubaton.exe" 0
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "ゾルバトン"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zorubaton.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  ; The settings in %APPDATA%\zorubaton stay, as the Debian package leaves ~/.config alone.
  Delete "$SMPROGRAMS\ゾルバトン.lnk"
  RMDir /r "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
