include_guard(GLOBAL)

# piecewise_bake_drawings(<target> TOOL <program> DRAWINGS <svg>...
#                         OUTPUTS <file>... [BYPRODUCTS <file>...] COMMENT <text>)
#
# Bakes each drawing with `<program> <drawing> --out ${PIECEWISE_ASSET_DIR}`:
# one custom command per drawing, so drawings bake in parallel and only when
# the drawing or the program changed, and an ALL target <target> that bakes
# them all. OUTPUTS and BYPRODUCTS are what one bake writes, and COMMENT what
# the build shows for it; in each, "{name}" stands for the drawing's file name
# without ".svg", "{file}" for its file name, and "{number}" for the number
# the file name starts with (without leading zeros).
function(piecewise_bake_drawings target)
  cmake_parse_arguments(ARG "" "TOOL;COMMENT" "DRAWINGS;OUTPUTS;BYPRODUCTS" ${ARGN})
  set(all_outputs "")
  foreach(drawing IN LISTS ARG_DRAWINGS)
    get_filename_component(file "${drawing}" NAME)
    get_filename_component(name "${drawing}" NAME_WLE)
    set(number "")
    if(file MATCHES "^([0-9]+)")
      math(EXPR number "${CMAKE_MATCH_1}")
    endif()
    foreach(kind IN ITEMS OUTPUTS BYPRODUCTS COMMENT)
      set(${kind} "")
      foreach(pattern IN LISTS ARG_${kind})
        string(REPLACE "{name}" "${name}" pattern "${pattern}")
        string(REPLACE "{file}" "${file}" pattern "${pattern}")
        string(REPLACE "{number}" "${number}" pattern "${pattern}")
        list(APPEND ${kind} "${pattern}")
      endforeach()
    endforeach()
    add_custom_command(
      OUTPUT ${OUTPUTS}
      BYPRODUCTS ${BYPRODUCTS}
      COMMAND ${ARG_TOOL} "${drawing}" --out "${PIECEWISE_ASSET_DIR}"
      DEPENDS "${drawing}" ${ARG_TOOL}
      COMMENT "${COMMENT}"
      VERBATIM)
    list(APPEND all_outputs ${OUTPUTS})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${all_outputs})
endfunction()
