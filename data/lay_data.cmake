# Copies the authored data files from SRC into the game's data folder DST, leaving out the build's own files.
file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*)
list(FILTER files EXCLUDE REGEX "^CMakeLists\\.txt$|\\.cmake$|^README\\.md$")
foreach(f IN LISTS files)
  get_filename_component(dir ${DST}/${f} DIRECTORY)
  file(COPY ${SRC}/${f} DESTINATION ${dir})
endforeach()
file(MAKE_DIRECTORY ${DST})
