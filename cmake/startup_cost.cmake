# `startup-cost`: the start-up budget. A whole run of the program may cost at most 5% more
# instructions than the smallest C++ program that prints one number, built by the same compiler
# with the same flags. Run it with `cmake --build <dir> --target startup-cost` in an optimised
# tree with the tests; it needs valgrind. tests/startup/ holds the reference and the measure.
set(startup_folder ${PROJECT_SOURCE_DIR}/tests/startup)
# The yardstick is built with the compiler and flags of the tree, but not with the program's own
# link options: a change there that made the program load more (the C++ runtime) must not move it.
# So it drops unused libraries itself, as the program is meant to.
add_executable(startup_reference EXCLUDE_FROM_ALL ${startup_folder}/minimal_printf.cpp)
target_compile_features(startup_reference PRIVATE cxx_std_20)
target_link_options(startup_reference PRIVATE
    $<$<AND:$<PLATFORM_ID:Linux>,$<CXX_COMPILER_ID:GNU,Clang>>:LINKER:--as-needed>)

# The check refuses an unoptimised build, whose count says nothing about a user's run.
add_custom_target(startup-cost
    COMMAND bash ${startup_folder}/measure_startup.sh
            $<TARGET_FILE:subarray-scan> $<TARGET_FILE:startup_reference> 5 "$<CONFIG>"
            "${CMAKE_OBJCOPY}"
    DEPENDS subarray-scan startup_reference
    USES_TERMINAL
    VERBATIM)
