# The Windows program folder, as a user gets it: mahnbescheid.exe with its resource (icon and
# version information), the "Mahnbescheid Runtime" folder beside it, the Qt DLLs and the plugins
# the program loads (platform, style, image formats), Qt's German texts and mingw's runtime DLLs.
# Everything lands in the build folder, so the folder itself is the program (and its tests run it).

target_sources(mahnbescheid PRIVATE "${KALNO_WIN_RESOURCE}")
# A window program: no console window opens beside it (the printing commands take the console of
# the prompt that started them, see uConsole_win.cpp).
set_target_properties(mahnbescheid PROPERTIES WIN32_EXECUTABLE ON)

# mingw's runtime: the C++ library, the unwinder and the posix threads.
set(KALNO_MINGW_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(path "${path}" REALPATH)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "mingw runtime ${dll} not found")
  endif()
  list(APPEND KALNO_MINGW_DLLS "${path}")
endforeach()
set(KALNO_MINGW_DLLS "${KALNO_MINGW_DLLS}" CACHE INTERNAL "")

get_filename_component(KALNO_QT_WIN_ROOT "${Qt6_DIR}/../../.." REALPATH)
set(KALNO_QT_PLUGINS
  platforms/qwindows.dll
  styles/qwindowsvistastyle.dll
  imageformats/qjpeg.dll imageformats/qgif.dll imageformats/qico.dll)
set(KALNO_DEPLOY_COMMANDS)
foreach(plugin ${KALNO_QT_PLUGINS})
  get_filename_component(dir "${plugin}" DIRECTORY)
  list(APPEND KALNO_DEPLOY_COMMANDS
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/${dir}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${KALNO_QT_WIN_ROOT}/plugins/${plugin}" "${CMAKE_BINARY_DIR}/${dir}/")
endforeach()
add_custom_target(windows_deploy ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
          $<TARGET_FILE:Qt6::PrintSupport> ${KALNO_MINGW_DLLS} "${CMAKE_BINARY_DIR}/"
  ${KALNO_DEPLOY_COMMANDS}
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/translations"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different /usr/share/qt6/translations/qtbase_de.qm "${CMAKE_BINARY_DIR}/translations/"
  # The test programs beside their own folder's copy, as the program has it.
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/tests/translations"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different /usr/share/qt6/translations/qtbase_de.qm "${CMAKE_BINARY_DIR}/tests/translations/"
  COMMENT "Putting Qt's DLLs, plugins and German texts and mingw's runtime beside mahnbescheid.exe"
  VERBATIM)
add_dependencies(mahnbescheid windows_deploy)

# The setup program (NSIS), made with every build: kalno-mahnbescheid-<version>-setup.exe.
add_custom_command(OUTPUT "${KALNO_SETUP}"
  COMMAND bash "${CMAKE_SOURCE_DIR}/tools/windows/make-installer.sh" "${CMAKE_BINARY_DIR}"
          "${PROJECT_VERSION}" "${KALNO_SETUP}"
  DEPENDS mahnbescheid windows_deploy kalno_icons
          "${CMAKE_SOURCE_DIR}/packaging/windows/kalno-mahnbescheid.nsi"
          "${CMAKE_SOURCE_DIR}/tools/windows/make-installer.sh" "${CMAKE_SOURCE_DIR}/tools/windows/nsis-lists.sh"
  COMMENT "Building the setup program ${KALNO_SETUP}"
  VERBATIM)
add_custom_target(windows_installer ALL DEPENDS "${KALNO_SETUP}")
