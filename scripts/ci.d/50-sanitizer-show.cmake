# Included into the sanitizer build of 50-sanitizer-show.sh (CMAKE_PROJECT_INCLUDE).
# g++ 12 with -fsanitize=null (also nonnull-attribute, returns-nonnull-attribute)
# refuses a constexpr table in the glyph picture generator ("is not a constant
# expression"): those three checks are left out for that build tool only, once
# every target exists. The program and every other tool keep all checks.
function(vt_sanitizer_tool_exceptions)
  if(TARGET fontgen)
    set_property(TARGET fontgen APPEND PROPERTY COMPILE_OPTIONS
      -fno-sanitize=null,nonnull-attribute,returns-nonnull-attribute)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vt_sanitizer_tool_exceptions)
