# The tests of the Windows build, run under Wine: CTest starts each test program through
# CMAKE_CROSSCOMPILING_EMULATOR (tools/windows/wine-run), each in a Wine prefix of its own.

# Test programs of Linux-only behaviour, not built for Windows, with the reason and the Windows
# counterpart where there is one.
set(KALNO_LINUX_ONLY_TESTS
  # The PDF writer's FreeType lookups are answered by the program through ELF symbol interposition;
  # a DLL's imports cannot be answered so, and on Windows the scope does nothing
  # (uPdfGlyphLookup_win.cpp).
  test_pdfglyphlookup
  # Every hostile file is read in a fork()ed child, its peak memory read from /proc/self/statm.
  test_hostileinputs
  # Children fork()ed and killed in the middle of a save, watched through /dev/shm.
  test_killedsave
  # The settings file made unreadable with POSIX permission bits and setuid tricks: on Windows the
  # store is the registry, which has no such file (test_registry_win and its `reg query` check).
  test_settingsfailures
  # A private cupsd with a cups-pdf queue started by the test (Linux sockets and processes); its
  # Windows counterpart is test_printspooler_wine, Wine's spooler printing into that cupsd.
  test_printcups
  # What an Orca user hears, over the Linux desktop's accessibility bus (AT-SPI). Windows screen
  # readers ask UI Automation instead, which Qt's windows plugin serves from the same accessible
  # interfaces; those interfaces are checked here by test_accessibility.
  test_atspi)

# The Linux program whose --print-pdf the Windows one is compared with.
set(KALNO_LINUX_PROGRAM "${CMAKE_SOURCE_DIR}/build-asan/mahnbescheid" CACHE FILEPATH
    "The Linux build's mahnbescheid, for the comparison of the printed positions")

# Every test of the calling folder needs the private X server; the last one ends it.
function(kalno_wine_fixture)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(t ${tests})
    if(NOT t STREQUAL "wine_xserver_stop")
      set_property(TEST ${t} APPEND PROPERTY FIXTURES_REQUIRED wine)
    endif()
  endforeach()
endfunction()

# Called at the end of tests/CMakeLists.txt.
function(kalno_windows_tests)
  list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 wine_run)
  set(state "${CMAKE_BINARY_DIR}/wine")
  set(qt "${KALNO_QT_WIN_ROOT}")
  set(dir "${CMAKE_SOURCE_DIR}/tests/windows")

  # The registry as another program sees it: `wine reg query` after the program ended.
  add_test(NAME test_registry_win_reg_query
           COMMAND bash "${dir}/check_registry.sh" "${wine_run}" "${state}" "${qt}" $<TARGET_FILE:test_registry_win>)
  # --print-pdf of the sample under Wine against the Linux program's.
  add_test(NAME test_printpdf_wine_vs_linux
           COMMAND bash "${dir}/check_printpdf.sh" "${wine_run}" "${state}" "${qt}" $<TARGET_FILE:mahnbescheid>
                   "${KALNO_LINUX_PROGRAM}" "${CMAKE_SOURCE_DIR}/data/Mahnbescheid Runtime/examples/Beispiel.kln")
  set_tests_properties(test_registry_win_reg_query test_printpdf_wine_vs_linux PROPERTIES TIMEOUT 300)

  # Windows draws its printer and file dialogs itself, in the language of Windows: they are read
  # once more on a German Windows. Wine takes its language from the run's Unix locale, made here
  # into the build folder (localedef from Debian's `locales`).
  set(locales "${CMAKE_BINARY_DIR}/locale")
  add_custom_command(OUTPUT "${locales}/de_DE.UTF-8/LC_CTYPE"
                     # localedef ends with 1 for mere warnings; the made locale counts.
                     COMMAND sh -c "localedef -i de_DE -f UTF-8 \"$1\" || test -f \"$1/LC_CTYPE\"" sh "${locales}/de_DE.UTF-8"
                     VERBATIM)
  add_custom_target(kalno_test_locale ALL DEPENDS "${locales}/de_DE.UTF-8/LC_CTYPE")
  add_test(NAME test_germandialogs_de COMMAND test_germandialogs)
  set_tests_properties(test_germandialogs_de PROPERTIES TIMEOUT 300 ENVIRONMENT
    "${KALNO_TEST_ENV};QT_QPA_PLATFORM=windows;LOCPATH=${locales};LANG=de_DE.UTF-8;LC_ALL=de_DE.UTF-8;GTEST_FILTER=-GermanDialogs.TheDesktopIsNotGermanButQtSpeaksGerman")

  include(${CMAKE_SOURCE_DIR}/cmake/WindowsSetupTests.cmake)
  kalno_windows_setup_tests("${wine_run}" "${state}" "${qt}" "${dir}")

  # The private X server of the run ends after the last test.
  add_test(NAME wine_xserver_stop COMMAND "${wine_run}" --state "${state}" --stop)
  set_tests_properties(wine_xserver_stop PROPERTIES FIXTURES_CLEANUP wine)
  kalno_wine_fixture()
endfunction()
