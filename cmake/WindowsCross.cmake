# Settings of the Windows build made on Linux (`make windows`), taken before any target exists.
# Programs built here run under Wine through tools/windows/wine-run: the build-time tools and,
# through CTest, the tests. Its state (the template prefix, the private X server) lives in
# <build>/wine.
get_filename_component(KALNO_QT_WIN_ROOT "${Qt6_DIR}/../../.." REALPATH)
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      "${CMAKE_SOURCE_DIR}/tools/windows/wine-run;--state;${CMAKE_BINARY_DIR}/wine;--qt;${KALNO_QT_WIN_ROOT}")
endif()
# Wine shows the Linux file system as drive Z:, so a folder compiled into a test is Z:/<path>:
# the paths Qt hands back are spelled that way.
set(KALNO_HOST_ROOT "Z:")

# The Windows resource (icon, version information). The program carries it, and so does every test
# program, as each is "the running program" whose version the About box reads.
set(KALNO_ICON_ICO "${CMAKE_BINARY_DIR}/packaging/icons/kalno-mahnbescheid.ico")
set(KALNO_WIN_RESOURCE "${CMAKE_BINARY_DIR}/generated/mahnbescheid.rc")
configure_file("${CMAKE_SOURCE_DIR}/src/app/mahnbescheid.rc.in" "${KALNO_WIN_RESOURCE}" @ONLY)
set_source_files_properties("${KALNO_WIN_RESOURCE}" PROPERTIES OBJECT_DEPENDS "${KALNO_ICON_ICO}")
