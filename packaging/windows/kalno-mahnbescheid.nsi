; Setup program of KALNO Mahnbescheid for Windows, built on Debian with NSIS (makensis).
; makensis -DVERSION=1.0.0 -DSTAGE=<program folder> -DLISTS=<folder of files.nsh/unfiles.nsh>
;          -DOUTFILE=<setup.exe> kalno-mahnbescheid.nsi
; The 32-bit stub would need a 32-bit Windows layer; the program is 64-bit anyway.
Target amd64-unicode
Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!ifndef VERSION
  !error "VERSION is not set"
!endif

!define APPNAME "KALNO Mahnbescheid"
!define PUBLISHER "KALNO"
!define EXENAME "mahnbescheid.exe"
!define PROGID "KALNO.Mahnbescheid"
!define UNINSTKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\KALNO Mahnbescheid"

Name "${APPNAME}"
OutFile "${OUTFILE}"
BrandingText "${APPNAME} ${VERSION}"

; Administrators install for everyone into "Programme\KALNO\Mahnbescheid"; anybody else may install
; for themselves alone, without administrator rights.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "KALNO\Mahnbescheid"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTKEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTKEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh
!include x64.nsh

!define MUI_ICON "${STAGE}\kalno-mahnbescheid.ico"
!define MUI_UNICON "${STAGE}\kalno-mahnbescheid.ico"
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TITLE "Willkommen beim Einrichten von ${APPNAME} ${VERSION}"
!define MUI_WELCOMEPAGE_TEXT "Dieses Programm richtet ${APPNAME} auf Ihrem Computer ein: den Assistenten für den Antrag auf Erlass eines Mahnbescheides auf dem KALNO-Formular.$\r$\n$\r$\nIhre Anträge, Vorlagen und Einstellungen bleiben erhalten, auch wenn Sie das Programm später wieder entfernen.$\r$\n$\r$\nKlicken Sie auf Weiter, um fortzufahren."
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXENAME}"
!define MUI_FINISHPAGE_RUN_TEXT "${APPNAME} jetzt starten"

!insertmacro MUI_PAGE_WELCOME
!ifdef LICENSE
  !insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!endif
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "German"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_GERMAN} "ProductName" "${APPNAME}"
VIAddVersionKey /LANG=${LANG_GERMAN} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_GERMAN} "FileDescription" "Einrichtung von ${APPNAME}"
VIAddVersionKey /LANG=${LANG_GERMAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_GERMAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_GERMAN} "LegalCopyright" "${PUBLISHER}"

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "${APPNAME} läuft nur auf einem 64-Bit-Windows." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  SetRegView 64
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Programm" SecProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  ; One File per shipped file (made at build time from the program folder), so that the
  ; uninstaller removes exactly these and nothing the user put beside them.
  !include "${LISTS}\files.nsh"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; Start menu (for everyone or for this user, as installed).
  CreateShortCut "$SMPROGRAMS\${APPNAME}.lnk" "$INSTDIR\${EXENAME}" "" "$INSTDIR\kalno-mahnbescheid.ico" 0 \
    SW_SHOWNORMAL "" "Antrag auf Erlass eines Mahnbescheides ausfüllen und drucken"

  ; The document type: a double-click opens the document, whose path is the program's first argument.
  WriteRegStr SHCTX "Software\Classes\.kln" "" "${PROGID}"
  WriteRegStr SHCTX "Software\Classes\${PROGID}" "" "Mahnbescheid-Antrag"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\kalno-mahnbescheid.ico,0"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell" "" "open"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open" "" "&Öffnen"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\${EXENAME}" "%1"'
  ; Tell Explorer, so the new icon shows at once.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  ; The list of installed programs ("Apps & Features", "Programme und Features").
  WriteRegStr SHCTX "${UNINSTKEY}" "DisplayName" "${APPNAME}"
  WriteRegStr SHCTX "${UNINSTKEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTKEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTKEY}" "DisplayIcon" "$INSTDIR\${EXENAME},0"
  WriteRegStr SHCTX "${UNINSTKEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTKEY}" "InstallMode" "$MultiUser.InstallMode"
  WriteRegStr SHCTX "${UNINSTKEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTKEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegStr SHCTX "${UNINSTKEY}" "URLInfoAbout" "https://www.kalno.de/"
  WriteRegDWORD SHCTX "${UNINSTKEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTKEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTKEY}" "EstimatedSize" "$0"
SectionEnd

Section "Uninstall"
  ; Only what the setup put there: documents, templates and the folders "Mahnbescheide" and
  ; "Mahnbescheid Vorlagen" stay, and so do the settings under Software\KALNO\Mahnbescheid.
  !include "${LISTS}\unfiles.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  RMDir "$INSTDIR\.."

  Delete "$SMPROGRAMS\${APPNAME}.lnk"

  ; The file type, unless another program has taken ".kln" over since.
  ReadRegStr $0 SHCTX "Software\Classes\.kln" ""
  ${If} $0 == "${PROGID}"
    DeleteRegKey SHCTX "Software\Classes\.kln"
  ${EndIf}
  DeleteRegKey SHCTX "Software\Classes\${PROGID}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  DeleteRegKey SHCTX "${UNINSTKEY}"
SectionEnd
