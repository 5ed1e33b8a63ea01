# QtTest programs of the desktop program: each test_*.cpp drives the real widgets on the offscreen platform.
find_package(Qt6 REQUIRED COMPONENTS Test Network)
file(GLOB korvale_gui_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/test_*.cpp)
# The helpers every QtTest program shares (message answerer, dialog driver), compiled and moc'ed once.
add_library(korvale_guitest_support STATIC ${CMAKE_CURRENT_LIST_DIR}/GuiTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GuiTestSupport.h ${CMAKE_CURRENT_LIST_DIR}/SaveTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SaveTestSupport.h)
set_target_properties(korvale_guitest_support PROPERTIES AUTOMOC ON)
korvale_test_code_flags(korvale_guitest_support)
target_include_directories(korvale_guitest_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(korvale_guitest_support PUBLIC korvale_shell Qt6::Test)
foreach(src ${korvale_gui_tests})
  get_filename_component(name ${src} NAME_WE)
  if(name STREQUAL "test_m365dlg" AND NOT TARGET korvale_m365)
    continue()  # a build without libcurl has no Microsoft 365 client
  endif()
  add_executable(gui_${name} ${src})
  korvale_test_code_flags(gui_${name})
  set_target_properties(gui_${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(gui_${name} PRIVATE korvale_guitest_support korvale_shell korvale_fixtures Qt6::Test Qt6::Network)
  target_compile_definitions(gui_${name} PRIVATE KORVALE_SAMPLE_OLM="${KORVALE_SAMPLE_OLM}"
    KORVALE_TS_DIR="${PROJECT_SOURCE_DIR}/resources/translations"
    KORVALE_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  add_dependencies(gui_${name} sample_olm)
  if(name STREQUAL "test_m365dlg")
    # Starts the fake Graph server of the Microsoft 365 tests and plays the browser with libcurl.
    target_link_libraries(gui_${name} PRIVATE CURL::libcurl)
    target_compile_definitions(gui_${name} PRIVATE KORVALE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  endif()
  add_test(NAME gui_${name} COMMAND gui_${name})
  # A configuration folder of the test's own, so no test reads or writes the user's settings, and a temporary
  # folder of its own: the programs run at the same time, and each window empties its reading-pane folder (in the
  # private working folder under the temporary folder) whenever a mail is shown, which would take another
  # program's extracted attachments away from under it.
  set(gui_tmp ${CMAKE_CURRENT_BINARY_DIR}/gui-tmp/${name})
  file(MAKE_DIRECTORY ${gui_tmp})
  set_tests_properties(gui_${name} PROPERTIES TIMEOUT 120 ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;TZ=UTC;LC_ALL=C.UTF-8;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/gui-config/${name};TMPDIR=${gui_tmp}")
endforeach()

# Screenshots of the main window and dialogs for the README (run by hand under xvfb-run; not a test).
add_executable(korvale-screenshots ${CMAKE_CURRENT_LIST_DIR}/tools/screenshots.cpp)
set_target_properties(korvale-screenshots PROPERTIES AUTOMOC ON EXCLUDE_FROM_ALL ON)
target_link_libraries(korvale-screenshots PRIVATE korvale_guitest_support korvale_shell Qt6::Test)
target_compile_definitions(korvale-screenshots PRIVATE KORVALE_SAMPLE_OLM="${KORVALE_SAMPLE_OLM}")
