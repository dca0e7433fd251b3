fl_bench(startup_bench ${CMAKE_CURRENT_LIST_DIR}/StartupBench.cpp DEPS)
target_compile_definitions(startup_bench PRIVATE FL_FALLLINE_EXE="$<TARGET_FILE:fallline>")
add_dependencies(startup_bench fallline)
