# The browser tests (tests/Web/run.js): one ctest entry per case, each loading build/web in
# Debian's chromium. `make test` builds build/web and installs the pinned npm packages first;
# where either is missing (a plain ctest run in a fresh tree) the cases report themselves
# skipped. They check the browser build, not the sanitizers, so the sanitizer build leaves
# them out.
find_program(SLIDEPAINT_NODE node)
if(SLIDEPAINT_NODE AND NOT SLIDEPAINT_SANITIZE)
  execute_process(COMMAND ${SLIDEPAINT_NODE} ${CMAKE_SOURCE_DIR}/tests/Web/run.js
                  OUTPUT_VARIABLE BROWSER_CASES RESULT_VARIABLE BROWSER_LISTED OUTPUT_STRIP_TRAILING_WHITESPACE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/Web/run.js)
  if(BROWSER_LISTED EQUAL 0)
    string(REPLACE "\n" ";" BROWSER_CASES "${BROWSER_CASES}")
    foreach(browser_case ${BROWSER_CASES})
      add_test(NAME Browser.${browser_case}
               COMMAND ${SLIDEPAINT_NODE} ${CMAKE_SOURCE_DIR}/tests/Web/run.js ${browser_case}
               WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
      # Each runs alone: chromium draws on the CPU here, and the window tests beside it would
      # miss their frames.
      set_tests_properties(Browser.${browser_case} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 240 RUN_SERIAL ON
        ENVIRONMENT "SLIDEPAINT_BINARY=$<TARGET_FILE:slidepaint>;SLIDEPAINT_LEVEL_TOOL=$<TARGET_FILE:slidepaint_levels_tool>")
    endforeach()
  endif()
endif()
