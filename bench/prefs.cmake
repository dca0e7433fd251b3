fl_bench(prefs_bench ${CMAKE_CURRENT_SOURCE_DIR}/PrefsBench.cpp DEPS fallline_engine_core)
