fl_bench(board_load_bench ${CMAKE_CURRENT_LIST_DIR}/BoardLoadBench.cpp DEPS fallline_board)
