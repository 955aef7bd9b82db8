# vor2vop_convert_songs(<target> SONGS song.VOR ... [DESTINATION dir] [BASE_DIR dir]
#                       [OUTPUTS var])
#
# Adds the target <target> (built by default) that converts each VOR song with
# the vor2vop program, straight into DESTINATION (default: the current binary
# folder; relative to it): the source tree is only read. A song keeps its
# folder relative to BASE_DIR (default: the current source folder), so that
# levels/1/SONG.VOR and levels/2/SONG.VOR become DESTINATION/levels/1/SONG.VOP
# and DESTINATION/levels/2/SONG.VOP; a song outside BASE_DIR goes straight
# into DESTINATION. The names follow the program's rule: a song named without
# an extension is NAME.VOR, and the output is the name up to its extension
# followed by .VOP. Two songs whose outputs would have the same name, compared
# without regard to case as Windows and macOS compare names (also across
# calls), stop the configuration with a message naming both. A song is
# converted again when it or the program changes, and only then. OUTPUTS
# names a variable that receives the full paths of the .VOP files.
function(vor2vop_convert_songs target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESTINATION;BASE_DIR;OUTPUTS" "SONGS")
  if(NOT arg_SONGS)
    message(FATAL_ERROR "vor2vop_convert_songs(${target}) needs SONGS")
  endif()
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vor2vop_convert_songs(${target}): unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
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
  set(base ${CMAKE_CURRENT_SOURCE_DIR})
  if(arg_BASE_DIR)
    get_filename_component(base ${arg_BASE_DIR} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()

  set(outputs)
  foreach(given IN LISTS arg_SONGS)
    get_filename_component(song ${given} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    # The program's rule: the last '.' after the first character of the last
    # component starts the extension; without one, ".VOR" is appended.
    get_filename_component(name ${song} NAME)
    string(FIND "${name}" "." dot REVERSE)
    if(dot LESS 1)
      set(song "${song}.VOR")
      set(stem "${name}")
    else()
      string(SUBSTRING "${name}" 0 ${dot} stem)
    endif()
    cmake_path(IS_PREFIX base "${song}" NORMALIZE inside)
    if(inside)
      cmake_path(RELATIVE_PATH song BASE_DIRECTORY ${base} OUTPUT_VARIABLE shown)
      cmake_path(GET shown PARENT_PATH folder)
    else()
      cmake_path(GET song FILENAME shown)
      set(folder "")
    endif()
    if(folder STREQUAL "")
      set(output ${destination}/${stem}.VOP)
    else()
      set(output ${destination}/${folder}/${stem}.VOP)
    endif()

    # Each output name is claimed once in the whole build, by the song that
    # makes it, as the file systems that ignore case see the name.
    string(TOLOWER "${output}" claim)
    get_property(claimed GLOBAL PROPERTY "vor2vop_convert_songs:${claim}")
    if(claimed)
      message(FATAL_ERROR "vor2vop_convert_songs(${target}): ${claimed} and ${song} would both be converted "
                          "into ${output} (names are compared without regard to case, as Windows and macOS "
                          "compare them): rename one or convert it in another call with its own DESTINATION")
    endif()
    set_property(GLOBAL PROPERTY "vor2vop_convert_songs:${claim}" "${song}")

    file(RELATIVE_PATH shown_output ${CMAKE_BINARY_DIR} ${output})
    get_filename_component(output_folder ${output} DIRECTORY)
    # -o writes the output as named, into a folder that must exist; -- keeps
    # a song whose name begins with '-' a song; -q keeps the build log to
    # what goes wrong.
    add_custom_command(
      OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${output_folder}
      COMMAND $<TARGET_FILE:${program}> -q -o ${output} -- ${song}
      DEPENDS ${song} ${program} $<TARGET_FILE:${program}>
      COMMENT "Converting ${shown} into ${shown_output}"
      VERBATIM)
    list(APPEND outputs ${output})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
  if(arg_OUTPUTS)
    set(${arg_OUTPUTS} ${outputs} PARENT_SCOPE)
  endif()
endfunction()
