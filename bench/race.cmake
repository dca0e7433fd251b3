fl_bench(race_bench ${CMAKE_CURRENT_LIST_DIR}/RaceBench.cpp DEPS fallline_session)
