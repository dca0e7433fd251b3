fl_bench(menu_bench ${CMAKE_CURRENT_LIST_DIR}/MenuBench.cpp DEPS fallline_session)
