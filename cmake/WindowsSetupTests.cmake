# Tests of what a Windows user does with the setup program and the spooler, under Wine.

function(kalno_windows_setup_tests wine_run state qt dir)
  # The print command of the Windows program, for the Linux print test to start under Wine.
  add_executable(print_sample "${dir}/tools/print_sample.cpp")
  target_link_libraries(print_sample PRIVATE kalno_testsupport)
  target_include_directories(print_sample PRIVATE "${CMAKE_SOURCE_DIR}/tests/print")
  add_dependencies(print_sample runtime_data)
  if(TARGET runtime_pictures)
    add_dependencies(print_sample runtime_pictures)
  endif()

  # The Linux print test starts the private cupsd with its Letter queue and measures what Wine's
  # spooler sent there (both jobs, then page 2 alone) against --print-pdf.
  get_filename_component(linux_tests "${KALNO_LINUX_PROGRAM}" DIRECTORY)
  add_test(NAME test_printspooler_wine
           COMMAND "${linux_tests}/tests/test_printcups"
                   --gtest_filter=PrintCups.WindowsProgramPrintsThroughWinesSpoolerA4WhereThePdfPutsIt)
  set_tests_properties(test_printspooler_wine PROPERTIES TIMEOUT 600
    ENVIRONMENT "KALNO_WINE_PRINT_SAMPLE=${wine_run}|--state|${state}|--qt|${qt}|$<TARGET_FILE:print_sample>;QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0"
    # A skip would mean the variable did not arrive: that is a failure here.
    FAIL_REGULAR_EXPRESSION "SKIPPED")

  # The setup program: silent install into a fresh prefix, start, a document opened through the
  # file type's command, silent uninstall.
  add_test(NAME test_setup_wine
           COMMAND bash "${dir}/check_setup.sh" "${wine_run}" "${state}" "${KALNO_SETUP}"
                   "${CMAKE_SOURCE_DIR}/data/Mahnbescheid Runtime/examples/Beispiel.kln")
  set_tests_properties(test_setup_wine PROPERTIES TIMEOUT 600)
endfunction()
