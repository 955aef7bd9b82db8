# vor2vop_convert_songs(<target> SONGS song.VOR ... [DESTINATION dir] [OUTPUTS var])
#
# Adds the target <target> (built by default) that converts each VOR song with
# the vor2vop program. Each song is copied into DESTINATION (default: the
# current binary folder) and converted there, so the .VOP file appears beside
# the copy under the program's own name rule and the source tree is never
# written. A song is converted again when it changes, and only then. OUTPUTS
# names a variable that receives the full paths of the .VOP files.
function(vor2vop_convert_songs target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESTINATION;OUTPUTS" "SONGS")
  if(NOT arg_SONGS)
    message(FATAL_ERROR "vor2vop_convert_songs(${target}) needs SONGS")
  endif()
  if(NOT TARGET vor2vop::vor2vop_program)
    message(FATAL_ERROR "vor2vop_convert_songs: no vor2vop program (find_package(vor2vop) first)")
  endif()
  # The program's own target when the project is built in the same tree.
  get_target_property(program vor2vop::vor2vop_program ALIASED_TARGET)
  if(NOT program)
    set(program vor2vop::vor2vop_program)
  endif()
  set(destination ${CMAKE_CURRENT_BINARY_DIR})
  if(arg_DESTINATION)
    get_filename_component(destination ${arg_DESTINATION} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
  endif()

  # The commands run in that folder, so it must exist before they do.
  file(MAKE_DIRECTORY ${destination})
  set(outputs)
  foreach(song IN LISTS arg_SONGS)
    get_filename_component(song ${song} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(name ${song} NAME)
    # The program's rule: the last '.' after the first character starts the
    # extension; without one, ".VOR" is appended to the source name.
    string(FIND "${name}" "." dot REVERSE)
    if(dot LESS 1)
      set(copy "${name}.VOR")
      set(stem "${name}")
    else()
      set(copy "${name}")
      string(SUBSTRING "${name}" 0 ${dot} stem)
    endif()
    set(output ${destination}/${stem}.VOP)
    add_custom_command(
      OUTPUT ${output}
      BYPRODUCTS ${destination}/${copy}
      COMMAND ${CMAKE_COMMAND} -E copy ${song} ${destination}/${copy}
      COMMAND $<TARGET_FILE:${program}> ${copy}
      WORKING_DIRECTORY ${destination}
      DEPENDS ${song} ${program}
      COMMENT "Converting ${name} into ${stem}.VOP"
      VERBATIM)
    list(APPEND outputs ${output})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
  if(arg_OUTPUTS)
    set(${arg_OUTPUTS} ${outputs} PARENT_SCOPE)
  endif()
endfunction()
