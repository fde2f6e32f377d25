# vt_add_archive(OUTPUT path RECORDS name=file... [DEPENDS target-or-file...]
#                [TARGET name])
# Builds an asset archive with the archive builder and the show's settings
# (Blowfish, CRC32, compressed, signature 0, the default password; any
# VORTHALUNE_ARCHIVE_PASSWORD of the build environment is ignored). The
# archive is remade when a record file, the builder or the codec library
# changes. TARGET names the custom target that builds it with `all`
# (default: archive_<output file name without extension>).
include_guard(GLOBAL)

function(vt_add_archive)
  cmake_parse_arguments(ARG "" "OUTPUT;TARGET" "RECORDS;DEPENDS" ${ARGN})
  if(NOT ARG_OUTPUT OR NOT ARG_RECORDS)
    message(FATAL_ERROR "vt_add_archive needs OUTPUT and RECORDS")
  endif()
  set(files)
  foreach(record ${ARG_RECORDS})
    string(FIND "${record}" "=" eq)
    if(eq LESS 1)
      message(FATAL_ERROR "vt_add_archive: record '${record}' is not name=file")
    endif()
    math(EXPR start "${eq} + 1")
    string(SUBSTRING "${record}" ${start} -1 file)
    list(APPEND files ${file})
  endforeach()
  if(NOT ARG_TARGET)
    get_filename_component(stem ${ARG_OUTPUT} NAME_WE)
    set(ARG_TARGET archive_${stem})
  endif()
  add_custom_command(OUTPUT ${ARG_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E env --unset=VORTHALUNE_ARCHIVE_PASSWORD
            $<TARGET_FILE:xarqbuild> --cipher blowfish --hash crc32 --encoding compressed
            --signature 0 ${ARG_OUTPUT} ${ARG_RECORDS}
    DEPENDS xarqbuild CorvaneEx ${files} ${ARG_DEPENDS}
    COMMENT "Building archive ${ARG_OUTPUT}"
    VERBATIM)
  add_custom_target(${ARG_TARGET} ALL DEPENDS ${ARG_OUTPUT})
endfunction()
