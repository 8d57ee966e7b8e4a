; The per-user installer: each program in a folder of its own under %LOCALAPPDATA%\Programs\Norvane
; by default, a folder the user owns, since the programs keep their settings and log beside
; themselves. It asks for no administrator rights and writes only the user's own registry.
;   makensis -DSTAGE=... -DOUTFILE=... -DVERSION=... -DVERSION_QUAD=... -DPUBLISHER=... -DICON=... norvane.nsi
; STAGE is the portable folder that the build installs.

; A 64-bit installer for the 64-bit programs: it runs wherever they do, without the 32-bit layer.
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include LogicLib.nsh
!include MUI2.nsh
!include Sections.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Norvane"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"

Name "Norvane"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Norvane"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey "ProductName" "Norvane"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Norvane ${VERSION} setup"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "Free software under the GNU GPL, version 3 or later"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
; The two choices say what they are; without the description box their names fit.
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\norvane\norvane.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Norvane"
!define MUI_FINISHPAGE_NOREBOOTSUPPORT
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Each program: its file name and the name the Start menu shows.
!macro EachProgram MACRO
  !insertmacro ${MACRO} norvane "Norvane"
  !insertmacro ${MACRO} norvane-lite "Norvane Lite"
  !insertmacro ${MACRO} norvane-pilot "Norvane Pilot"
!macroend

; The shortcut starts the program in its own folder.
!macro InstallProgram FILE NAME
  SetOutPath "$INSTDIR\${FILE}"
  File "${STAGE}/${FILE}/${FILE}.exe"
  CreateShortcut "$SMPROGRAMS\Norvane\${NAME}.lnk" "$INSTDIR\${FILE}\${FILE}.exe"
!macroend

; Windows keeps a running program's file mapped, and no one may open a mapped program file for
; writing: the attempt tells whether the program in this folder runs, while a copy of it elsewhere
; does not count. (A running program's file can still be renamed, so a rename tells nothing.)
; A missing file is left alone, as opening it for writing would make it. $1 is set when one runs.
!macro FindRunningProgram FILE NAME
  ${If} ${FileExists} "$INSTDIR\${FILE}\${FILE}.exe"
    ClearErrors
    FileOpen $0 "$INSTDIR\${FILE}\${FILE}.exe" a
    ${If} ${Errors}
      StrCpy $1 1
    ${Else}
      FileClose $0
    ${EndIf}
  ${EndIf}
!macroend

; VERB is what the user does again once the program is closed.
!macro RunningProgramStops VERB
  MessageBox MB_OK|MB_ICONEXCLAMATION "A Norvane program is still running. Close it, then ${VERB} Norvane again." /SD IDOK
  Abort
!macroend

; Before the first file is touched, so that nothing is half replaced or half removed.
!macro StopIfAProgramRuns VERB
  StrCpy $1 0
  !insertmacro EachProgram FindRunningProgram
  ${If} $1 = 1
    !insertmacro RunningProgramStops "${VERB}"
  ${EndIf}
!macroend

!macro RemoveProgramFile FILE NAME
  Delete "$INSTDIR\${FILE}\${FILE}.exe"
!macroend

; The folder goes only once it is empty: the settings and the log in it are the user's.
!macro RemoveProgramFolder FILE NAME
  RMDir "$INSTDIR\${FILE}"
  Delete "$SMPROGRAMS\Norvane\${NAME}.lnk"
!macroend

Section "Norvane, Norvane Lite and Norvane Pilot" SecPrograms
  SectionIn RO
  !insertmacro StopIfAProgramRuns install
  CreateDirectory "$SMPROGRAMS\Norvane"
  !insertmacro EachProgram InstallProgram
  SetOutPath "$INSTDIR"
  File "${STAGE}/README.txt"
  File "${STAGE}/LICENSE.txt"
SectionEnd

; Off unless an earlier install turned it on (see .onInit): users leave Norvane running for weeks.
Section /o "Start Norvane when I sign in" SecSignIn
  WriteRegStr HKCU "${RUN_KEY}" "Norvane" '"$INSTDIR\norvane\norvane.exe"'
SectionEnd

Section "-Registration"
  ${IfNot} ${SectionIsSelected} ${SecSignIn}
    DeleteRegValue HKCU "${RUN_KEY}" "Norvane"
  ${EndIf}
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Norvane"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\norvane\norvane.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize ${SecPrograms} $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function .onInit
  ReadRegStr $0 HKCU "${RUN_KEY}" "Norvane"
  ${If} $0 != ""
    !insertmacro SelectSection ${SecSignIn}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  !insertmacro StopIfAProgramRuns remove
  ; A program started since then keeps its file: stop with the shortcuts and the registration in
  ; place, so that removing Norvane again finishes the job.
  ClearErrors
  !insertmacro EachProgram RemoveProgramFile
  ${If} ${Errors}
    !insertmacro RunningProgramStops remove
  ${EndIf}
  !insertmacro EachProgram RemoveProgramFolder
  RMDir "$SMPROGRAMS\Norvane"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegValue HKCU "${RUN_KEY}" "Norvane"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ${If} ${FileExists} "$INSTDIR\*.*"
    DetailPrint "Settings and logs kept in $INSTDIR"
    MessageBox MB_OK|MB_ICONINFORMATION "Norvane is removed. The settings and logs of its programs are kept, in their folders in $INSTDIR; delete that folder to remove them too." /SD IDOK
  ${EndIf}
SectionEnd
