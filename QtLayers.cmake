# The Qt 6 Widgets layers and the korvale-olm desktop program. Only these targets link Qt.
find_package(Qt6 REQUIRED COMPONENTS Widgets LinguistTools)

# Where the program finds its translations and help page: next to the executable in the build tree and
# in an installation; the tests are told the build-tree folder.
set(KORVALE_QM_DIR "${CMAKE_BINARY_DIR}/translations")
set(KORVALE_HELP_DIR "${CMAKE_BINARY_DIR}/help")

# korvale_add_qt_library(<target> <folder> DEPS ...): a Qt layer, every .cpp of its folder.
function(korvale_add_qt_library target folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  if(srcs)
    add_library(${target} STATIC ${srcs} ${hdrs})
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC Qt6::Widgets ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE Qt6::Widgets ${ARG_DEPS})
  endif()
endfunction()

korvale_add_qt_library(korvale_app app DEPS korvale_log korvale_appcore)
target_compile_definitions(korvale_app PRIVATE
  KORVALE_QM_DIR="${KORVALE_QM_DIR}" KORVALE_HELP_DIR="${KORVALE_HELP_DIR}")
korvale_add_qt_library(korvale_logui log/dialog DEPS korvale_app korvale_log)
korvale_add_qt_library(korvale_preview preview DEPS korvale_app korvale_archive korvale_items)
korvale_add_qt_library(korvale_search search DEPS korvale_app)
# The save dialogs (destination, filter, profile and PST, password, completion) over the save core.
if(NOT KORVALE_WITH_CURL)
  # Without libcurl there is no Microsoft 365 client, so no sign-in dialog for it.
  set_source_files_properties(save/dialogs/M365CredDlg.cpp save/dialogs/M365CredDlg.h PROPERTIES
    HEADER_FILE_ONLY ON SKIP_AUTOMOC ON)
endif()
korvale_add_qt_library(korvale_saveui save/dialogs DEPS korvale_app korvale_save korvale_store)
korvale_add_qt_library(korvale_shell shell DEPS korvale_app korvale_preview korvale_search korvale_logui
  korvale_saveui korvale_save korvale_archive korvale_items korvale_log)
target_compile_definitions(korvale_shell PRIVATE KORVALE_VERSION="${PROJECT_VERSION}")

add_executable(korvale-olm WIN32 ${CMAKE_CURRENT_SOURCE_DIR}/app/main/korvale_olm.cpp)
set_target_properties(korvale-olm PROPERTIES AUTOMOC ON)
target_link_libraries(korvale-olm PRIVATE korvale_shell)

# Translations: the .ts sources live in resources/translations; lrelease writes the .qm files next to the program.
file(GLOB korvale_ts_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/resources/translations/*.ts)
set_source_files_properties(${korvale_ts_files} PROPERTIES OUTPUT_LOCATION "${KORVALE_QM_DIR}")
qt6_add_lrelease(korvale_app TS_FILES ${korvale_ts_files} QM_FILES_OUTPUT_VARIABLE korvale_qm_files)
# Refresh the .ts files from the sources by hand:
#   lupdate -I . -no-obsolete app shell preview search log/dialog save/dialogs \
#     -ts resources/translations/korvale_{fr,de,it,es}.ts
#   lupdate -I . -no-obsolete -pluralonly -source-language en -target-language en app shell preview search log/dialog \
#     save/dialogs -ts resources/translations/korvale_en.ts   (English: only the singular and plural forms of counted texts)

# The local help page (used when "HelpType" is 1) is copied next to the program.
file(GLOB korvale_help_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/resources/help/*)
add_custom_target(korvale_help ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory "${KORVALE_HELP_DIR}"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${korvale_help_files} "${KORVALE_HELP_DIR}"
  DEPENDS ${korvale_help_files} VERBATIM)
add_dependencies(korvale-olm korvale_help)
