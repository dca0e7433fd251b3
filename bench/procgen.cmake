fl_bench(procgen_bench ${CMAKE_CURRENT_LIST_DIR}/ProcGenBench.cpp DEPS fallline_content)
