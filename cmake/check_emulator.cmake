# A cross build runs everything it builds (GoogleTest's test discovery, CTest, the program tests)
# through CMAKE_CROSSCOMPILING_EMULATOR. An emulator for another machine, or a command that is no
# emulator, would otherwise first show as a failure deep in a build log; this runs one small
# program through it at configure time, and names the emulator when that fails. The program
# exits with a status of its own, so that a command that runs nothing cannot pass for one that
# ran it.
list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator_command)
try_run(emulator_exit_status emulator_check_compiled
    SOURCE_FROM_CONTENT emulator_check.cpp "int main() { return 42; }\n"
    COMPILE_OUTPUT_VARIABLE emulator_check_compile_output
    RUN_OUTPUT_VARIABLE emulator_check_output)
if(NOT emulator_check_compiled)
  message(FATAL_ERROR "The cross compiler ${CMAKE_CXX_COMPILER} cannot build a program: "
      "${emulator_check_compile_output}")
endif()
if(NOT emulator_exit_status STREQUAL "42")
  message(FATAL_ERROR
      "The emulator that the toolchain file names (${emulator_command}) cannot run a program "
      "built for ${CMAKE_SYSTEM_PROCESSOR}: it exited with '${emulator_exit_status}' and said:\n"
      "${emulator_check_output}\n"
      "Is it the emulator for ${CMAKE_SYSTEM_PROCESSOR}?")
endif()
unset(emulator_exit_status CACHE)
