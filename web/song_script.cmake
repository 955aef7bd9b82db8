# Writes the song SOURCE as the script OUTPUT, which defines exampleSong:
# its file name and its bytes as hexadecimal text.
#   cmake -DSOURCE=SONG -DOUTPUT=SCRIPT -P song_script.cmake
file(READ "${SOURCE}" hex HEX)
get_filename_component(name "${SOURCE}" NAME)
file(WRITE "${OUTPUT}.part"
  "// ${name}, the example song, written by the build for app.js.\n"
  "const exampleSong = { name: '${name}', hex: '${hex}' };\n")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
