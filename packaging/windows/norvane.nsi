; The installer: each program in a folder of its own under %LOCALAPPDATA%\Programs\Norvane by
; default, for the user running it, which asks for no administrator rights and writes only the
; user's own registry. Run with administrator rights it also offers an install for all users under
; Program Files (/AllUsers for a silent one), with the Start-menu entries and the uninstall
; registration of the machine; the programs keep each user's settings and log in that user's own
; folders then, as they cannot write where they are installed.
;   makensis -DSTAGE=... -DOUTFILE=... -DVERSION=... -DVERSION_QUAD=... -DPUBLISHER=... -DICON=... norvane.nsi
; STAGE is the portable folder that the build installs.

; A 64-bit installer for the 64-bit programs: it runs wherever they do, without the 32-bit layer,
; so $PROGRAMFILES64 and the registry are the 64-bit ones.
Target amd64-unicode
ManifestDPIAware true
; Not "highest": an administrator installing for themselves alone is asked for nothing. For all
; users, they run it as administrator.
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include FileFunc.nsh
!include LogicLib.nsh
!include MUI2.nsh
!include nsDialogs.nsh
!include Sections.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Norvane"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"

Name "Norvane"
; Under every page, in place of the installer tool's own name and version.
BrandingText "Norvane ${VERSION}"
OutFile "${OUTFILE}"
; The folder of an install for the running user; .onInit takes the one an earlier install
; registered, or the one for all users.
InstallDir "$LOCALAPPDATA\Programs\Norvane"

; 1 for an install for all users (the shell's folders and SHCTX are then the machine's), else 0.
Var AllUsers
; 1 when /D= named the folder, which is then kept whichever install is chosen.
Var GivenFolder
; The two radio buttons of the page that chooses between the installs.
Var ForMe
Var ForAll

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
Page custom InstallForPage InstallForLeave
!insertmacro MUI_PAGE_DIRECTORY
; The two choices say what they are; without the description box their names fit.
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\norvane\norvane.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Norvane"
!define MUI_FINISHPAGE_NOREBOOTSUPPORT
!define MUI_PAGE_CUSTOMFUNCTION_SHOW FinishShow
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

; Sets OUT to 1 if the running user's Run value VALUE starts this install's FILE.exe, else to 0. The
; programs write their own values in the same form ("Norvane-lite" for norvane-lite.exe); == ignores
; case, as Windows' paths do.
!macro StartsThisInstall OUT VALUE FILE
  ReadRegStr ${OUT} HKCU "${RUN_KEY}" "${VALUE}"
  ${If} ${OUT} == '"$INSTDIR\${FILE}\${FILE}.exe"'
    StrCpy ${OUT} 1
  ${Else}
    StrCpy ${OUT} 0
  ${EndIf}
!macroend

; Off unless an earlier install turned it on (see .onInit): users leave Norvane running for weeks.
; Starting at sign-in is each user's own choice, so it is always the running user's Run value, in
; an install for all users too: never one of the machine's, which would start Norvane for everyone.
Section /o "Start Norvane when I sign in" SecSignIn
  WriteRegStr HKCU "${RUN_KEY}" "Norvane" '"$INSTDIR\norvane\norvane.exe"'
SectionEnd

Section "-Registration"
  ; Unticked: no start at sign-in. For all users, a value leading to the user's own install of
  ; Norvane is not this install's to remove.
  ${IfNot} ${SectionIsSelected} ${SecSignIn}
    !insertmacro StartsThisInstall $0 Norvane norvane
    ${If} $AllUsers = 0
    ${OrIf} $0 = 1
      DeleteRegValue HKCU "${RUN_KEY}" "Norvane"
    ${EndIf}
  ${EndIf}
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Norvane"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\norvane\norvane.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize ${SecPrograms} $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Administrator rights as the running process has them: "Admin" only when it runs elevated.
!macro IsAdministrator UN
Function ${UN}IsAdministrator
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 == "Admin"
    Push 1
  ${Else}
    Push 0
  ${EndIf}
FunctionEnd
!macroend
!insertmacro IsAdministrator ""
!insertmacro IsAdministrator "un."

; Makes $AllUsers the install: the shell's folders and SHCTX follow it; unless /D= gave the
; folder, $INSTDIR is the folder that install registered, or its default; and the start at sign-in
; is ticked if an earlier install turned it on.
Function ChooseInstall
  ${If} $AllUsers = 1
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
  ${If} $GivenFolder = 0
    ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 != ""
      StrCpy $INSTDIR $0
    ${ElseIf} $AllUsers = 1
      StrCpy $INSTDIR "$PROGRAMFILES64\Norvane"
    ${Else}
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs\Norvane"
    ${EndIf}
  ${EndIf}
  ; For all users, only a start of this very install carries over: another one is the user's own.
  !insertmacro StartsThisInstall $1 Norvane norvane
  ReadRegStr $0 HKCU "${RUN_KEY}" "Norvane"
  ${If} $0 != ""
  ${AndIf} $AllUsers = 0
  ${OrIf} $1 = 1
    !insertmacro SelectSection ${SecSignIn}
  ${Else}
    !insertmacro UnselectSection ${SecSignIn}
  ${EndIf}
