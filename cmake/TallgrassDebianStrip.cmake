# Run by CPack on the staged files before it packs them: what dh_strip does beyond `strip`,
# which CPACK_STRIP_FILES runs; the compiler's notes of the start files and the C++ runtime
# linked in are of no use in the package.
find_program(STRIP_EXECUTABLE strip REQUIRED)
file(GLOB_RECURSE executables ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/usr/games/*)
foreach(executable ${executables})
  execute_process(COMMAND ${STRIP_EXECUTABLE} --remove-section=.comment --remove-section=.note ${executable}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
