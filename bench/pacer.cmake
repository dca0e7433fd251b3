fl_bench(pacer_bench ${CMAKE_CURRENT_LIST_DIR}/PacerBench.cpp DEPS fallline_engine_platform)