FunctionEnd

Function .onInit
  StrCpy $GivenFolder 0
  ${If} $INSTDIR != "$LOCALAPPDATA\Programs\Norvane"
    StrCpy $GivenFolder 1
  ${EndIf}
  StrCpy $AllUsers 0
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/AllUsers" $1
  ${IfNot} ${Errors}
    Call IsAdministrator
    Pop $0
    ${If} $0 = 0
      ; ERROR_ELEVATION_REQUIRED, for a script that starts the installer to tell.
      MessageBox MB_OK|MB_ICONSTOP "Installing Norvane for all users needs administrator rights: run the installer as administrator." /SD IDOK
      SetErrorLevel 740
      Quit
    ${EndIf}
    StrCpy $AllUsers 1
  ${EndIf}
  Call ChooseInstall
FunctionEnd

; The choice between the two installs, shown only to an administrator; the install for the running
; user alone comes first and is chosen unless /AllUsers was given.
Function InstallForPage
  Call IsAdministrator
  Pop $0
  ${If} $0 = 0
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "Choose for whom" "Install Norvane for you alone, or for everyone who uses this computer."
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateRadioButton} 0 0 100% 12u "For me only, in my own folders"
  Pop $ForMe
  ${NSD_CreateRadioButton} 0 18u 100% 12u "For all users of this computer, in Program Files"
  Pop $ForAll
  ${NSD_CreateLabel} 12u 34u -12u 36u "Each user then keeps their own settings and log in their own folders, and chooses for themselves whether Norvane starts when they sign in."
  Pop $0
  ${If} $AllUsers = 1
    ${NSD_Check} $ForAll
  ${Else}
    ${NSD_Check} $ForMe
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function InstallForLeave
  ${NSD_GetState} $ForAll $AllUsers
  ${If} $AllUsers = ${BST_CHECKED}
    StrCpy $AllUsers 1
  ${Else}
    StrCpy $AllUsers 0
  ${EndIf}
  Call ChooseInstall
FunctionEnd

; The installer runs as administrator for all users, and so would the program started from here,
; which would then write its files where it is installed: each user starts it for themselves.
Function FinishShow
  ${If} $AllUsers = 1
    SendMessage $mui.FinishPage.Run ${BM_SETCHECK} ${BST_UNCHECKED} 0
    ShowWindow $mui.FinishPage.Run ${SW_HIDE}
  ${EndIf}
FunctionEnd

; The uninstaller removes the install it sits in: the machine's when that is where the machine's
; registration points. Removing that one needs administrator rights, which it asks for by starting
; itself again as administrator.
Function un.onInit
  StrCpy $AllUsers 0
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    StrCpy $AllUsers 1
    SetShellVarContext all
    Call un.IsAdministrator
    Pop $0
    ${If} $0 = 0
      ${IfNot} ${Silent}
        ExecShell "runas" '"$INSTDIR\uninstall.exe"'
      ${Else}
        SetErrorLevel 740
      ${EndIf}
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

!macro RemoveStartOfThisInstall VALUE FILE
  !insertmacro StartsThisInstall $0 ${VALUE} ${FILE}
  ${If} $0 = 1
    DeleteRegValue HKCU "${RUN_KEY}" "${VALUE}"
  ${EndIf}
!macroend

; uninstall.exe runs the uninstall in a copy of itself that it starts just before it ends; on a
; busy machine it may not have ended yet, and a running program's file cannot be removed. Run in
; its own folder (_?=), it is the uninstaller itself and stays, as it always has.
!macro RemoveUninstaller
  StrCpy $R1 0
  ${Do}
    Delete "$INSTDIR\uninstall.exe"
    ${If} $EXEDIR == $INSTDIR
    ${OrIfNot} ${FileExists} "$INSTDIR\uninstall.exe"
    ${OrIf} $R1 >= 100
      ${ExitDo}
    ${EndIf}
    Sleep 100
    IntOp $R1 $R1 + 1
  ${Loop}
!macroend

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
  !insertmacro RemoveUninstaller
  RMDir "$INSTDIR"
  ; For all users, the running user's start at sign-in of this install only; other users'
  ; values, in their own registry, then lead to a missing program, which Windows passes over.
  !insertmacro StartsThisInstall $0 Norvane norvane
  ${If} $AllUsers = 0
  ${OrIf} $0 = 1
    DeleteRegValue HKCU "${RUN_KEY}" "Norvane"
  ${EndIf}
  ; The other two programs' starts at sign-in are the programs' own doing, never the installer's:
  ; only those of this install go, not those of a portable copy.
  !insertmacro RemoveStartOfThisInstall Norvane-lite norvane-lite
  !insertmacro RemoveStartOfThisInstall Norvane-pilot norvane-pilot
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ${If} ${FileExists} "$INSTDIR\*.*"
    DetailPrint "Settings and logs kept in $INSTDIR"
    MessageBox MB_OK|MB_ICONINFORMATION "Norvane is removed. The settings and logs of its programs are kept, in their folders in $INSTDIR; delete that folder to remove them too." /SD IDOK
  ${EndIf}
SectionEnd
